#include "mainwindow/display_commands.h"
#include "common/quoted_input.h"

#include "comm/trace_file.h"
#include "common/strings.h"
#include "dialogs/check_connection_dlg.h"
#include "dialogs/clock_dialog.h"
#include "dialogs/detect_display_dlg.h"
#include "dialogs/many_displays_dlg.h"
#include "dialogs/up_download_dlg.h"
#include "document/text_document.h"
#include "language/national_strings.h"
#include "mainwindow/command_window.h"
#include "mainwindow/differences_dialog.h"
#include "mainwindow/disk_changes.h"
#include "mainwindow/text_edit_box.h"
#include "mainwindow/text_list_grid.h"
#include "mainwindow/text_list_model.h"
#include "mainwindow/text_page.h"
#include "mainwindow/window_questions.h"
#include "platform/file_sha256.h"
#include "platform/ui_services.h"
#include "texts/display_backup.h"
#include "texts/display_characters.h"
#include "texts/product_catalog.h"
#include "texts/td_texts.h"
#include "texts/texts_not_carried.h"

#include <QAction>
#include <QComboBox>
#include <QMainWindow>
#include <QMenu>
#include <QTextBlock>
#include <QTextCursor>

#include <chrono>
#include <filesystem>

namespace dz {

DisplayCommands::DisplayCommands(DisplayCommandsPlace place)
    : QObject(&place.window.Window()), m_place(place) {
  CreateActions();
}

void DisplayCommands::CreateActions() {
  CommandWindow& window = m_place.window;
  const auto add = [this, &window](const ActionSpec& wanted, MenuPlace place,
                                   void (DisplayCommands::*run)()) {
    QAction* action = window.AddAction(wanted, place);
    connect(action, &QAction::triggered, this, [this, run] { (this->*run)(); });
    return action;
  };
  QAction* read = add({"FileReadFromTextdisplay", "&Read from Textdisplay", "display_read",
                       QKeySequence(Qt::CTRL | Qt::Key_R)},
                      MenuPlace::FileOpen, &DisplayCommands::ReadFromDisplay);
  QAction* write = add({"FileSaveToTextdisplay", "Save &to Textdisplay", "display_write",
                        QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_S)},
                       MenuPlace::FileSave, &DisplayCommands::WriteToDisplay);
  QAction* compare = add({"FileCompareWithTextdisplay", "&Compare with Textdisplay",
                          "display_compare", QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_C)},
                         MenuPlace::FileSave, &DisplayCommands::CompareWithDisplay);
  add({"FileSaveToManyTextdisplays", "Save to Se&veral Textdisplays..."}, MenuPlace::FileSave,
      &DisplayCommands::WriteToManyDisplays);
  add({"FileCompareWithManyTextdisplays", "Compare with Several Te&xtdisplays..."},
      MenuPlace::FileSave, &DisplayCommands::CompareWithManyDisplays);
  // The display commands share Ctrl+Alt with Save to Textdisplay; Ctrl+Alt+D and Ctrl+Alt+T
  // belong to many desktops (show the desktop, open a terminal), so Detect is I (identify)
  // and the clock K.
  QAction* detect = add({"actDetectDisplayType", "&Detect Display", "display_detect",
                         QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_I)},
                        MenuPlace::FileSave, &DisplayCommands::DetectDisplayType);
  // The clock's command in the File menu, with a shortcut; a model without a clock is said
  // by the command itself, so the item and its shortcut never do nothing in silence.
  m_setClock = add({"DisplaySetClock1", "Set Realtime &Clock...", nullptr,
                    QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_K)},
                   MenuPlace::FileSave, &DisplayCommands::ShowClock);
  add({"HelpCheckConnection1", "Check &Connection..."}, MenuPlace::Help,
      &DisplayCommands::CheckConnection);
  window.AddToolButton(read, ToolPlace::Display, "ButtonReadFromTextDisplay");
  window.AddToolButton(write, ToolPlace::Display, "ButtonSaveToTextDisplay");
  window.AddToolButton(compare, ToolPlace::Display, "ButtonCompareWithTextDisplay");
  window.AddToolButton(detect, ToolPlace::Model, "ButtonDetectDisplayType");
}

bool DisplayCommands::HasClock() const {
  return ProductRecord(m_place.document.Texts().ProductIndex).HasClock;
}

void DisplayCommands::SetDialogs(TUpDownloadDlg* upDownload, TClockDialog* clock,
                                 TDlgDetectDisplayType* detect) {
  m_upDownloadDlg.Set(upDownload);
  m_clockDialog.Set(clock);
  m_detectDialog.Set(detect);
}

