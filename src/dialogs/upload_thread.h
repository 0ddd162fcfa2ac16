#pragma once

// The worker of the read/write dialog: opens the link, reads or writes the whole
// collection, closes the link. Its protocol object hands every notification to the
// dialog on the window thread and waits for it.

#include "comm/td_protocol.h"

#include <QThread>

#include <memory>

namespace dz {

class TickSource;
class TTdTexts;
class TUpDownloadDlg;
class TVek7x;
class UiServices;

class TUploadThread : public QThread {
  Q_OBJECT

public:
  // `ui` must hand its requests to the window thread (GuiThreadUi).
  TUploadThread(TUpDownloadDlg& dialog, bool upload, TTdTexts& texts, int portIndex,
                std::string_view device, UiServices& ui, TickSource& ticks);
  ~TUploadThread() override;

  // How the run ended; read it only once the worker has ended.
  TransferOutcome Outcome() const { return m_outcome; }

protected:
  void run() override;

private:
  std::unique_ptr<TVek7x> m_protocol;
  bool m_upload;
  TransferOutcome m_outcome = TransferOutcome::Failed;
};

} // namespace dz
