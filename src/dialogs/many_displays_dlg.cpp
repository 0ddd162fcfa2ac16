/*
 * Runs one write or comparison on several ports at once, with a table row for each port. Run fills
 * the table and shows the window; StartClick makes a worker for each checked row that is not
 * refused, and the workers' signals bring model, progress and end back with their row number.
 * m_workers owns the workers, m_workerOfRow finds one by row, and m_runningCount falls with each
 * end. A row whose comparison completed can then be opened, and ShowRecompared renews its result.
 */
#include "dialogs/many_displays_dlg.h"

#include "dialogs/job_record.h"
#include "language/national_strings.h"
#include "platform/tick_source.h"
#include "texts/product_catalog.h"
#include "widgets/catalog_text.h"

#include <QApplication>
#include <QClipboard>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace dz {

namespace {

// The values are the table's column numbers, in the order of the headings set in Run. The progress
// column holds a cell widget and no item, so its text cannot be read through item().
enum Column { kPortColumn, kModelColumn, kProgressColumn, kResultColumn, kColumnCount };

// The parent owns the button once it is released. Without setAutoDefault(false) QDialog would let
// Enter in the reason field press one of the buttons.
QPushButton* NewButton(QWidget* parent, const char* name) {
  auto button = std::make_unique<QPushButton>(parent);
  button->setObjectName(QString::fromLatin1(name));
  button->setAutoDefault(false);
  return button.release();
}

// The cast and the dereference hold because FillTable puts a progress bar into every row; `row`
// must be a row of the table.
QProgressBar& BarAt(const QTableWidget& table, int row) {
  return *static_cast<QProgressBar*>(table.cellWidget(row, kProgressColumn));
}

// The longest name any display can report, so that the column is wide enough before the
// first one answers.
QString LongestModelName() {
  std::string_view longest;
  // Longest is measured in characters, not pixels, and the first of equally long names wins;
  // FitModelColumn makes up for small differences with its margin.
  for (const TProductRecord& product : ProductTable) {
    if (product.Name.size() > longest.size()) {
      longest = product.Name;
    }
  }
  return QString::fromLatin1(longest.data(), static_cast<qsizetype>(longest.size()));
}

// A cell as one field of a tab-separated line: a tab or a line break inside it would
// start another field or another row.
QString Field(QString text) {
  text.replace(QLatin1Char('\t'), QLatin1Char(' '));
  text.replace(QLatin1Char('\n'), QLatin1Char(' '));
  return text;
}

} // namespace

ManyDisplaysDlg::ManyDisplaysDlg(const NationalStringList& catalog, QWidget* parent,
                                 TicksForPort ticks, LineFactory lines)
    : QDialog(parent), m_catalog(catalog), m_ticks(std::move(ticks)), m_lines(std::move(lines)),
      m_table(new QTableWidget(this)), m_start(NewButton(this, "Start")),
      m_stop(NewButton(this, "Stop")), m_copy(NewButton(this, "Copy")),
      m_close(NewButton(this, "Close")), m_reasonLabel(new QLabel(this)),
      m_reason(new QLineEdit(this)) {
  setObjectName(QStringLiteral("ManyDisplaysDlg"));
  setModal(true);
  resize(640, 360);
  // Without a source of its own for each row, all ports are timed by the system's ticks.
  if (!m_ticks) {
    m_ticks = [](std::size_t /*row*/) -> TickSource& { return SystemTicks(); };
  }
  m_table->setObjectName(QStringLiteral("PortTable"));
  m_table->setColumnCount(kColumnCount);
  m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
  m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
  m_table->verticalHeader()->hide();
  m_table->horizontalHeader()->setStretchLastSection(true);
  auto buttons = std::make_unique<QHBoxLayout>();
  buttons->addWidget(m_start);
  buttons->addWidget(m_stop);
  buttons->addStretch(1);
  buttons->addWidget(m_copy);
  buttons->addWidget(m_close);
  m_reason->setObjectName(QStringLiteral("EditTransferReason"));
  m_reasonLabel->setBuddy(m_reason);
  auto reasonRow = std::make_unique<QHBoxLayout>();
  reasonRow->addWidget(m_reasonLabel);
  reasonRow->addWidget(m_reason, 1);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(m_table, 1);
  layout->addLayout(reasonRow.release());
  layout->addLayout(buttons.release());
  connect(m_start, &QPushButton::clicked, this, &ManyDisplaysDlg::StartClick);
  connect(m_stop, &QPushButton::clicked, this, &ManyDisplaysDlg::StopClick);
  connect(m_copy, &QPushButton::clicked, this, &ManyDisplaysDlg::CopyClick);
  connect(m_close, &QPushButton::clicked, this, &ManyDisplaysDlg::reject);
  // Activated: a double click, or Enter on the keyboard.
  connect(m_table, &QAbstractItemView::activated, this,
          [this](const QModelIndex& index) { OpenRow(index.row()); });
}

