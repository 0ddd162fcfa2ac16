#pragma once

// The window behind Help > Check Connection: every check of the chosen port (see
// comm/connection_check.h), each line shown as it is made, ok, warning or failed and what
// to do. The checks run off the window thread, so a silent display or a slow server never
// freezes the window; closing it cuts the remaining waits short.

#include "comm/display_port.h"
#include "comm/line_factory.h"
#include "platform/tick_source.h"

#include <QDialog>

#include <atomic>
#include <thread>

class QPlainTextEdit;
class QPushButton;

namespace dz {

class NationalStringList;

class TCheckConnectionDlg : public QDialog {
  Q_OBJECT

public:
  // `catalog` words the window and must outlive it; `ticks` times the display's replies.
  TCheckConnectionDlg(const NationalStringList& catalog, QWidget* parent = nullptr,
                      TickSource& ticks = SystemTicks(), LineFactory lines = OpenSystemLine);
  ~TCheckConnectionDlg() override;
  TCheckConnectionDlg(const TCheckConnectionDlg&) = delete;
  TCheckConnectionDlg& operator=(const TCheckConnectionDlg&) = delete;

  // Checks `port` and returns when the user has closed the window.
  void Check(const DisplayPort& port);

private:
  void AddLine(const QString& text);
  void Finished();
  void EndChecks();

  const NationalStringList& m_catalog;
  TickSource& m_ticks;
  LineFactory m_lines;
  QPlainTextEdit* m_view;
  QPushButton* m_close;
  std::atomic<bool> m_stop{false};
  int m_run = 0; // lines queued by an earlier run are not shown in a later one
  std::jthread m_worker;
};

} // namespace dz
