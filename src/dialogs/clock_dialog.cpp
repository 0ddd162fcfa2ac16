#include "dialogs/clock_dialog.h"

#include "language/national_strings.h"
#include "platform/ui_services.h"
#include "texts/td_texts.h"
#include "widgets/catalog_text.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

namespace dz {

namespace {

QLineEdit* ClockField(QWidget* parent, const char* name) {
  auto* field = new QLineEdit(parent);
  field->setObjectName(QLatin1String(name));
  // Read-only and without focus: the field only displays, and tabbing passes over it.
  field->setReadOnly(true);
  field->setFocusPolicy(Qt::NoFocus);
  field->setMinimumWidth(220);
  return field;
}

} // namespace

TClockDialog::TClockDialog(UiServices& ui, const NationalStringList& catalog, QWidget* parent,
                           TickSource& ticks, std::function<QDateTime()> now, LineFactory lines)
    : QDialog(parent), m_ui(ui), m_catalog(catalog), m_now(std::move(now)),
      m_lines(std::move(lines)), m_formats(SystemClockFormats()), m_jobs(*this, ui, ticks),
      m_lblCurrentWinTime(new QLabel(this)),
      m_editCurrentWindowsTime(ClockField(this, "EditCurrentWindowsTime")),
      m_buttonTransmitWindowTime(new QPushButton(this)), m_lblCurrentTdTime(new QLabel(this)),
      m_editCurrentNodeTime(ClockField(this, "EditCurrentNodeTime")),
      m_okBtn(new QPushButton(this)), m_timer1(new QTimer(this)) {
  setObjectName(QStringLiteral("ClockDialog"));
  setModal(true);
  m_lblCurrentWinTime->setObjectName(QStringLiteral("LblCurrentWinTime"));
  m_lblCurrentTdTime->setObjectName(QStringLiteral("LblCurrentTdTime"));
  // The labels name the times for assistive tools too.
  m_lblCurrentWinTime->setBuddy(m_editCurrentWindowsTime);
  m_lblCurrentTdTime->setBuddy(m_editCurrentNodeTime);
  m_buttonTransmitWindowTime->setObjectName(QStringLiteral("ButtonTransmitWindowTime"));
  m_buttonTransmitWindowTime->setAutoDefault(false);
  m_okBtn->setObjectName(QStringLiteral("OKBtn"));
  m_okBtn->setDefault(true);
  m_timer1->setObjectName(QStringLiteral("Timer1"));
  m_timer1->setInterval(500);

  auto* layout = new QGridLayout(this);
  layout->addWidget(m_lblCurrentWinTime, 0, 0);
  layout->addWidget(m_editCurrentWindowsTime, 0, 1);
  layout->addWidget(m_buttonTransmitWindowTime, 0, 2);
  layout->addWidget(m_lblCurrentTdTime, 1, 0);
  layout->addWidget(m_editCurrentNodeTime, 1, 1);
  layout->addWidget(m_okBtn, 0, 3, 2, 1, Qt::AlignTop);

  connect(m_okBtn, &QPushButton::clicked, this, &QDialog::accept);
  connect(m_buttonTransmitWindowTime, &QPushButton::clicked, this,
          &TClockDialog::ButtonTransmitWindowTimeClick);
  connect(m_timer1, &QTimer::timeout, this, &TClockDialog::Timer1Timer);
  connect(&m_jobs, &DisplayJobThread::Error, this, &TClockDialog::ShowJobError);
  connect(&m_jobs, &DisplayJobThread::Ended, this, &TClockDialog::ExchangeEnded);
}

TClockDialog::~TClockDialog() = default;

void TClockDialog::ShowClock(TTdTexts& texts, const DisplayPort& port,
                             std::shared_ptr<TraceFile> trace) {
  m_editCurrentWindowsTime->clear();
  m_editCurrentNodeTime->clear();
  m_buttonTransmitWindowTime->setEnabled(true);
  m_session = JobOrder{.kind = JobKind::ReadClock,
                       .port = port,
                       .texts = texts.Content(),
                       .catalog = &texts.Catalog(),
                       .lines = m_lines,
                       .sharedTrace = std::move(trace)};
  m_noLink = false;
  Button1Click();
  m_timer1->start();
  exec();
  m_timer1->stop();
  // An exchange still waiting for the display gives up at once; its answer is not shown.
  m_session.reset();
  m_jobs.CutWaits();
  m_jobs.Shut();
  m_exchanges.clear();
  EndRead();
}

// Needs an open session, which it copies, so the order stays usable for later exchanges. The kind
// is queued before the job starts, so that an error or end finds it at the front.
void TClockDialog::RunExchange(JobKind kind, const ClockTime& time) {
  JobOrder order = *m_session;
  order.kind = kind;
  order.time = time;
  m_exchanges.push_back(kind);
  m_jobs.Run(std::move(order));
}

// No log: errors, the port's own words and the report that the clock was set are message
// boxes. A port that fails under a read only means no connection, as the field says.
void TClockDialog::ShowJobError(const QString& text, int code) {
  const bool reading = !m_exchanges.empty() && m_exchanges.front() == JobKind::ReadClock;
  if (reading && code == kErrorEscaped) {
    return;
  }
  m_ui.ShowInfo(text.toStdString());
}

void TClockDialog::ExchangeEnded(const JobEnd& end) {
  if (!m_session || m_exchanges.empty()) {
    return;
  }
  m_exchanges.pop_front();
  if (!end.result.linkOpened) {
    // Stays set until the next ShowClock: later reads and settings then fail at once without
    // trying the port again.
    m_noLink = true;
  }
  if (end.kind == JobKind::ReadClock) {
    EndRead();
    ShowDisplayClock(end.result.clockFailed, end.result.time);
    return;
  }
  m_buttonTransmitWindowTime->setEnabled(true);
  if (end.result.clockFailed) {
    m_ui.ShowInfo(m_catalog.Lookup("sConnectionError"));
    return;
  }
  // Does nothing if a timer read is already outstanding, since m_reading is then set.
  Button1Click(); // the user sees that the display took the time
}

void TClockDialog::showEvent(QShowEvent* event) {
  FormShow();
  QDialog::showEvent(event);
}

void TClockDialog::FormShow() {
  setWindowTitle(CatalogText(m_catalog, "sClockDlgCaption"));
  m_okBtn->setText(CatalogText(m_catalog, "sClockClose"));
  m_lblCurrentTdTime->setText(CatalogText(m_catalog, "sCurrentTdTime"));
  m_lblCurrentWinTime->setText(CatalogText(m_catalog, "sCurrentWinTime"));
  m_buttonTransmitWindowTime->setText(CatalogText(m_catalog, "sTransmitTime"));
}

void TClockDialog::Button1Click() {
  // Only one read at a time; a timer tick during a slow read is simply skipped.
  if (m_reading) {
    return;
  }
  m_reading = true;
  m_editCurrentNodeTime->setText(CatalogText(m_catalog, "sReadingTime"));
  m_ui.BeginBusy();
  if (m_noLink || !m_session) {
    // No job will end this read, so the busy state just begun has to be closed here.
    EndRead();
    ShowDisplayClock(true, {});
    return;
  }
  RunExchange(JobKind::ReadClock);
}

void TClockDialog::ShowDisplayClock(bool failed, const ClockTime& reading) {
  m_editCurrentNodeTime->setText(failed ? CatalogText(m_catalog, "sNoConnection")
                                        : DisplayClockText(reading, m_formats, m_catalog));
}

void TClockDialog::EndRead() {
  // The flag pairs each BeginBusy with exactly one EndBusy, so a second call, as on closing after
  // a finished read, has no effect.
  if (m_reading) {
    m_reading = false;
    m_ui.EndBusy();
  }
}

void TClockDialog::Timer1Timer() {
  const QDateTime now = m_now();
  m_editCurrentWindowsTime->setText(ComputerClockText(now, m_formats, m_catalog));
  // True at seconds 1, 11, 21 and so on to 51. Both ticks of such a second may pass, and the
  // second one starts another read only if the first has ended.
  if (now.time().second() % 10 == 1) {
    Button1Click();
  }
}

// The button stays disabled until the display has answered, so a second click cannot
// queue a second setting behind a slow one.
void TClockDialog::ButtonTransmitWindowTimeClick() {
  const ClockTime time = ClockTimeOf(m_now());
  if (m_noLink || !m_session) {
    const std::string port = m_session ? m_session->port.name : std::string{};
    m_ui.ShowInfo(m_catalog.LookupFormat("sTimeDownloadError", {port}));
    m_ui.ShowInfo(m_catalog.Lookup("sConnectionError"));
    return;
  }
  // Disabled only once an exchange is really started; ExchangeEnded enables it again whether the
  // setting worked or failed, and ShowClock does so for a new session.
  m_buttonTransmitWindowTime->setEnabled(false);
  RunExchange(JobKind::SetClock, time);
}

} // namespace dz