ManyDisplaysDlg::~ManyDisplaysDlg() {
  // All workers are asked to stop before the first is waited for, so the ports wind down together
  // and not one after another.
  StopClick();
  m_workers.clear(); // each waits for its job's thread
}

void ManyDisplaysDlg::Run(ManyDisplaysJob job, const TextsContent& texts,
                          std::vector<ComPortEntry> ports) {
  m_job = job;
  m_texts = texts;
  // The reason is asked for only where the runs are recorded, afresh for each window.
  m_reasonLabel->setText(CatalogText(m_catalog, "sTransferReason"));
  m_reasonLabel->setVisible(static_cast<bool>(m_record));
  m_reason->setVisible(static_cast<bool>(m_record));
  m_reason->clear();
  m_ports = std::move(ports);
  m_workers.clear();
  m_closeWhenStopped = false;
  setWindowTitle(CatalogText(m_catalog, job == ManyDisplaysJob::Write ? "sManyWriteCaption"
                                                                      : "sManyCompareCaption"));
  m_table->setHorizontalHeaderLabels(
      {CatalogText(m_catalog, "sManyColumnPort"), CatalogText(m_catalog, "sManyColumnModel"),
       CatalogText(m_catalog, "sManyColumnProgress"), CatalogText(m_catalog, "sManyColumnResult")});
  m_start->setText(CatalogText(m_catalog, "sManyStart"));
  m_stop->setText(CatalogText(m_catalog, "sManyStop"));
  m_copy->setText(CatalogText(m_catalog, "sManyCopy"));
  m_close->setText(CatalogText(m_catalog, "sManyClose"));
  FillTable();
  ShowState();
  m_start->setFocus();
  exec();
}

void ManyDisplaysDlg::FillTable() {
  // Going through zero rows deletes the old items and bars, so no check mark, result or progress
  // of an earlier run is carried over.
  m_table->setRowCount(0);
  m_table->setRowCount(static_cast<int>(m_ports.size()));
  for (int row = 0; row < m_table->rowCount(); ++row) {
    const ComPortEntry& port = m_ports[static_cast<std::size_t>(row)];
    QString name = QString::fromStdString(port.name);
    if (!port.description.empty()) {
      name += QStringLiteral("  ") + QString::fromStdString(port.description);
    }
    auto item = std::make_unique<QTableWidgetItem>(name);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsSelectable);
    item->setCheckState(Qt::Checked);
    m_table->setItem(row, kPortColumn, item.release());
    // Empty items are put in now because the other methods call setText on these cells without
    // testing for null. The table owns each item it is given.
    m_table->setItem(row, kModelColumn, std::make_unique<QTableWidgetItem>().release());
    m_table->setItem(row, kResultColumn, std::make_unique<QTableWidgetItem>().release());
    auto bar = std::make_unique<QProgressBar>();
    bar->setRange(0, 1); // a range of 0 to 0 would make Qt animate the bar
    bar->setValue(0);
    m_table->setCellWidget(row, kProgressColumn, bar.release());
  }
  m_table->resizeColumnsToContents();
  // The model cells are still empty here, so sizing to contents leaves that column too narrow.
  FitModelColumn();
}

void ManyDisplaysDlg::FitModelColumn() {
  // Two wide letters more leave room for the cell's margins in any style.
  const int wanted =
      m_table->fontMetrics().horizontalAdvance(LongestModelName() + QStringLiteral("MM"));
  // The column is only ever widened, so a width the user has dragged larger stays.
  if (m_table->columnWidth(kModelColumn) < wanted) {
    m_table->setColumnWidth(kModelColumn, wanted);
  }
}

