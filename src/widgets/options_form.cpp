/*
 * Builds the preferences dialog once and fills it anew on each run. Execute loads the caller's
 * choice through Preset, runs the modal loop, and reads the widgets back only after acceptance.
 * The OK button first passes through NetworkPortRows, which turns the table into entries or keeps
 * the dialog open; the entries wait in m_acceptedPorts until Execute collects them. The catalog is
 * switched last, and the caller's choice is overwritten only if that succeeds. Captions are set by
 * FormShow, on showing and on a language change, so the constructor sets none.
 */
#include "widgets/options_form.h"

#include "comm/network_port.h"
#include "common/quoted_input.h"
#include "language/national_strings.h"
#include "platform/ui_services.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFile>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <filesystem>
#include <system_error>
#include <utility>

namespace dz {
namespace {

// The whole dialog is fixed at this size, so longer captions or added rows take their space from
// the port table, the part of the layout that stretches.
constexpr QSize kClientSize{488, 480};
// A network port's row: its name, its URL, and the URL's TLS settings (tls_settings.h):
// the CA file, the pinned fingerprint, the client certificate and its key.
constexpr int kPortColumns = 6;

// For names, URLs and catalog texts, which are held as UTF-8. File names go through
// QFile::encodeName and decodeName instead, because their bytes follow the system's file name
// encoding.
QString Utf8(const std::string& text) {
  return QString::fromStdString(text);
}

// Fixed English, like the catalog's own messages: the catalog may be what is broken.
std::string RefusedLanguageMessage(const std::string& language, const NationalStringList& catalog) {
  // Called after the catalog has refused the language, so Language() here names the one still in
  // use, not the one asked for.
  return "The language \"" + language + "\" could not be loaded from\n" +
         catalog.FileName().string() + "\n\nThe program keeps the language \"" +
         catalog.Language() + "\".";
}

// The button has no caption yet; FormShow supplies it. The minimum width keeps buttons with short
// captions from shrinking below 75 pixels.
QPushButton* MakeButton(const char* name, QWidget* parent) {
  auto* button = new QPushButton(parent);
  button->setObjectName(QString::fromLatin1(name));
  button->setMinimumWidth(75);
  return button;
}

// The record's file (or the backups' folder) as typed: a relative name would depend on where the
// program happened to start, so it is taken from the current folder once, here, where the user sees
// it.
std::string RecordFileNamed(const QString& typed) {
  // Spaces at either end are dropped, so a field holding only blanks counts as empty and yields an
  // empty name, which switches the feature off.
  const std::string name = QFile::encodeName(typed.trimmed()).toStdString();
  if (name.empty()) {
    return {};
  }
  std::error_code error;
  const std::filesystem::path absolute = std::filesystem::absolute(name, error);
  // With /home/u as the current folder, "logs/../run.jsonl" becomes "/home/u/run.jsonl". If the
  // current folder cannot be determined, the name is kept as typed rather than lost.
  return error ? name : absolute.lexically_normal().string();
}

} // namespace

// Both references are kept for the dialog's lifetime, so the catalog and the services must outlive
// it. Widgets get a Qt parent here and are deleted with it; the raw pointers in the class own
// nothing.
TOptionsForm::TOptionsForm(NationalStringList& catalog, UiServices& ui, QWidget* parent)
    : QDialog(parent), m_catalog(catalog), m_ui(ui) {
  setObjectName(QStringLiteral("OptionsForm"));
  setFixedSize(kClientSize);

  auto* group = new QGroupBox(this);
  group->setObjectName(QStringLiteral("GroupBox1"));
  m_lblLanguage = new QLabel(group);
  m_lblLanguage->setObjectName(QStringLiteral("LblLanguage"));
  m_cbLanguage = new QComboBox(group);
  m_cbLanguage->setObjectName(QStringLiteral("CBLanguage"));
  // Only listed entries can be picked, because Execute reads the language from the entry's data
  // and typed text would have none.
  m_cbLanguage->setEditable(false);
  m_lblLanguage->setBuddy(m_cbLanguage);
  m_chkBoxAutoLoad = new QCheckBox(group);
  m_chkBoxAutoLoad->setObjectName(QStringLiteral("ChkBoxAutoLoadLastUsedFile"));

  m_lblRecord = new QLabel(group);
  m_lblRecord->setObjectName(QStringLiteral("LblTransferRecord"));
  m_editRecord = new QLineEdit(group);
  m_editRecord->setObjectName(QStringLiteral("EditTransferRecord"));
  m_editRecord->setClearButtonEnabled(true);
  m_lblRecord->setBuddy(m_editRecord);
  m_buttonBrowseRecord = MakeButton("ButtonBrowseTransferRecord", group);
  connect(m_buttonBrowseRecord, &QPushButton::clicked, this, &TOptionsForm::BrowseRecordClick);
  m_recordHint = new QLabel(group);
  m_recordHint->setObjectName(QStringLiteral("LblTransferRecordHint"));
  m_recordHint->setWordWrap(true);

  m_lblTrace = new QLabel(group);
  m_lblTrace->setObjectName(QStringLiteral("LblTraceFile"));
  m_editTrace = new QLineEdit(group);
  m_editTrace->setObjectName(QStringLiteral("EditTraceFile"));
  m_editTrace->setClearButtonEnabled(true);
  m_lblTrace->setBuddy(m_editTrace);

  m_lblBackups = new QLabel(group);
  m_lblBackups->setObjectName(QStringLiteral("LblDisplayBackups"));
  m_editBackups = new QLineEdit(group);
  m_editBackups->setObjectName(QStringLiteral("EditDisplayBackups"));
  m_editBackups->setClearButtonEnabled(true);
  m_lblBackups->setBuddy(m_editBackups);

  // Three columns: caption, field, and the browse button. Rows without a button let the field span
  // the last two, and only the middle column grows with the width.
  auto* groupLayout = new QGridLayout(group);
  groupLayout->addWidget(m_lblLanguage, 0, 0);
  groupLayout->addWidget(m_cbLanguage, 0, 1, 1, 2);
  groupLayout->addWidget(m_chkBoxAutoLoad, 1, 0, 1, 3);
  groupLayout->addWidget(m_lblRecord, 2, 0);
  groupLayout->addWidget(m_editRecord, 2, 1);
  groupLayout->addWidget(m_buttonBrowseRecord, 2, 2);
  groupLayout->addWidget(m_recordHint, 3, 0, 1, 3);
  groupLayout->addWidget(m_lblTrace, 4, 0);
  groupLayout->addWidget(m_editTrace, 4, 1, 1, 2);
  groupLayout->addWidget(m_lblBackups, 5, 0);
  groupLayout->addWidget(m_editBackups, 5, 1, 1, 2);
  groupLayout->setColumnStretch(1, 1);

  m_portGroup = new QGroupBox(this);
  m_portGroup->setObjectName(QStringLiteral("GroupNetworkPorts"));
  m_networkPorts = new QTableWidget(0, kPortColumns, m_portGroup);
  m_networkPorts->setObjectName(QStringLiteral("NetworkPorts"));
  for (int column = 0; column < kPortColumns; ++column) {
    // The header items must exist before the first FormShow, which sets their texts through
    // horizontalHeaderItem without a null check.
    m_networkPorts->setHorizontalHeaderItem(column, new QTableWidgetItem);
  }
  // The URL's forms are a line of their own: in the column's header they were cut off.
  m_portHint = new QLabel(m_portGroup);
  m_portHint->setObjectName(QStringLiteral("LblNetworkPortHint"));
  m_portHint->setWordWrap(true);
  m_networkPorts->horizontalHeader()->setStretchLastSection(true);
  m_networkPorts->verticalHeader()->setVisible(false);
  m_networkPorts->setSelectionBehavior(QAbstractItemView::SelectRows);
  m_buttonAddPort = MakeButton("ButtonAddNetworkPort", m_portGroup);
  m_buttonRemovePort = MakeButton("ButtonRemoveNetworkPort", m_portGroup);
  connect(m_buttonAddPort, &QPushButton::clicked, this, [this] {
    // A new row goes at the end, so the numbers of the rows above, which error messages quote, do
    // not change.
    const int row = m_networkPorts->rowCount();
    m_networkPorts->insertRow(row);
    m_networkPorts->setItem(row, 0, new QTableWidgetItem);
    // The prefilled scheme makes the URL cell non-empty: NetworkPortRows drops such a row only
    // once this text is cleared too, and otherwise asks for a name.
    m_networkPorts->setItem(row, 1, new QTableWidgetItem(QStringLiteral("rfc2217://")));
    for (int column = 2; column < kPortColumns; ++column) {
      m_networkPorts->setItem(row, column, new QTableWidgetItem);
    }
    // The name cell opens for typing at once; editItem needs the item that was set above.
    m_networkPorts->setCurrentCell(row, 0);
    m_networkPorts->editItem(m_networkPorts->item(row, 0));
  });
  connect(m_buttonRemovePort, &QPushButton::clicked, this, [this] {
    // currentRow is -1 when no cell is current, for example in an empty table, and the click then
    // does nothing.
    if (const int row = m_networkPorts->currentRow(); row >= 0) {
      m_networkPorts->removeRow(row);
    }
  });
  auto* portButtons = new QVBoxLayout;
  portButtons->addWidget(m_buttonAddPort);
  portButtons->addWidget(m_buttonRemovePort);
  portButtons->addStretch(1);
  // The inner layouts start without a parent; addLayout hands them to the outer layout, which then
  // owns them.
  auto* portTable = new QHBoxLayout;
  portTable->addWidget(m_networkPorts, 1);
  portTable->addLayout(portButtons);
  auto* portLayout = new QVBoxLayout(m_portGroup);
  portLayout->addLayout(portTable, 1);
  portLayout->addWidget(m_portHint);

  m_buttonOk = MakeButton("ButtonOk", this);
  m_buttonOk->setDefault(true);
  m_buttonCancel = MakeButton("ButtonCancel", this);
  m_buttonHelp = MakeButton("ButtonHelp", this);
  // OK goes through ButtonOkClick rather than straight to accept, so that a bad port row can keep
  // the dialog open. Cancel needs no check.
  connect(m_buttonOk, &QPushButton::clicked, this, &TOptionsForm::ButtonOkClick);
  connect(m_buttonCancel, &QPushButton::clicked, this, &QDialog::reject);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(m_buttonOk);
  buttons->addWidget(m_buttonCancel);
  buttons->addWidget(m_buttonHelp);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(group);
  layout->addWidget(m_portGroup, 1);
  layout->addLayout(buttons);
}

// Can be called repeatedly on one dialog, since Preset replaces whatever the previous run left in
// the widgets.
bool TOptionsForm::Execute(PreferenceChoice& choice) {
  Preset(choice);
  if (exec() != QDialog::Accepted) {
    return false;
  }
  // The values are given by position and must follow the field order of PreferenceChoice. The last
  // three are all strings, so swapping two of them would still compile.
  PreferenceChoice chosen{m_chkBoxAutoLoad->isChecked(),
                          m_cbLanguage->currentData().toString().toStdString(),
                          m_acceptedPorts,
                          RecordFileNamed(m_editRecord->text()),
                          RecordFileNamed(m_editTrace->text()),
                          RecordFileNamed(m_editBackups->text())};
  // Opens the language from the catalog's present file, even when the user left it unchanged. This
  // comes before `choice` is touched, so a refusal discards the other edits as well and the caller
  // keeps its old values.
  if (m_catalog.Open(chosen.language, m_catalog.FileName()) != CatalogStatus::Ok) {
    // Ending the program here would throw away the user's unsaved texts; the catalog
    // still holds the language it had, so the window stays usable in it.
    const DialogButton ok[] = {DialogButton::Ok};
    m_ui.Ask(RefusedLanguageMessage(chosen.language, m_catalog), ok, MessageIcon::Error,
             DialogButton::Ok);
    return false;
  }
  choice = std::move(chosen);
  return true;
}

void TOptionsForm::BrowseRecordClick() {
  // Offers the name now in the field as the starting point, still as typed; it is made absolute
  // only when Execute reads the field.
  const FileDialogRequest request{m_catalog.Lookup("sTransferRecordTitle"),
                                  m_catalog.Lookup("sTransferRecordFilter"), "jsonl",
                                  QFile::encodeName(m_editRecord->text().trimmed()).toStdString()};
  // No value means the user cancelled, and the field keeps its text.
  if (const std::optional<std::string> chosen = m_ui.AskSaveFileName(request)) {
    m_editRecord->setText(QFile::decodeName(chosen->c_str()));
  }
}

void TOptionsForm::ButtonOkClick() {
  if (auto ports = NetworkPortRows()) {
    // Stored before accept, which ends the modal loop in Execute; Execute then copies these
    // entries into the result.
    m_acceptedPorts = std::move(*ports);
    accept();
  }
}

// Checks rows from the top and stops at the first bad one, so the user sees one message at a time.
// The table itself is not changed.
std::optional<std::vector<NetworkPortEntry>> TOptionsForm::NetworkPortRows() {
  const auto cell = [this](int row, int column) {
    // A cell that was never given an item returns null and is read as empty text.
    const QTableWidgetItem* item = m_networkPorts->item(row, column);
    return item == nullptr ? std::string{} : item->text().trimmed().toStdString();
  };
  // Like `cell`, but for file names, whose bytes must suit the file system rather than be UTF-8.
  const auto fileCell = [this](int row, int column) {
    const QTableWidgetItem* item = m_networkPorts->item(row, column);
    return item == nullptr ? std::string{}
                           : QFile::encodeName(item->text().trimmed()).toStdString();
  };
  std::vector<NetworkPortEntry> ports;
  for (int row = 0; row < m_networkPorts->rowCount(); ++row) {
    NetworkPortEntry port{cell(row, 0), cell(row, 1)};
    // The TLS columns go into the URL after "?", where every other place reads them.
    const TlsSettings tls{.caFile = fileCell(row, 2),
                          .pin = cell(row, 3),
                          .certFile = fileCell(row, 4),
                          .keyFile = fileCell(row, 5)};
    // Without any TLS text the URL stays exactly as typed. Otherwise the settings are merged
    // before the checks below, so the parser judges the complete URL.
    if (!tls.Empty()) {
      port.url = WithTlsSettings(port.url, tls);
    }
    // Blank rows are skipped but still counted by `row`, so a message's row number matches the
    // table on screen.
    if (port.name.empty() && port.url.empty()) {
      continue;
    }
    std::string error;
    // Users count from one: index 0 is reported as row 1.
    const long long shownRow = row + 1;
    if (port.name.empty()) {
      error = m_catalog.LookupFormat("sNetworkPortNoName", {shownRow});
    } else if (!ParseNetworkPort(port.url, error)) {
      // The parser's reason is placed inside the catalog's sentence before the result replaces it
      // in `error`.
      error =
          m_catalog.LookupFormat("sNetworkPortBadUrl", {shownRow, QuotedInput(port.url), error});
    }
    if (!error.empty()) {
      const DialogButton ok[] = {DialogButton::Ok};
      m_ui.Ask(error, ok, MessageIcon::Warning, DialogButton::Ok);
      // Moves to the cell to correct: the name if it is missing, otherwise the URL.
      m_networkPorts->setCurrentCell(row, port.name.empty() ? 0 : 1);
      return std::nullopt;
    }
    ports.push_back(std::move(port));
  }
  // Checked after the loop, so dropped blank rows do not count towards the limit. Exactly
  // kMaxNetworkPorts entries are accepted.
  if (ports.size() > static_cast<std::size_t>(kMaxNetworkPorts)) {
    const DialogButton ok[] = {DialogButton::Ok};
    m_ui.Ask(m_catalog.LookupFormat("sNetworkPortsTooMany", {kMaxNetworkPorts}), ok,
             MessageIcon::Warning, DialogButton::Ok);
    return std::nullopt;
  }
  return ports;
}

void TOptionsForm::Preset(const PreferenceChoice& choice) {
  // Removes the rows of an earlier run but keeps the header items, which clear() would delete and
  // FormShow relies on.
  m_networkPorts->setRowCount(0);
  for (const NetworkPortEntry& port : choice.networkPorts) {
    const int row = m_networkPorts->rowCount();
    m_networkPorts->insertRow(row);
    std::string error;
    // The reverse of the merge in NetworkPortRows: the TLS settings move from the URL's query into
    // their own columns. A URL that does not parse is shown whole with those columns empty, so
    // nothing of it is lost from view.
    const std::optional<NetworkPort> parsed = ParseNetworkPort(port.url, error);
    const TlsSettings tls = parsed ? parsed->tlsSettings : TlsSettings{};
    const std::string url = parsed ? std::string(WithoutQuery(port.url)) : port.url;
    m_networkPorts->setItem(row, 0, new QTableWidgetItem(Utf8(port.name)));
    m_networkPorts->setItem(row, 1, new QTableWidgetItem(Utf8(url)));
    m_networkPorts->setItem(row, 2, new QTableWidgetItem(QFile::decodeName(tls.caFile.c_str())));
    m_networkPorts->setItem(row, 3, new QTableWidgetItem(Utf8(tls.pin)));
    m_networkPorts->setItem(row, 4, new QTableWidgetItem(QFile::decodeName(tls.certFile.c_str())));
    m_networkPorts->setItem(row, 5, new QTableWidgetItem(QFile::decodeName(tls.keyFile.c_str())));
  }
  m_chkBoxAutoLoad->setChecked(choice.autoLoadLastUsedFile);
  m_editRecord->setText(QFile::decodeName(choice.transferRecordFile.c_str()));
  m_editTrace->setText(QFile::decodeName(choice.traceFile.c_str()));
  m_editBackups->setText(QFile::decodeName(choice.backupFolder.c_str()));
  // Emptied first, or a second run would list each language twice.
  m_cbLanguage->clear();
  // Each language under its own name, so that a user finds theirs whatever the window shows.
  for (const std::string& language : m_catalog.GetLanguages()) {
    m_cbLanguage->addItem(Utf8(m_catalog.OwnName(language)), Utf8(language));
  }
  // MatchFixedString ignores case, so a stored "german" selects "German". When nothing matches,
  // the index is -1 and no language is selected.
  m_cbLanguage->setCurrentIndex(
      m_cbLanguage->findData(Utf8(choice.language), Qt::UserRole, Qt::MatchFixedString));
}

void TOptionsForm::showEvent(QShowEvent* event) {
  // Runs before the base class handles the event, so the captions are in place first. Repeating it
  // on each showing picks up a language switched in between.
  FormShow();
  QDialog::showEvent(event);
}

void TOptionsForm::changeEvent(QEvent* event) {
  QDialog::changeEvent(event);
  // Qt sends this event when a translator is installed or removed. Only captions and hints are
  // renewed; what the user has typed stays.
  if (event->type() == QEvent::LanguageChange) {
    FormShow();
  }
}

void TOptionsForm::FormShow() {
  setWindowTitle(Utf8(m_catalog.Lookup("sOptionsForm")));
  m_lblLanguage->setText(Utf8(m_catalog.Lookup("sLanguage")));
  m_chkBoxAutoLoad->setText(Utf8(m_catalog.Lookup("sAutoLoadLastUsed")));
  m_lblRecord->setText(Utf8(m_catalog.Lookup("sTransferRecord")));
  m_buttonBrowseRecord->setText(Utf8(m_catalog.Lookup("sTransferRecordBrowse")));
  m_recordHint->setText(Utf8(m_catalog.Lookup("sTransferRecordHint")));
  // Copies the label's text, so the hint must be set first. The table's accessible name and the
  // URL column's tooltip below depend on the same order.
  m_editRecord->setToolTip(m_recordHint->text());
  m_lblTrace->setText(Utf8(m_catalog.Lookup("sTraceFile")));
  m_editTrace->setToolTip(Utf8(m_catalog.Lookup("sTraceFileHint")));
  m_lblBackups->setText(Utf8(m_catalog.Lookup("sDisplayBackups")));
  m_editBackups->setToolTip(Utf8(m_catalog.Lookup("sDisplayBackupsHint")));
  m_buttonOk->setText(Utf8(m_catalog.Lookup("sOk")));
  m_buttonCancel->setText(Utf8(m_catalog.Lookup("sCancel")));
  m_buttonHelp->setText(Utf8(m_catalog.Lookup("sHelp")));
  m_portGroup->setTitle(Utf8(m_catalog.Lookup("sNetworkPorts")));
  m_networkPorts->setAccessibleName(m_portGroup->title());
  // Column numbers are shared by agreement with Preset and NetworkPortRows: 0 name, 1 URL, 2 CA
  // file, 3 pin, 4 certificate, 5 key. Moving one means changing all three methods.
  m_networkPorts->horizontalHeaderItem(0)->setText(Utf8(m_catalog.Lookup("sNetworkPortName")));
  m_networkPorts->horizontalHeaderItem(1)->setText(Utf8(m_catalog.Lookup("sNetworkPortUrl")));
  m_networkPorts->horizontalHeaderItem(2)->setText(Utf8(m_catalog.Lookup("sNetworkPortCa")));
  m_networkPorts->horizontalHeaderItem(3)->setText(Utf8(m_catalog.Lookup("sNetworkPortPin")));
  m_networkPorts->horizontalHeaderItem(4)->setText(Utf8(m_catalog.Lookup("sNetworkPortCert")));
  m_networkPorts->horizontalHeaderItem(5)->setText(Utf8(m_catalog.Lookup("sNetworkPortKey")));
  m_portHint->setText(Utf8(m_catalog.Lookup("sNetworkPortHint")));
  m_networkPorts->horizontalHeaderItem(1)->setToolTip(m_portHint->text());
  m_buttonAddPort->setText(Utf8(m_catalog.Lookup("sNetworkPortAdd")));
  m_buttonRemovePort->setText(Utf8(m_catalog.Lookup("sNetworkPortRemove")));
}

} // namespace dz
