#pragma once

// The worker of the detection dialog: opens the link, identifies the display, closes the
// link, and hands back its collection with the model the display named.

#include "comm/display_port.h"
#include "dialogs/dialog_worker.h"

#include <string_view>

namespace dz {

class TickSource;
class TTdTexts;
class UiServices;

class TGetDspTypeThread : public DialogWorker {
  Q_OBJECT

public:
  // Works on a copy of `texts`.
  TGetDspTypeThread(const TTdTexts& texts, const DisplayPort& port, UiServices& ui,
                    TickSource& ticks);

protected:
  void Work() override;
};

} // namespace dz