void ManyDisplaysDlg::StartClick() {
  if (Running()) {
    return;
  }
  m_workers.clear();
  // One entry for each table row; a row that is unchecked or refused keeps its null, which OpenRow
  // and ShowRecompared test for.
  m_workerOfRow.assign(static_cast<std::size_t>(m_table->rowCount()), nullptr);
  m_openedRow = -1;
  std::vector<std::pair<ManyDisplaysPort*, DisplayPort>> starts;
  // A port checked under a second name is refused at once: two workers on one device
  // would garble each other's talk.
  std::vector<DisplayPort> checked;
  for (int row = 0; row < m_table->rowCount(); ++row) {
    if (m_table->item(row, kPortColumn)->checkState() != Qt::Checked) {
      continue;
    }
    const auto index = static_cast<std::size_t>(row);
    const DisplayPort port{m_ports[index].name, m_ports[index].device};
    checked.push_back(port);
    if (const auto same = FindSameDevice(checked)) {
      // Only accepted ports stay in the list. If the second of three rows is the same device as
      // the first, it is refused and the third is compared with the first alone.
      checked.pop_back();
      const QString refusal = CatalogText(m_catalog, "sManySamePort", {checked[same->first].name});
      m_table->item(row, kModelColumn)->setText({});
      m_table->item(row, kResultColumn)->setText(refusal);
      // A refused row gets no worker and so never reaches ShowEnded; its record has to be handed
      // over here.
      if (m_record) {
        TransferRecord refused = RefusedRecord(JobOfRun(m_job), port, refusal.toStdString());
        refused.reason = m_reason->text().trimmed().toStdString();
        m_record(refused);
      }
      BarAt(*m_table, row).setRange(0, 1);
      BarAt(*m_table, row).setValue(0);
      continue;
    }
    m_table->item(row, kModelColumn)->setText({});
    m_table->item(row, kResultColumn)->setText(CatalogText(m_catalog, "sManyRunning"));
    BarAt(*m_table, row).setRange(0, 1);
    BarAt(*m_table, row).setValue(0);
    // The worker is given its row and sends it back with each signal, which is how the slots find
    // the cells to change.
    auto worker = std::make_unique<ManyDisplaysPort>(row, *this, m_ticks(index), m_lines);
    connect(worker.get(), &ManyDisplaysPort::ModelFound, this, &ManyDisplaysDlg::ShowModel);
    connect(worker.get(), &ManyDisplaysPort::Progress, this, &ManyDisplaysDlg::ShowProgress);
    connect(worker.get(), &ManyDisplaysPort::Ended, this, &ManyDisplaysDlg::ShowEnded);
    m_workerOfRow[index] = worker.get();
    m_workers.push_back(std::move(worker));
    starts.emplace_back(m_workers.back().get(), port);
  }
  // Set before any worker starts, since ShowEnded counts down from it: an end that came earlier
  // would be lost or would make the run look finished while other ports had yet to start. With no
  // row checked it is 0 and the window stays idle.
  m_runningCount = static_cast<int>(m_workers.size());
  ShowState();
  for (auto& [worker, port] : starts) {
    worker->Start(m_job, m_texts, m_catalog, std::move(port), m_trace);
  }
}

void ManyDisplaysDlg::StopClick() {
  for (const auto& worker : m_workers) {
    worker->Stop();
  }
  // Also reached from reject and the destructor, at times with nothing running, when the caption
  // must not change. Otherwise it stays until ShowState finds the run over.
  if (Running()) {
    m_stop->setText(CatalogText(m_catalog, "sButtonStopping"));
    m_stop->setEnabled(false);
  }
}

void ManyDisplaysDlg::CopyClick() {
  QApplication::clipboard()->setText(ResultsText());
}

QString ManyDisplaysDlg::ResultsText() const {
  const auto header = [this](int column) {
    return Field(m_table->horizontalHeaderItem(column)->text());
  };
  const QLatin1Char tab('\t');
  QString text = header(kPortColumn) + tab + header(kModelColumn) + tab + header(kResultColumn) +
                 QLatin1Char('\n');
  for (int row = 0; row < m_table->rowCount(); ++row) {
    // The name comes from m_ports because the cell may show a description as well: a cell reading
    // "COM3  USB Serial" is copied as "COM3".
    text += Field(QString::fromStdString(m_ports[static_cast<std::size_t>(row)].name)) + tab +
            Field(m_table->item(row, kModelColumn)->text()) + tab +
            Field(m_table->item(row, kResultColumn)->text()) + QLatin1Char('\n');
  }
  return text;
}

// Only a comparison that completed has what the display held; the other rows have
// nothing to open.
void ManyDisplaysDlg::OpenRow(int row) {
  // A negative row becomes a huge index here and fails the size test below, as does any row before
  // the first start, when m_workerOfRow is empty.
  const auto index = static_cast<std::size_t>(row);
  if (Running() || !m_openDifferences || m_job != ManyDisplaysJob::Compare ||
      index >= m_workerOfRow.size() || m_workerOfRow[index] == nullptr) {
    return;
  }
  const std::optional<ComparedDisplay>& compared = m_workerOfRow[index]->Compared();
  if (compared) {
    // Noted before the call, so that a new comparison made while the differences are open finds
    // its row in ShowRecompared.
    m_openedRow = row;
    m_openDifferences(*this, m_texts, *compared,
                      DisplayPort{m_ports[index].name, m_ports[index].device});
  }
}