void DisplayCommands::SetDialogs(DialogMakers makers) {
  m_upDownloadDlg.SetMaker(std::move(makers.upDownload));
  m_clockDialog.SetMaker(std::move(makers.clock));
  m_detectDialog.SetMaker(std::move(makers.detect));
}

void DisplayCommands::SetManyDisplaysTicks(ManyDisplaysDlg::TicksForPort ticks, LineFactory lines) {
  m_manyDisplaysTicks = std::move(ticks);
  m_manyDisplaysLines = std::move(lines);
}

std::optional<DisplayPort> DisplayCommands::PortFor(const QObject* dialog) {
  if (dialog == nullptr) {
    return std::nullopt;
  }
  return m_place.window.ChosenPort();
}

// Texts holding characters the display cannot show as text would show other characters or
// digits there: the user hears which, and goes on only when they say so.
bool DisplayCommands::GoesOnDespiteUndisplayable() {
  const TTdTexts& texts = m_place.document.Texts();
  const std::vector<UndisplayableInText> found = UndisplayableTexts(texts);
  if (found.empty()) {
    return true;
  }
  const NationalStringList& catalog = m_place.catalog;
  const std::string question = catalog.LookupFormat(
      "sUndisplayableAsk", {TextNumberList(TextNumbersOf(found)),
                            UndisplayablePlace(found.front().text, found.front().at, catalog)});
  return questions::kUndisplayable.Ask(m_place.ui, question, MessageIcon::Warning) ==
         DialogButton::Yes;
}

// Texts the reader changed as it read their file are not the file's: a display given them,
// or compared with them, would not be the file's either. The user hears so first; No, the
// default, loses nothing.
bool DisplayCommands::GoesOnDespiteReaderChanges(bool write) {
  const TextDocument& document = m_place.document;
  if (document.ReaderChanges().Empty()) {
    return true;
  }
  const std::string name = std::filesystem::path(document.FileName()).filename().string();
  const WindowQuestion& asked =
      write ? questions::kReaderChangedWrite : questions::kReaderChangedCompare;
  const std::string question = m_place.catalog.LookupMessage(asked.key, {QuotedPath(name)});
  return asked.Ask(m_place.ui, question, MessageIcon::Warning) == DialogButton::Yes;
}

DisplayCommands::Place DisplayCommands::UserPlace() const {
  const TextPage& page = m_place.textPage;
  return Place{page.CurrentTextIndex(), page.BoxEditing(), page.Memo1().CaretLine(),
               page.Memo1().CaretColumn()};
}

// A model taken over shows the texts anew from the first one; the user stays where they
// were all the same, in the list or in the box at the same place.
void DisplayCommands::ReturnTo(const Place& place) {
  TextPage& page = m_place.textPage;
  if (page.CurrentTextIndex() != place.textIndex) {
    page.BrowseGridSelectCell(TextListModel::kTextColumn, place.textIndex + 1);
  }
  if (!place.boxEditing) {
    return;
  }
  TextEditBox& box = page.Memo1();
  box.setFocus(Qt::OtherFocusReason);
  const QTextBlock block = box.document()->findBlockByNumber(place.caretLine);
  if (block.isValid()) {
    QTextCursor cursor = box.textCursor();
    cursor.setPosition(block.position() + std::min(place.caretColumn, block.length() - 1));
    box.setTextCursor(cursor);
  }
}

void DisplayCommands::ReadFromDisplay() {
  TUpDownloadDlg* dialog = Traced(m_upDownloadDlg.Get());
  const std::optional<DisplayPort> port = PortFor(dialog);
  if (!port) {
    return;
  }
  // The read may replace the texts: unsaved ones are offered for saving first.
  if (!m_place.window.MayReplaceTexts()) {
    return;
  }
  // Only a complete read replaces the texts, as one step of a fresh history whose undo
  // brings back what the user had. A read that failed or was stopped leaves the texts,
  // their history and their unsaved state as they were; the dialog's log says how far it
  // got.
  const auto read = m_place.document.Aside();
  dialog->AskReason(!m_place.recordFile.empty());
  if (dialog->ReadFromDisplay(*read, *port)) {
    m_place.document.TakeRead(*read);
  } // otherwise the user stays on the text they were on
  m_place.textPage.BrowseGrid()->setFocus();
  RecordLastRun(*dialog, {}); // what was read went into the window, into no file
}

