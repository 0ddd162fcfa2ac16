#include "dialogs/clock_dialog.h"

#include "comm/vek7x.h"
#include "language/national_strings.h"
#include "platform/ui_services.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

namespace dz {

namespace clock_dialog {

// The protocol as the clock window hears it: no log, so lines and progress are dropped;
// every error, and the success report of setting the clock, is a message box.
class CVek7x final : public TVek7x {
public:
  using TVek7x::TVek7x;

protected:
  void DoInfo(std::string_view /*text*/) override {}
  void DoProgress(int /*index*/, int /*count*/) override {}
  bool DoCancelQuery() override { return false; }
  void DoError(std::string_view text, int /*code*/) override { Ui().ShowInfo(text); }
};

} // namespace clock_dialog

namespace {

QString Text(std::string_view key) { return QString::fromStdString(NationalStrings.Lookup(key)); }

QLineEdit* ReadOnlyField(QWidget* parent, const char* name) {
  auto* field = new QLineEdit(parent);
  field->setObjectName(QLatin1String(name));
  field->setReadOnly(true);
  field->setFocusPolicy(Qt::NoFocus);
  field->setMinimumWidth(220);
  return field;
}

} // namespace

TClockDialog::TClockDialog(UiServices& ui, QWidget* parent, TickSource& ticks,
                           std::function<QDateTime()> now)
    : QDialog(parent), m_ui(ui), m_ticks(ticks), m_now(std::move(now)),
      m_formats(SystemClockFormats()), m_lblCurrentWinTime(new QLabel(this)),
      m_editCurrentWindowsTime(ReadOnlyField(this, "EditCurrentWindowsTime")),
      m_buttonTransmitWindowTime(new QPushButton(this)), m_lblCurrentTdTime(new QLabel(this)),
      m_editCurrentNodeTime(ReadOnlyField(this, "EditCurrentNodeTime")),
      m_okBtn(new QPushButton(this)), m_timer1(new QTimer(this)) {
  setObjectName(QStringLiteral("ClockDialog"));
  setModal(true);
  m_lblCurrentWinTime->setObjectName(QStringLiteral("LblCurrentWinTime"));
  m_lblCurrentTdTime->setObjectName(QStringLiteral("LblCurrentTdTime"));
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
}

TClockDialog::~TClockDialog() = default;

void TClockDialog::ShowClock(TTdTexts& texts, int portIndex, std::string_view device) {
  m_editCurrentWindowsTime->clear();
  m_editCurrentNodeTime->clear();
  m_protocol = std::make_unique<clock_dialog::CVek7x>(portIndex, texts, m_ui, m_ticks);
  m_protocol->SerialPort().SetDevicePath(std::string{device});
  m_linkOpen = m_protocol->OpenLink();
  Button1Click();
  m_timer1->start();
  exec();
  m_timer1->stop();
  try {
    if (m_linkOpen) {
      m_protocol->CloseLink();
    }
  } catch (const std::exception&) {
    // The port is gone; releasing the protocol below frees what is left of it.
  }
  m_protocol.reset();
}

void TClockDialog::showEvent(QShowEvent* event) {
  FormShow();
  QDialog::showEvent(event);
}

void TClockDialog::FormShow() {
  setWindowTitle(Text("sClockDlgCaption"));
  m_okBtn->setText(Text("sClockClose"));
  m_lblCurrentTdTime->setText(Text("sCurrentTdTime"));
  m_lblCurrentWinTime->setText(Text("sCurrentWinTime"));
  m_buttonTransmitWindowTime->setText(Text("sTransmitTime"));
}

void TClockDialog::Button1Click() {
  m_editCurrentNodeTime->setText(Text("sReadingTime"));
  BusyCursor busy(m_ui);
  TClockTime reading;
  bool failed = true;
  // A link that never opened, or a port that fails under the exchange, is no connection.
  try {
    if (m_linkOpen && m_protocol) {
      m_protocol->ReadClock(reading, failed);
    }
  } catch (const std::exception&) {
    failed = true;
  }
  m_editCurrentNodeTime->setText(failed ? Text("sNoConnection")
                                        : DisplayClockText(reading, m_formats, Text("sWD")));
}

void TClockDialog::Timer1Timer() {
  const QDateTime now = m_now();
  m_editCurrentWindowsTime->setText(ComputerClockText(now, m_formats, Text("sWD")));
  if (now.time().second() % 10 == 1) {
    Button1Click();
  }
}

void TClockDialog::ButtonTransmitWindowTimeClick() {
  const TClockTime time = ClockTimeOf(m_now());
  bool failed = true;
  try {
    if (m_linkOpen && m_protocol) {
      m_protocol->SetClock(time, failed);
    } else {
      m_ui.ShowInfo(NationalStrings.Lookup("sTimeDownloadError"));
    }
  } catch (const std::exception& error) {
    m_ui.ShowInfo(error.what());
  }
  if (failed) {
    m_ui.ShowInfo(NationalStrings.Lookup("sConnectionError"));
  }
}

} // namespace dz
