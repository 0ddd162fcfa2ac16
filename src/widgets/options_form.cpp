#include "widgets/options_form.h"

#include "language/national_strings.h"
#include "platform/ui_services.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <utility>

namespace dz {
namespace {

constexpr QSize kClientSize{488, 211};

QString Utf8(const std::string& text) {
  return QString::fromStdString(text);
}

// Fixed English, like the catalog's own messages: the catalog may be what is broken.
std::string RefusedLanguageMessage(const std::string& language, const NationalStringList& catalog) {
  return "The language \"" + language + "\" could not be loaded from\n" +
         catalog.FileName().string() + "\n\nThe program keeps the language \"" +
         catalog.Language() + "\".";
}

QPushButton* MakeButton(const char* name, QWidget* parent) {
  auto* button = new QPushButton(parent);
  button->setObjectName(QString::fromLatin1(name));
  button->setMinimumWidth(75);
  return button;
}

} // namespace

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
  m_cbLanguage->setEditable(false);
  m_lblLanguage->setBuddy(m_cbLanguage);
  m_chkBoxAutoLoad = new QCheckBox(group);
  m_chkBoxAutoLoad->setObjectName(QStringLiteral("ChkBoxAutoLoadLastUsedFile"));

  auto* groupLayout = new QGridLayout(group);
  groupLayout->addWidget(m_lblLanguage, 0, 0);
  groupLayout->addWidget(m_cbLanguage, 0, 1);
  groupLayout->addWidget(m_chkBoxAutoLoad, 1, 0, 1, 2);
  groupLayout->setColumnStretch(1, 1);

  m_buttonOk = MakeButton("ButtonOk", this);
  m_buttonOk->setDefault(true);
  m_buttonCancel = MakeButton("ButtonCancel", this);
  m_buttonHelp = MakeButton("ButtonHelp", this);
  connect(m_buttonOk, &QPushButton::clicked, this, &QDialog::accept);
  connect(m_buttonCancel, &QPushButton::clicked, this, &QDialog::reject);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(m_buttonOk);
  buttons->addWidget(m_buttonCancel);
  buttons->addWidget(m_buttonHelp);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(group, 1);
  layout->addLayout(buttons);
}

bool TOptionsForm::Execute(PreferenceChoice& choice) {
  Preset(choice);
  if (exec() != QDialog::Accepted) {
    return false;
  }
  PreferenceChoice chosen{m_chkBoxAutoLoad->isChecked(), m_cbLanguage->currentText().toStdString()};
  if (m_catalog.Open(chosen.language, m_catalog.FileName()) != CatalogStatus::Ok) {
    // Ending the program here would throw away the user's unsaved texts; the catalog
    // still holds the language it had, so the window stays usable in it.
    const DialogButton ok[] = {DialogButton::Ok};
    m_ui.Ask(RefusedLanguageMessage(chosen.language, m_catalog), ok, MessageIcon::Error);
    return false;
  }
  choice = std::move(chosen);
  return true;
}

void TOptionsForm::Preset(const PreferenceChoice& choice) {
  m_chkBoxAutoLoad->setChecked(choice.autoLoadLastUsedFile);
  m_cbLanguage->clear();
  for (const std::string& language : m_catalog.GetLanguages()) {
    m_cbLanguage->addItem(Utf8(language));
  }
  m_cbLanguage->setCurrentIndex(
      m_cbLanguage->findText(Utf8(choice.language), Qt::MatchFixedString));
}

void TOptionsForm::showEvent(QShowEvent* event) {
  FormShow();
  QDialog::showEvent(event);
}

void TOptionsForm::FormShow() {
  setWindowTitle(Utf8(m_catalog.Lookup("sOptionsForm")));
  m_lblLanguage->setText(Utf8(m_catalog.Lookup("sLanguage")));
  m_chkBoxAutoLoad->setText(Utf8(m_catalog.Lookup("sAutoLoadLastUsed")));
  m_buttonOk->setText(Utf8(m_catalog.Lookup("sOk")));
  m_buttonCancel->setText(Utf8(m_catalog.Lookup("sCancel")));
  m_buttonHelp->setText(Utf8(m_catalog.Lookup("sHelp")));
}

} // namespace dz