std::optional<DisplayPort> DisplayCommands::PortForSending(const QObject* dialog, bool write) {
  std::optional<DisplayPort> port = PortFor(dialog);
  if (!port) {
    return std::nullopt;
  }
  // What the box still holds is part of what is written or compared.
  m_place.window.StoredTexts();
  if (!GoesOnDespiteReaderChanges(write) || !GoesOnDespiteUndisplayable()) {
    return std::nullopt;
  }
  return port;
}

void DisplayCommands::WriteToDisplay() {
  TUpDownloadDlg* dialog = Traced(m_upDownloadDlg.Get());
  const std::optional<DisplayPort> port = PortForSending(dialog, true);
  if (!port) {
    return;
  }
  if (!KeepComparedBackup(*port)) {
    return;
  }
  const Place place = UserPlace();
  const Source source = TextsSource(); // before the display's model may change the texts
  // A write to a compatible display of another model hands its model to the collection:
  // the job writes from a copy, which the window then takes as one step.
  const auto written = m_place.document.Aside();
  dialog->AskReason(!m_place.recordFile.empty());
  dialog->WriteToDisplay(*written, *port);
  ForgetComparison(); // the display holds something else now
  m_place.document.TakeModel(*written);
  ReturnTo(place);
  RecordLastRun(*dialog, source);
}

void DisplayCommands::CompareWithDisplay() {
  TUpDownloadDlg* dialog = Traced(m_upDownloadDlg.Get());
  const std::optional<DisplayPort> port = PortForSending(dialog, false);
  if (!port) {
    return;
  }
  const Place place = UserPlace();
  // The job reads the display into a collection of its own, in the model the display
  // reports, and compares; the window's texts stay as they are.
  const TTdTexts& texts = m_place.document.Texts();
  dialog->AskReason(!m_place.recordFile.empty());
  const std::optional<DisplayComparison> compared = dialog->CompareWithDisplay(texts, *port);
  ReturnTo(place);
  RecordLastRun(*dialog, TextsSource());
  if (!compared) {
    return; // the dialog's log and message box have said why
  }
  ShowComparison(*port, compared->display, compared->differences);
}

void DisplayCommands::ShowComparison(const DisplayPort& port, const TextsContent& shown,
                                     std::span<const TextDifference> differences) {
  m_compared = Comparison{port, shown};
  TTdTexts display{m_place.ui, m_place.catalog};
  display.SetContent(shown);
  if (m_differencesDlg == nullptr) {
    m_differencesDlg = new DifferencesDialog(m_place.catalog, &m_place.window.Window());
    connect(m_differencesDlg, &DifferencesDialog::TextChosen, this,
            [this](int index) { m_place.window.SelectText(index); });
    connect(m_differencesDlg, &DifferencesDialog::WriteRequested, this,
            &DisplayCommands::WriteTheseDifferences);
  }
  m_differencesDlg->SetWritable(m_upDownloadDlg.Get() != nullptr);
  m_differencesDlg->ShowDifferences(m_place.document.Texts(), display, differences);
}

// A comparison of this display just made says what it holds: that is kept before a whole
// write replaces it, when a backup folder is set. A backup that cannot be kept stops the
// write, since the user asked for one.
bool DisplayCommands::KeepComparedBackup(const DisplayPort& port) {
  const std::string& folder = m_place.backupFolder;
  if (folder.empty() || !m_compared || m_compared->port.target != port.target) {
    return true;
  }
  const BackupOutcome kept =
      SaveDisplayBackup(m_compared->display, folder, port.name, std::chrono::system_clock::now(),
                        m_place.ui, m_place.catalog);
  if (kept.file.empty()) {
    m_place.ui.ShowInfo(m_place.catalog.LookupFormat("sBackupNotKept", {kept.failure}));
    return false;
  }
  m_place.window.ShowStatus(
      QString::fromStdString(m_place.catalog.LookupFormat("sBackupKept", {QuotedPath(kept.file)})));
  return true;
}

void DisplayCommands::ForgetComparison() {
  m_compared.reset();
  if (m_differencesDlg != nullptr) {
    m_differencesDlg->SetWritable(false);
  }
}

void DisplayCommands::WriteTheseDifferences() {
  TUpDownloadDlg* dialog = m_upDownloadDlg.Get();
  if (dialog == nullptr || !m_compared) {
    return;
  }
  // What the box still holds is part of what is written, as for a whole write.
  m_place.window.StoredTexts();
  if (!GoesOnDespiteUndisplayable()) {
    return;
  }
  const Place place = UserPlace();
  const Source source = TextsSource();
  const Comparison compared = *m_compared; // the port and display the list is of
  const std::optional<DisplayComparison> after = dialog->WriteDifferences(
      m_place.document.Texts(), compared.display, compared.port, m_place.backupFolder);
  ReturnTo(place);
  RecordLastRun(*dialog, source);
  if (after) {
    ShowComparison(compared.port, after->display, after->differences);
  }
}

