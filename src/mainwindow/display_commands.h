#pragma once

// The main window's commands that talk to the display, each through its modal dialog, with
// their actions: read, write, compare, detection, the clock, and several displays at once. They
// work on the window's document and on the port chosen in its selector, named in the dialogs as the
// selector lists it, and keep the user's place in the texts wherever the texts stay.

#include "comm/display_port.h"
#include "comm/line_factory.h"
#include "comm/port_names.h"
#include "comm/transfer_record.h"
#include "dialogs/many_displays_dlg.h"
#include "mainwindow/window_on_demand.h"
#include "texts/text_differences.h"

#include <QObject>

#include <cstddef>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

class QAction;
class QComboBox;

namespace dz {

class CommandWindow;
class DifferencesDialog;
class DiskChanges;
class NationalStringList;
class TCheckConnectionDlg;
class TClockDialog;
class TDlgDetectDisplayType;
class TextDocument;
class TextPage;
class TickSource;
class TraceFile;
class TUpDownloadDlg;
class UiServices;

// What the commands need of the window. Everything must outlive the commands.
struct DisplayCommandsPlace {
  CommandWindow& window;
  TextDocument& document;
  TextPage& textPage;
  UiServices& ui;
  const NationalStringList& catalog;
  // The model selector, whose tooltip says how it shows a model detected.
  QComboBox& productSelector;
  // The transfer record's file, to which each read, write and comparison adds a line per
  // display; empty when no record is kept.
  const std::string& recordFile;
  // Whether the document's file on disk is, byte for byte, the one it last read or wrote.
  const DiskChanges& diskChanges;
  // The file each display command keeps its protocol trace in; empty for none.
  const std::string& traceFile;
  // The folder a write of differences keeps what the display held in; empty for none.
  const std::string& backupFolder;
};

class DisplayCommands : public QObject {
  Q_OBJECT

public:
  // Makes the display commands' actions on the window.
  explicit DisplayCommands(DisplayCommandsPlace place);

  // The dialogs, made after the window, or the makers that make each when its command
  // first needs it. A command whose dialog was never handed in does nothing.
  struct DialogMakers {
    WindowOnDemand<TUpDownloadDlg>::Maker upDownload;
    WindowOnDemand<TClockDialog>::Maker clock;
    WindowOnDemand<TDlgDetectDisplayType>::Maker detect;
  };
  void SetDialogs(TUpDownloadDlg* upDownload, TClockDialog* clock, TDlgDetectDisplayType* detect);
  void SetDialogs(DialogMakers makers);
  // The clock each port of the several-displays commands runs on, and where their lines
  // come from; the system's clock and lines unless set.
  void SetManyDisplaysTicks(ManyDisplaysDlg::TicksForPort ticks,
                            LineFactory lines = OpenSystemLine);

  void ReadFromDisplay();
  void WriteToDisplay();
  // Reads the display and lists where it differs from the texts, which stay as they are.
  void CompareWithDisplay();
  // Writes to the display last compared only what differed, after checking that it still
  // holds what the comparison read, then lists what differs now.
  void WriteTheseDifferences();
  void WriteToManyDisplays();
  void CompareWithManyDisplays();
  void ShowClock();
  // Help > Check Connection: every check of the chosen port, in a window of its own.
  void CheckConnection();
  // The check window, made after the window (tests hand in one on their own lines); made
  // on first use otherwise.
  void SetCheckConnectionDialog(TCheckConnectionDlg* dialog) { m_checkDlg = dialog; }
  void DetectDisplayType();

private:
  void CreateActions();
  // Whether the texts' model has a clock to set.
  [[nodiscard]] bool HasClock() const;
  // The port for a command that talks to the display through `dialog`: nothing when that
  // dialog was never handed in or no port can be used.
  std::optional<DisplayPort> PortFor(const QObject* dialog);
  // Whether the user goes on with texts the display cannot show as they are.
  bool GoesOnDespiteUndisplayable();
  bool GoesOnDespiteReaderChanges(bool write);
  // PortFor a write or a compare of the texts as the box holds them, once the user has
  // heard of characters the display cannot show; nothing when they go no further.
  std::optional<DisplayPort> PortForSending(const QObject* dialog, bool write);
  void RunManyDisplays(bool write);
  // Keeps the display compared last as a backup before a whole write to `port`, where
  // one is asked for; false when it could not be kept (the user was told).
  bool KeepComparedBackup(const DisplayPort& port);
  // The display compared last is not what it was: nothing more is written from that.
  void ForgetComparison();
  // Lists the differences from the display on `port` as `shown` holds it, and keeps it as
  // the display a write of the differences goes to.
  void ShowComparison(const DisplayPort& port, const TextsContent& shown,
                      std::span<const TextDifference> differences);
  // What a record says the texts came from: the document's file, and the SHA-256 of its
  // bytes only while the texts are those bytes, so that no record vouches for a file the
  // texts sent were not.
  struct Source {
    std::string file;
    std::optional<std::string> sha256;
  };
  [[nodiscard]] Source TextsSource() const;
  // Adds `record` of a run on the texts from `source` to the transfer record, when one is
  // kept; why it could not, else nothing.
  [[nodiscard]] std::optional<std::string> Record(TransferRecord record,
                                                  const Source& source) const;
  // Records the run `dialog` made last, telling the user when that failed.
  void RecordLastRun(const TUpDownloadDlg& dialog, const Source& source);
  void SayNotRecorded(const std::string& why);
  // `dialog`, set to keep the protocol trace the preferences name.
  template <typename Dialog> Dialog* Traced(Dialog* dialog) const;
  // A trace file the jobs of one window keep together; none when the preferences name none.
  [[nodiscard]] std::shared_ptr<TraceFile> SharedTrace() const;
  void SayTraceProblem(const TraceFile* trace);
  void SayWhatWasDetected(int reported);
  // The text and caret the user is on, and back to them.
  struct Place {
    int textIndex = 0;
    bool boxEditing = false;
    int caretLine = 0;
    int caretColumn = 0;
  };
  [[nodiscard]] Place UserPlace() const;
  void ReturnTo(const Place& place);

  DisplayCommandsPlace m_place;
  QAction* m_setClock = nullptr;
  WindowOnDemand<TUpDownloadDlg> m_upDownloadDlg;
  WindowOnDemand<TClockDialog> m_clockDialog;
  WindowOnDemand<TDlgDetectDisplayType> m_detectDialog;
  DifferencesDialog* m_differencesDlg = nullptr;
  TCheckConnectionDlg* m_checkDlg = nullptr;
  // The display the differences window lists: its port and what the comparison read.
  struct Comparison {
    DisplayPort port;
    TextsContent display;
  };
  std::optional<Comparison> m_compared;
  ManyDisplaysDlg::TicksForPort m_manyDisplaysTicks;
  LineFactory m_manyDisplaysLines = OpenSystemLine;
};

} // namespace dz
