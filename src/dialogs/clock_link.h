#pragma once

// The clock window's exchanges with the display, run on a thread of their own so that a
// silent display never freezes the window. One protocol object lives from Open to Close;
// the exchanges run one after the other in the order they were asked for, and each
// answer comes back on the window thread. The protocol's message boxes are handed to the
// window thread too, and the exchange waits for them as before.

#include "comm/clock_time.h"
#include "comm/display_port.h"
#include "dialogs/gui_thread_ui.h"

#include <QThread>

#include <functional>
#include <memory>
#include <string_view>

class QObject;

namespace dz {

class TickSource;
class TTdTexts;

namespace clock_dialog {
class ClockVek7x;
class StoppableTicks;
} // namespace clock_dialog

class ClockLink {
public:
  // Answers and message boxes go to the thread of `window`, the boxes through `ui`.
  ClockLink(QObject& window, UiServices& ui, TickSource& ticks);
  ~ClockLink();
  ClockLink(const ClockLink&) = delete;
  ClockLink& operator=(const ClockLink&) = delete;

  // Opens the link to `port`; a port that does not open says so in a
  // message box, and every later exchange then fails.
  void Open(TTdTexts& texts, const DisplayPort& port);
  // Reads the display's clock; `done` gets whether it failed and the reading.
  void ReadClock(std::function<void(bool, const ClockTime&)> done);
  // Sets the display's clock; its report is the protocol's own message box, and `done`
  // gets whether it failed.
  void SetClock(const ClockTime& time, std::function<void(bool)> done);
  // Closes the link and ends the thread. An exchange still waiting for the display gives
  // up at once, shows nothing and calls back nothing.
  void Close();

private:
  void Post(std::function<void()> job);
  // Runs `answer` on the window thread unless the session it belongs to has closed.
  void Answer(int session, std::function<void()> answer);

  QObject& m_window;
  GuiThreadUi m_workerUi;
  TickSource& m_systemTicks;
  std::unique_ptr<clock_dialog::StoppableTicks> m_ticks;
  QThread m_thread;
  std::unique_ptr<QObject> m_worker; // lives on m_thread
  std::unique_ptr<clock_dialog::ClockVek7x> m_protocol;
  bool m_linkOpen = false; // touched on m_thread only
  int m_session = 0;       // on the window thread: answers of a closed session are dropped
};

} // namespace dz