void ManyDisplaysDlg::ShowRecompared(ComparedDisplay compared) {
  const auto index = static_cast<std::size_t>(m_openedRow);
  if (m_openedRow < 0 || index >= m_workerOfRow.size() || m_workerOfRow[index] == nullptr) {
    return;
  }
  // Counted before `compared` is moved away below. A count of 0 turns the row to Ok; 4 turns it to
  // Differs with "4" as its text.
  const auto count = static_cast<long long>(compared.differences.size());
  m_table->item(m_openedRow, kResultColumn)
      ->setText(
          ResultText(count == 0 ? PortResult::Ok : PortResult::Differs, QString::number(count)));
  m_workerOfRow[index]->Recompared(std::move(compared));
}

void ManyDisplaysDlg::ShowModel(int row, const QString& model) {
  m_table->item(row, kModelColumn)->setText(model);
  FitModelColumn();
}

void ManyDisplaysDlg::ShowProgress(int row, int index, int count) {
  QProgressBar& bar = BarAt(*m_table, row);
  // A count of 0 falls back to the idle range of 0 to 1, for the reason given in FillTable. Index
  // 3 of 12 fills a quarter of the bar.
  bar.setRange(0, count > 0 ? count : 1);
  bar.setValue(index);
}

void ManyDisplaysDlg::ShowEnded(int row, int result, const QString& why) {
  // The result travels through the signal as an int and is a PortResult again here.
  const auto ended = static_cast<PortResult>(result);
  const ManyDisplaysPort* worker = m_workerOfRow.at(static_cast<std::size_t>(row));
  if (m_record && worker != nullptr && worker->Record()) {
    TransferRecord record = *worker->Record();
    // The reason is read as each port ends, so what the user types during the run still reaches
    // the records of the ports not yet done.
    record.reason = m_reason->text().trimmed().toStdString();
    m_record(record);
  }
  m_table->item(row, kResultColumn)->setText(ResultText(ended, why));
  // A completed run shows a full bar even if its last progress fell short of the maximum; a
  // stopped or failed one keeps the point it reached.
  if (ended == PortResult::Ok || ended == PortResult::Differs) {
    QProgressBar& bar = BarAt(*m_table, row);
    bar.setValue(bar.maximum());
  }
  // The count must fall before ShowState and the test below look at it. With three ports and a
  // close asked for, the first two ends only update the window and the third closes it.
  --m_runningCount;
  ShowState();
  if (!Running() && m_closeWhenStopped) {
    QDialog::reject();
  }
}

QString ManyDisplaysDlg::ResultText(PortResult result, const QString& why) const {
  switch (result) {
  case PortResult::Ok:
    return CatalogText(m_catalog, "sManyOk");
  case PortResult::Differs:
    // For Differs `why` carries the number of differences as digits, so "4" becomes 4 for the
    // catalog text; for Failed it is the message itself.
    return CatalogText(m_catalog, "sManyDiffers", {why.toLongLong()});
  case PortResult::Stopped:
    return CatalogText(m_catalog, "sManyStopped");
  case PortResult::Failed:
    break;
  }
  if (why.isEmpty()) {
    return CatalogText(m_catalog, "sManyFailedPlain");
  }
  return CatalogText(m_catalog, "sManyFailed", {why.toStdString()});
}

void ManyDisplaysDlg::ShowState() {
  const bool running = Running();
  m_start->setEnabled(!running && m_table->rowCount() > 0);
  m_stop->setEnabled(running);
  if (!running) {
    m_stop->setText(CatalogText(m_catalog, "sManyStop"));
  }
  // Results can be copied only when no row is still changing.
  m_copy->setEnabled(!running);
  m_close->setEnabled(!running);
  for (int row = 0; row < m_table->rowCount(); ++row) {
    QTableWidgetItem* port = m_table->item(row, kPortColumn);
    // During a run the check mark is frozen but stays visible, and the row can still be selected;
    // the other flags are left as they were.
    port->setFlags(running ? port->flags() & ~Qt::ItemIsUserCheckable
                           : port->flags() | Qt::ItemIsUserCheckable);
  }
}

// Escape and the close box stop a run, and the window closes once every port has ended.
void ManyDisplaysDlg::reject() {
  if (Running()) {
    // Set before returning to the event loop, where the ends arrive; ShowEnded then closes the
    // window after the last one.
    m_closeWhenStopped = true;
    StopClick();
    return;
  }
  QDialog::reject();
}

} // namespace dz