template <typename Dialog> Dialog* DisplayCommands::Traced(Dialog* dialog) const {
  if (dialog != nullptr) {
    dialog->SetTraceFile(m_place.traceFile);
  }
  return dialog;
}

void DisplayCommands::ShowClock() {
  // The model is known here: one without a clock is told so before any port is opened.
  if (!HasClock()) {
    const std::string model{ProductRecord(m_place.document.Texts().ProductIndex).Name};
    m_place.ui.ShowInfo(m_place.catalog.LookupFormat("sModelHasNoClock", {model}));
    return;
  }
  TClockDialog* dialog = m_clockDialog.Get();
  const std::optional<DisplayPort> port = PortFor(dialog);
  if (!port) {
    return;
  }
  const Place place = UserPlace();
  // Every exchange of the window adds to one trace: none starts the file afresh.
  const std::shared_ptr<TraceFile> trace = SharedTrace();
  dialog->ShowClock(*m_place.document.Aside(), *port, trace); // the texts stay
  SayTraceProblem(trace.get());
  ReturnTo(place);
}

void DisplayCommands::CheckConnection() {
  if (m_checkDlg == nullptr) {
    m_checkDlg = new TCheckConnectionDlg(m_place.catalog, &m_place.window.Window());
  }
  if (const std::optional<DisplayPort> port = PortFor(m_checkDlg)) {
    m_checkDlg->Check(*port);
  }
}

void DisplayCommands::DetectDisplayType() {
  TDlgDetectDisplayType* dialog = Traced(m_detectDialog.Get());
  const std::optional<DisplayPort> port = PortFor(dialog);
  if (!port) {
    return;
  }
  // The adaptation reloads the box: an edit still open in it is stored first.
  m_place.window.StoredTexts();
  const Place place = UserPlace();
  // The job works on a copy; the texts take the display's model, as one step of the
  // history, unsaved until saved, as a change in the product selector.
  const auto detected = m_place.document.Aside();
  const std::uint8_t before = detected->ProductIndex;
  dialog->DetectDisplayType(*detected, *port);
  const bool found = detected->ProductIndex != before || dialog->Identified();
  m_place.document.TakeModel(*detected);
  ReturnTo(place);
  if (found) {
    SayWhatWasDetected(detected->ProductIndex);
  }
}

// The selector offers a few of the models; one it cannot show reads as another entry,
// which nobody should take for a wrong detection.
void DisplayCommands::SayWhatWasDetected(int reported) {
  const NationalStringList& catalog = m_place.catalog;
  const std::string shownAs = ModelShownAsLine(catalog, reported);
  std::string status = DetectedModelLine(catalog, reported, m_place.document.Texts().ProductIndex);
  if (!shownAs.empty()) {
    status += ' ' + shownAs;
  }
  m_place.productSelector.setToolTip(QString::fromStdString(shownAs));
  m_place.window.ShowStatus(QString::fromStdString(status));
}

