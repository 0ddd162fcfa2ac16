#pragma once

// The modal window behind "Detect Display": a worker asks the attached display which
// model it is and sets the collection's product to it. The window shows the information
// and error lines in a log (errors never in message boxes) and offers one button, usable
// only once the worker has ended; until then the window cannot be closed.

#include "dialogs/gui_thread_ui.h"
#include "platform/tick_source.h"

#include <QDialog>

#include <memory>

class QPushButton;

namespace dz {

class LogMemo;
class TGetDspTypeThread;
class TTdTexts;

class TDlgDetectDisplayType : public QDialog {
  Q_OBJECT

public:
  explicit TDlgDetectDisplayType(UiServices& ui, QWidget* parent = nullptr,
                                 TickSource& ticks = SystemTicks());
  ~TDlgDetectDisplayType() override;

  // Returns when the user has closed the window. When the display was identified, the
  // collection's product is the model it named; otherwise nothing has changed.
  // `device`, where given, is the device behind the port, found by the caller.
  void DetectDisplayType(TTdTexts& texts, int portIndex, std::string_view device = {});

  bool Running() const;

  // The worker's hand-off, run on the window thread.
  void AddMessage(const QString& text);

protected:
  void reject() override;

private:
  void DetectionDone();
  void ReleaseWorker();

  GuiThreadUi m_workerUi;
  TickSource& m_ticks;
  LogMemo* m_memo;
  QPushButton* m_button1;
  std::unique_ptr<TGetDspTypeThread> m_thread;
};

} // namespace dz
