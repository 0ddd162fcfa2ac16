#pragma once

// The worker of the detection dialog: opens the link, identifies the display, closes the
// link. Its protocol object hands every line to the dialog on the window thread.

#include "dialogs/dialog_worker.h"

#include <string_view>

namespace dz {

class TickSource;
class TTdTexts;
class TDlgDetectDisplayType;
class UiServices;

class TGetDspTypeThread : public DialogWorker {
  Q_OBJECT

public:
  TGetDspTypeThread(TDlgDetectDisplayType& dialog, TTdTexts& texts, int portIndex,
                    std::string_view device, UiServices& ui, TickSource& ticks);

protected:
  void Work() override;
};

} // namespace dz
