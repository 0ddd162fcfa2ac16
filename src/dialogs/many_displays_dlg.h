#pragma once

// The modal window that writes the window's texts to several displays at once, or compares
// them with several displays. It lists the ports, local and network, as a table whose
// rows the user checks; each row shows the model that answered, the progress and the
// result. Start runs every checked port on a job runner of its own, all at the same time;
// Stop stops them all; Copy puts the table on the clipboard as a spreadsheet takes it. The
// window's texts are only read, once per Start: each port's job gets a copy. A compared row
// opens, on a double click or Enter, the list of what differs on that display; the list
// belongs to the main window's layer, so the window asks for it through a callback.
//
// While ports run, Escape and the close box only stop them; the window closes once every
// port has ended.

#include "comm/port_names.h"
#include "comm/transfer_record.h"
#include "dialogs/many_displays_port.h"
#include "texts/td_abstract_texts.h"

#include <QDialog>

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace dz {

class NationalStringList;
class TickSource;

class ManyDisplaysDlg : public QDialog {
  Q_OBJECT

public:
  // The clock that times the replies on the port of row `row`.
  using TicksForPort = std::function<TickSource&(std::size_t row)>;
  // Shows what differs between the texts compared (`file`) and what the display on `port`
  // held; a window it opens may belong to `owner`, which is the one the user can reach
  // while this one runs.
  using DifferencesOpener =
      std::function<void(QWidget& owner, const TextsContent& file, const ComparedDisplay& compared,
                         const DisplayPort& port)>;

  // `catalog` words the window and must outlive it; without `ticks`, every port runs on the
  // system clock. Every port opens its line through `lines`.
  ManyDisplaysDlg(const NationalStringList& catalog, QWidget* parent = nullptr,
                  TicksForPort ticks = {}, LineFactory lines = OpenSystemLine);
  ~ManyDisplaysDlg() override;

  void SetDifferencesOpener(DifferencesOpener opener) { m_openDifferences = std::move(opener); }
  // Takes the record of each port's run as it ends (without the file), and of a port
  // refused before its run.
  using Recorder = std::function<void(const TransferRecord& record)>;
  void SetRecorder(Recorder recorder) { m_record = std::move(recorder); }
  // Where every start keeps the protocol trace of all its ports; none for nowhere.
  void SetTrace(std::shared_ptr<TraceFile> trace) { m_trace = std::move(trace); }

  // Lists `ports`, all checked, and returns when the user has closed the window.
  void Run(ManyDisplaysJob job, const TextsContent& texts, std::vector<ComPortEntry> ports);

  // The display of the row whose differences were opened last was compared again (after a
  // write of its differences): its row and its list show what was found now.
  void ShowRecompared(ComparedDisplay compared);

  bool Running() const { return m_runningCount > 0; }
  // A header line with the column names, then one line per port: its name, the model that
  // answered and its result, separated by tabs.
  QString ResultsText() const;

protected:
  void reject() override;

private:
  void FillTable();
  void StartClick();
  void StopClick();
  void CopyClick();
  void OpenRow(int row);
  void FitModelColumn();
  void ShowModel(int row, const QString& model);
  void ShowProgress(int row, int index, int count);
  void ShowEnded(int row, int result, const QString& why);
  void ShowState();
  QString ResultText(PortResult result, const QString& why) const;

  const NationalStringList& m_catalog;
  TicksForPort m_ticks;
  LineFactory m_lines;
  ManyDisplaysJob m_job = ManyDisplaysJob::Write;
  TextsContent m_texts;
  std::vector<ComPortEntry> m_ports;
  std::vector<std::unique_ptr<ManyDisplaysPort>> m_workers;
  std::vector<ManyDisplaysPort*> m_workerOfRow; // null for a row that did not run
  int m_openedRow = -1;                         // the row whose differences were opened last
  DifferencesOpener m_openDifferences;
  Recorder m_record;
  std::shared_ptr<TraceFile> m_trace;
  int m_runningCount = 0;
  bool m_closeWhenStopped = false; // asked to close while ports ran
  QTableWidget* m_table;
  QPushButton* m_start;
  QPushButton* m_stop;
  QPushButton* m_copy;
  QPushButton* m_close;
  QLabel* m_reasonLabel;
  QLineEdit* m_reason; // why the runs are made, for their records; shown with a recorder
};

} // namespace dz
