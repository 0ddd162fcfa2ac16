#pragma once

// The worker of the read/write dialog: opens the link, reads or writes the whole
// collection, closes the link. A complete read hands back what it read.

#include "comm/td_protocol.h"
#include "dialogs/dialog_worker.h"

#include <string_view>

namespace dz {

class TickSource;
class TTdTexts;
class UiServices;

class TUploadThread : public DialogWorker {
  Q_OBJECT

public:
  // Works on a copy of `texts`. `ui` must hand its requests to the window thread
  // (GuiThreadUi).
  TUploadThread(TransferDirection direction, const TTdTexts& texts, const DisplayPort& port,
                UiServices& ui, TickSource& ticks);

  // How the run ended; read it only once the worker has ended.
  TransferOutcome Outcome() const { return m_outcome; }

protected:
  void Work() override;

private:
  const TransferDirection m_direction;
  TransferOutcome m_outcome = TransferOutcome::Failed;
};

} // namespace dz