// The dialog reads the texts once per start, into each port's own copy: the window's
// texts, their history and their unsaved state stay as they are.
void DisplayCommands::RunManyDisplays(bool write) {
  m_place.window.StoredTexts(); // what the box still holds is part of what is run
  if (!GoesOnDespiteReaderChanges(write) || !GoesOnDespiteUndisplayable()) {
    return;
  }
  const Place place = UserPlace();
  // A text the user chose in a list of differences is where they go on, not where they were.
  bool textChosen = false;
  ManyDisplaysDlg dialog{m_place.catalog, &m_place.window.Window(), m_manyDisplaysTicks,
                         m_manyDisplaysLines};
  // The ports share one trace, each line named by its port.
  const std::shared_ptr<TraceFile> trace = SharedTrace();
  dialog.SetTrace(trace);
  // A record that could not be added is told once, when the window has closed: a box per
  // port would stand between the user and the ports still running.
  const Source source = TextsSource();
  std::optional<std::string> notRecorded;
  if (!m_place.recordFile.empty()) {
    dialog.SetRecorder([&](const TransferRecord& record) {
      if (std::optional<std::string> why = Record(record, source); why && !notRecorded) {
        notRecorded = std::move(why);
      }
    });
  }
  // One list of differences serves every row; it belongs to the dialog, the window the
  // user can reach while the dialog is open, and goes with it.
  DifferencesDialog* differences = nullptr;
  std::optional<Comparison> rowCompared; // the row the list shows, for its write
  const auto show = [&](const TextsContent& shown, std::span<const TextDifference> found) {
    TTdTexts displayTexts{m_place.ui, m_place.catalog};
    displayTexts.SetContent(shown);
    differences->SetWritable(m_upDownloadDlg.Get() != nullptr);
    differences->ShowDifferences(m_place.document.Texts(), displayTexts, found,
                                 rowCompared->port.name);
  };
  dialog.SetDifferencesOpener([&](QWidget& owner, const TextsContent& /*file*/,
                                  const ComparedDisplay& compared, const DisplayPort& port) {
    if (differences == nullptr) {
      differences = new DifferencesDialog(m_place.catalog, &owner);
      connect(differences, &DifferencesDialog::TextChosen, &owner, [this, &textChosen](int index) {
        textChosen = true;
        m_place.window.SelectText(index);
      });
      // The row's display gets only what differs, as from the one-display list.
      connect(differences, &DifferencesDialog::WriteRequested, &owner, [&, this] {
        TUpDownloadDlg* writer = m_upDownloadDlg.Get();
        if (writer == nullptr || !rowCompared) {
          return;
        }
        const std::optional<DisplayComparison> after =
            writer->WriteDifferences(m_place.document.Texts(), rowCompared->display,
                                     rowCompared->port, m_place.backupFolder);
        RecordLastRun(*writer, source);
        if (after) {
          rowCompared->display = after->display;
          show(after->display, after->differences);
          dialog.ShowRecompared(ComparedDisplay{after->display, after->differences});
        }
      });
    }
    rowCompared = Comparison{port, compared.display};
    show(compared.display, compared.differences);
  });
  dialog.Run(write ? ManyDisplaysJob::Write : ManyDisplaysJob::Compare,
             m_place.document.Texts().Content(), m_place.window.ListedPorts());
  if (!textChosen) {
    ReturnTo(place);
  }
  if (notRecorded) {
    SayNotRecorded(*notRecorded);
  }
  SayTraceProblem(trace.get());
}

std::shared_ptr<TraceFile> DisplayCommands::SharedTrace() const {
  return m_place.traceFile.empty() ? nullptr : std::make_shared<TraceFile>(m_place.traceFile);
}

// Told once the window has closed, as a record that could not be added: the transfers went
// on without the trace.
void DisplayCommands::SayTraceProblem(const TraceFile* trace) {
  if (trace != nullptr) {
    if (const std::string problem = trace->Problem(); !problem.empty()) {
      m_place.ui.ShowInfo(problem);
    }
  }
}

DisplayCommands::Source DisplayCommands::TextsSource() const {
  Source source{m_place.document.FileName(), std::nullopt};
  // Texts the reader changed are not the file's bytes, whatever the disk holds.
  if (!source.file.empty() && !m_place.window.TextsUnsaved() && m_place.diskChanges.FileAsSeen() &&
      m_place.document.ReaderChanges().Empty()) {
    source.sha256 = FileSha256(source.file);
  }
  return source;
}

std::optional<std::string> DisplayCommands::Record(TransferRecord record,
                                                   const Source& source) const {
  const std::string& file = m_place.recordFile;
  if (file.empty()) {
    return std::nullopt;
  }
  record.file = source.file;
  record.sha256 = source.sha256;
  std::string why = AppendTransferRecord(file, record);
  if (why.empty()) {
    return std::nullopt;
  }
  return why;
}

void DisplayCommands::RecordLastRun(const TUpDownloadDlg& dialog, const Source& source) {
  if (!dialog.LastRecord()) {
    return; // the window was taken down under the run: the program is ending
  }
  if (const std::optional<std::string> why = Record(*dialog.LastRecord(), source)) {
    SayNotRecorded(*why);
  }
}

void DisplayCommands::SayNotRecorded(const std::string& why) {
  const DialogButton ok[] = {DialogButton::Ok};
  m_place.ui.Ask(ExpandLineBreaks(m_place.catalog.LookupFormat("sTransferRecordFailed", {why})), ok,
                 MessageIcon::Warning, DialogButton::Ok);
}

void DisplayCommands::WriteToManyDisplays() {
  RunManyDisplays(true);
}

void DisplayCommands::CompareWithManyDisplays() {
  RunManyDisplays(false);
}

} // namespace dz
