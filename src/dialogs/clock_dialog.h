#pragma once

// The modal window behind "Set Realtime Clock": the computer's date and time beside the
// display's clock, both refreshed while the window is open, and a button that sends the
// computer's time to the display, whose clock is read again once it was set. Each exchange
// is a display job run off the window thread (a silent display takes seconds to give up),
// one after the other, so the window stays responsive; the hourglass shows while the
// display's time is being read.
//
// When the port cannot be opened the window still opens and shows "sNoConnection" for
// the display's time, after the port's own message box; it does not try the port again.

#include "dialogs/clock_text.h"
#include "dialogs/display_job_thread.h"
#include "platform/tick_source.h"

#include <QDialog>

#include <deque>
#include <functional>
#include <memory>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;

namespace dz {

class NationalStringList;
class TTdTexts;
class TraceFile;
class UiServices;

class TClockDialog : public QDialog {
  Q_OBJECT

public:
  // `catalog` words the window and must outlive it; `now` reads the computer's clock and
  // `lines` opens the port's line; tests give their own.
  TClockDialog(UiServices& ui, const NationalStringList& catalog, QWidget* parent = nullptr,
               TickSource& ticks = SystemTicks(),
               std::function<QDateTime()> now = &QDateTime::currentDateTime,
               LineFactory lines = OpenSystemLine);
  ~TClockDialog() override;

  // Returns when the window has been closed. The collection is not changed. Every exchange
  // keeps its protocol trace in `trace`, when there is one.
  void ShowClock(TTdTexts& texts, const DisplayPort& port,
                 std::shared_ptr<TraceFile> trace = nullptr);

  void SetFormats(const ClockFormats& formats) { m_formats = formats; }

  // Asks for the display's clock; its field shows it when the answer comes. A read
  // still under way is not asked for again.
  void Button1Click();
  // Every 500 ms: the computer's time, and the display's every ten seconds.
  void Timer1Timer();
  void ButtonTransmitWindowTimeClick();

protected:
  void showEvent(QShowEvent* event) override;

private:
  void FormShow();
  void ShowDisplayClock(bool failed, const ClockTime& reading);
  void EndRead();
  void RunExchange(JobKind kind, const ClockTime& time = {});
  void ShowJobError(const QString& text, int code);
  void ExchangeEnded(const JobEnd& end);

  UiServices& m_ui;
  const NationalStringList& m_catalog;
  std::function<QDateTime()> m_now;
  LineFactory m_lines;
  ClockFormats m_formats;
  DisplayJobThread m_jobs;
  // The window's open session: the port, the texts the jobs are made from, the exchanges
  // asked for and not yet answered (the first runs), and whether the port failed to open.
  std::optional<JobOrder> m_session;
  std::deque<JobKind> m_exchanges;
  bool m_noLink = false;
  bool m_reading = false;

  QLabel* m_lblCurrentWinTime;
  QLineEdit* m_editCurrentWindowsTime;
  QPushButton* m_buttonTransmitWindowTime;
  QLabel* m_lblCurrentTdTime;
  QLineEdit* m_editCurrentNodeTime;
  QPushButton* m_okBtn;
  QTimer* m_timer1;
};

} // namespace dz
