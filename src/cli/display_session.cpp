/*
 * Carries out the display jobs of the command line on one port: write, read, verify, detect and
 * clock. Each job function loads or prepares a text set, builds a session for the port, has it run
 * one kind of job and turns the outcome into an exit code. What happened is gathered in the
 * context's result when there is one, while failures are told on the error stream as they occur. A
 * result is filled in layers: the session's run puts in identity, model and first error, then the
 * job function adds the file, the differences, the clock and the final model.
 */
#include "cli/display_session.h"
#include "common/quoted_input.h"

#include "cli/clock_text.h"
#include "cli/port_result.h"
#include "cli/text_commands.h"
#include "comm/trace_file.h"
#include "language/national_strings.h"
#include "texts/difference_text.h"
#include "texts/display_backup.h"
#include "texts/product_catalog.h"
#include "texts/td_texts.h"
#include "texts/texts_file_format.h"

#include <array>
#include <chrono>
#include <ctime>
#include <ostream>

namespace dz::cli {

namespace {

// What the run's result shows of a transfer of `texts` with `fileName`.
void NoteTransfer(const CliContext& context, const TTdTexts& texts,
                  const std::filesystem::path& fileName, TransferOutcome outcome) {
  // A context without a result is allowed, so each helper that fills one checks for null first.
  if (context.result == nullptr) {
    return;
  }
  context.result->file = fileName.string();
  context.result->stopped = outcome == TransferOutcome::Stopped;
  // Model and text count are taken from `texts` only after a complete transfer; a partial one
  // leaves whatever model the session's run noted from the display.
  if (outcome == TransferOutcome::Done) {
    context.result->model = ProductRecord(texts.ProductIndex).Name;
    context.result->texts = TextsHoldingSomething(texts.Content());
  }
}

// The exit code of a transfer; a stop or failure says what did not happen.
int TransferExit(const CliContext& context, TransferOutcome outcome, std::string_view undone) {
  if (outcome == TransferOutcome::Done) {
    return kExitSuccess;
  }
  // A stop reads "dizazuz-cli: stopped; the display did not get everything from ...", a failure
  // the same line without "stopped; ". Both give the same exit code, so only the words and the
  // result's `stopped` field tell them apart.
  context.err << "dizazuz-cli: " << (outcome == TransferOutcome::Stopped ? "stopped; " : "")
              << undone << '\n';
  return kExitFailure;
}

// This computer's local time as the display's clock takes it: Monday is day 1.
ClockTime LocalNow() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
#ifdef _WIN32
  // The two functions take their arguments in opposite order: destination first here, source first
  // in localtime_r.
  localtime_s(&local, &now);
#else
  localtime_r(&now, &local);
#endif
  // The C library counts years from 1900, months from 0 and weekdays from Sunday as 0. So tm_year
  // 125, tm_mon 0 and tm_wday 0 become year 2025, month 1 and day 7, while Monday to Saturday keep
  // their 1 to 6.
  return ClockTime{.year = local.tm_year + 1900,
                   .month = local.tm_mon + 1,
                   .day = local.tm_mday,
                   .hour = local.tm_hour,
                   .minute = local.tm_min,
                   .second = local.tm_sec,
                   .dayOfWeek = local.tm_wday == 0 ? 7 : local.tm_wday};
}

// The file loaded: what was said of it are notes, so a failure on the line is named by
// its own words, not by the first note.
void LoadNotesSaid(const CliContext& context) {
  if (context.notesSaidSoFar) {
    context.notesSaidSoFar();
  }
}

// Takes the line by value so callers can move it in. Nothing is printed here: the line waits in
// the result, and without a result it is dropped.
void AddResultLine(const CliContext& context, std::string line) {
  if (context.result != nullptr) {
    context.result->lines.push_back(std::move(line));
  }
}

void AddDifference(const CliContext& context, const TextDifference& difference, std::string line) {
  if (context.result == nullptr) {
    return;
  }
  // `line` is copied into the description here and moved into the result's lines below. The order
  // matters, since after the move the string no longer holds its text.
  context.result->differences.push_back(
      DifferenceItem{.kind = std::string{DifferenceKindName(difference.subject)},
                     .text = difference.textIndex,
                     .detail = difference.detail,
                     .description = line});
  context.result->lines.push_back(std::move(line));
}

// Both parameters have the same type, so swapped arguments would compile and name the models the
// wrong way round: the display's model comes first, the expected one second.
std::string OtherModelLine(std::uint8_t attached, std::uint8_t expected) {
  return "the display is a " + std::string{ProductRecord(attached).Name} + ", the plant expects " +
         std::string{ProductRecord(expected).Name};
}

// Records a difference of the whole display rather than of one text, hence kNoText and detail 0.
// The line is copied into the description before it is moved into the result's lines.
void AddModelDifference(const CliContext& context, std::uint8_t attached, std::uint8_t expected) {
  std::string line = OtherModelLine(attached, expected);
  if (context.result != nullptr) {
    context.result->differences.push_back(
        DifferenceItem{.kind = "model", .text = kNoText, .detail = 0, .description = line});
  }
  AddResultLine(context, std::move(line));
}

} // namespace

// The event handler keeps references to the context's streams, to m_progress and to the stop flag,
// so these must stay alive as long as the session does. With a progress sink the bar draws through
// it; otherwise environment.progressBar decides whether a bar is drawn.
DisplaySession::DisplaySession(const CliContext& context, const DisplayEnvironment& environment,
                               DisplayPort port)
    : m_context(context), m_environment(environment), m_port(std::move(port)),
      m_progress(environment.progressSink != nullptr
                     ? ProgressBar(context.out, *environment.progressSink)
                     : ProgressBar(context.out, environment.progressBar)),
      m_events(context.catalog,
               ConsoleOutput{context.out, context.err, m_progress, environment.stopRequested}),
      m_ui(context.ui) {
  // The port's name is taken from m_port because `port` was already moved from. An empty label
  // means the trace belongs to this port alone.
  if (environment.trace != nullptr) {
    m_trace.emplace(*environment.trace, environment.ticks,
                    environment.traceNamesPort ? m_port.name : std::string{});
  }
}

// `display` is given by the two jobs that compare, Verify and WriteChanged; the others leave it
// null. `time` matters when the clock is set, and `beforeWriting` is passed on to the job for it
// to ask before it writes.
JobResult DisplaySession::Run(JobKind kind, TTdTexts& texts, TTdTexts* display,
                              const ClockTime& time,
                              std::function<bool(const TextsContent&)> beforeWriting) {
  const JobPlace place{.port = m_port,
                       .ui = m_ui,
                       .catalog = m_context.catalog,
                       .ticks = m_environment.ticks,
                       .events = m_events,
                       .lines = m_environment.lines,
                       .clockAfterModel = true,
                       .trace = m_trace ? &*m_trace : nullptr,
                       .beforeWriting = std::move(beforeWriting)};
  JobResult result = RunDisplayJob(place, kind, texts, display, time);
  // The record names the model whenever the display named it, a failed run too, and the
  // job's first error in full, as the window's record does.
  if (m_context.result != nullptr) {
    if (const std::optional<std::uint8_t> model = m_events.Model()) {
      m_context.result->model = ProductRecord(*model).Name;
    }
    m_context.result->identity = result.identity;
    m_context.result->before = result.before;
    m_context.result->after = result.after;
    // An error reported through the protocol's events comes first; the first failure told to the
    // user interface is used only when the events hold none.
    m_context.result->jobError =
        m_events.FirstError().empty() ? m_ui.FirstFailure() : m_events.FirstError();
  }
  return result;
}

namespace {

// Keeps what the display held in the backup folder; false (and why on the error
// stream) when it could not be kept, so that nothing is written without it.
bool KeepBackup(const CliContext& context, const DisplayPort& port, const TextsContent& held,
                const std::filesystem::path& folder) {
  // An empty file name in the outcome is the sign of failure, and `failure` then holds the reason.
  const BackupOutcome kept = SaveDisplayBackup(
      held, folder, port.name, std::chrono::system_clock::now(), context.ui, context.catalog);
  if (kept.file.empty()) {
    context.err << "dizazuz-cli: nothing was written: " << kept.failure << '\n';
    return false;
  }
  context.out << "backup: " << QuotedPath(kept.file) << '\n';
  return true;
}

// A whole write with a backup reads the display first.
bool BackupBeforeWrite(const CliContext& context, const DisplayEnvironment& environment,
                       const DisplayPort& port, const TTdTexts& file,
                       const std::filesystem::path& folder) {
  // This session ends when the function returns, before RunWrite builds its own for the same port.
  // Both fill the same result, so identity, before, after and the job's error end up being those
  // of the write.
  TTdTexts held{context.ui, context.catalog};
  held.SetProduct(file.ProductIndex);
  DisplaySession session{context, environment, port};
  // A stopped read counts as incomplete too, so Ctrl-C during the backup also prevents the write.
  if (session.Run(JobKind::Read, held).outcome != TransferOutcome::Done) {
    context.err << "dizazuz-cli: nothing was written: the display was not read completely "
                   "for the backup\n";
    return false;
  }
  held.SetProduct(held.ProductIndex);
  return KeepBackup(context, port, held.Content(), folder);
}

// `display` must hold the texts the differences were found against, because the report lines are
// worded from both sides. Call it after NoteTransfer: it replaces the file's model in the result
// with the display's.
void NoteDifferences(const CliContext& context, const TTdTexts& file, const TTdTexts& display,
                     const JobResult& result);

// Reads the display whole, keeps a backup of it when asked, then writes what differs.
int RunWriteChanged(const CliContext& context, const DisplayEnvironment& environment,
                    const DisplayPort& port, const std::filesystem::path& fileName, TTdTexts& file,
                    const WriteOptions& options) {
  TTdTexts display{context.ui, context.catalog};
  DisplaySession session{context, environment, port};
  // The backup is kept between the read and the first write: the job asks for it.
  const auto beforeWriting = [&](const TextsContent& held) {
    // The model is checked before the backup, so a refusal for the wrong model leaves no backup
    // file behind. Without an expected model the display's own is accepted.
    if (options.expectedModel && *options.expectedModel != held.productIndex) {
      context.err << "dizazuz-cli: nothing was written: "
                  << OtherModelLine(held.productIndex, *options.expectedModel) << '\n';
      return false;
    }
    return options.backup.empty() || KeepBackup(context, port, held, options.backup);
  };
  // The callback captures by reference, which holds because everything it uses lives until Run
  // returns.
  const JobResult result = session.Run(JobKind::WriteChanged, file, &display, {}, beforeWriting);
  NoteTransfer(context, file, fileName, result.outcome);
  // This does not depend on the outcome: a write that failed or stopped after the read still
  // reports its differences and how many texts were written.
  if (result.held) {
    // The differences are told as they were before the write, not as the display now is.
    TTdTexts held{context.ui, context.catalog};
    held.SetContent(*result.held);
    NoteDifferences(context, file, held, result);
  }
  return TransferExit(context, result.outcome,
                      "the display did not get everything from " + QuotedPath(fileName));
}

void NoteDifferences(const CliContext& context, const TTdTexts& file, const TTdTexts& display,
                     const JobResult& result) {
  for (const TextDifference& difference : result.differences) {
    AddDifference(context, difference,
                  DifferenceReportLine(file, display, difference, context.catalog));
  }
  if (context.result != nullptr) {
    context.result->written = result.written.texts;
    context.result->model = ProductRecord(display.ProductIndex).Name;
  }
  AddResultLine(context,
                context.catalog.LookupFormat("sDifferencesWritten", {result.written.texts}));
}

} // namespace

int RunWrite(const CliContext& context, const DisplayEnvironment& environment,
             const DisplayPort& port, const LoadedTexts& file, const WriteOptions& options) {
  const std::filesystem::path& fileName = file.file;
  TTdTexts texts{context.ui, context.catalog};
  // The order of the two tests matters: RefusesFileAsRead looks at `texts`, which is filled only
  // once TakeLoadedTexts has succeeded. Both come before LoadNotesSaid, so the reason for a
  // refusal is not forgotten along with the notes.
  if (!TakeLoadedTexts(file, texts, context.ui) || RefusesFileAsRead(context, texts)) {
    return kExitFailure;
  }
  LoadNotesSaid(context);
  // This branch comes before the backup below because it makes its own from the read it needs
  // anyway; falling through would read the display twice.
  if (options.changedOnly) {
    return RunWriteChanged(context, environment, port, fileName, texts, options);
  }
  if (!options.backup.empty() &&
      !BackupBeforeWrite(context, environment, port, texts, options.backup)) {
    return kExitFailure;
  }
  DisplaySession session{context, environment, port};
  const TransferOutcome outcome = session.Run(JobKind::Write, texts).outcome;
  NoteTransfer(context, texts, fileName, outcome);
  return TransferExit(context, outcome,
                      "the display did not get everything from " + QuotedPath(fileName));
}

// The file is written only from a complete read, so a failed or stopped one never
// replaces what the file held.
int RunRead(const CliContext& context, const DisplayEnvironment& environment,
            const DisplayPort& port, const std::filesystem::path& fileName) {
  TTdTexts texts{context.ui, context.catalog};
  texts.SetProduct(texts.ProductIndex);
  DisplaySession session{context, environment, port};
  const TransferOutcome outcome = session.Run(JobKind::Read, texts).outcome;
  // Noted before the outcome is tested, so that a stopped read is marked as stopped in the result.
  NoteTransfer(context, texts, fileName, outcome);
  if (outcome != TransferOutcome::Done) {
    return TransferExit(context, outcome, QuotedPath(fileName) + " was not written");
  }
  texts.SetProduct(texts.ProductIndex);
  if (!SaveTextsFile(texts, fileName, context.ui, context.catalog)) {
    return kExitFailure;
  }
  // Added only after the save succeeded, so the result does not claim a file that was not written.
  AddResultLine(context, context.catalog.LookupFormat("sTextsSavedAs", {QuotedPath(fileName)}));
  return kExitSuccess;
}

// Gives kExitFailure when no comparison could be made and kExitDifferences when one was made and
// anything did not match: a text, the expected model, or lines the reader had to cut.
int RunVerify(const CliContext& context, const DisplayEnvironment& environment,
              const DisplayPort& port, const LoadedTexts& loaded,
              std::optional<std::uint8_t> expectedModel) {
  const std::filesystem::path& fileName = loaded.file;
  TTdTexts file{context.ui, context.catalog};
  if (!TakeLoadedTexts(loaded, file, context.ui)) {
    context.err << "dizazuz-cli: the comparison could not be made: " << QuotedPath(fileName)
                << " could not be read\n";
    return kExitFailure;
  }
  if (RefusesFileAsRead(context, file)) {
    return kExitFailure;
  }
  LoadNotesSaid(context);
  TTdTexts display{context.ui, context.catalog};
  DisplaySession session{context, environment, port};
  const JobResult result = session.Run(JobKind::Verify, file, &display);
  NoteTransfer(context, file, fileName, result.outcome);
  if (result.outcome != TransferOutcome::Done) {
    context.err << "dizazuz-cli: the comparison could not be made: "
                << (result.outcome == TransferOutcome::Stopped ? "stopped before " : "")
                << "the display was not read completely\n";
    return kExitFailure;
  }
  for (const TextDifference& difference : result.differences) {
    AddDifference(context, difference,
                  DifferenceReportLine(file, display, difference, context.catalog));
  }
  // NoteTransfer put the file's model here; the display's own replaces it, since that is what was
  // verified.
  if (context.result != nullptr) {
    context.result->model = ProductRecord(display.ProductIndex).Name;
  }
  bool otherModel = false;
  // Another model counts as a difference even when no text differs: with 3 expected and 5
  // attached, an otherwise equal display still ends in kExitDifferences.
  if (expectedModel && *expectedModel != display.ProductIndex) {
    otherModel = true;
    AddModelDifference(context, display.ProductIndex, *expectedModel);
  }
  // Lines compared only after the reader cut them say nothing of the file's lines.
  if (!file.ReaderChanges.cutTexts.empty()) {
    context.err << "dizazuz-cli: the file's lines wider than the model were compared cut; "
                   "the display does not hold them as the file has them\n";
    return kExitDifferences;
  }
  return result.differences.empty() && !otherModel ? kExitSuccess : kExitDifferences;
}

// The job leaves the model it found in texts.ProductIndex; the text set serves for nothing else
// here. On failure this function adds no message of its own.
int RunDetect(const CliContext& context, const DisplayEnvironment& environment,
              const DisplayPort& port) {
  TTdTexts texts{context.ui, context.catalog};
  DisplaySession session{context, environment, port};
  if (session.Run(JobKind::Detect, texts).outcome != TransferOutcome::Done) {
    return kExitFailure;
  }
  const std::string model{ProductRecord(texts.ProductIndex).Name};
  if (context.result != nullptr) {
    context.result->model = model;
  }
  AddResultLine(context, model);
  return kExitSuccess;
}

// Setting and reading share one path: `set` picks the job kind, the time passed in, the time shown
// and the wording. A reading passes an empty ClockTime and takes its value from the job's result.
int RunClock(const CliContext& context, const DisplayEnvironment& environment,
             const DisplayPort& port, bool set) {
  TTdTexts texts{context.ui, context.catalog};
  DisplaySession session{context, environment, port};
  const ClockTime time = set ? LocalNow() : ClockTime{};
  const JobResult result =
      session.Run(set ? JobKind::SetClock : JobKind::ReadClock, texts, nullptr, time);
  if (result.outcome == TransferOutcome::Done) {
    // The display keeps the year's last two digits, as a reading gives them.
    ClockTime kept = set ? time : result.time;
    // A set time of 2025 is kept as 25, while a year already below 100 stays as it is, so both
    // cases show the year alike.
    kept.year %= 100;
    if (context.result != nullptr) {
      context.result->clock = kept;
      context.result->clockSet = set;
    }
    const std::string shown = DisplayTimeText(kept, context.catalog);
    AddResultLine(context, set ? context.catalog.LookupFormat("sClockSetTo", {shown})
                               : context.catalog.Lookup("sCurrentTdTime") + ' ' + shown);
  }
  // The connection message is for a clock step that failed on a display not reported as lacking a
  // clock. Other failures add nothing here but still return kExitFailure.
  if (result.outcome != TransferOutcome::Done && result.clockFailed && !result.noClock) {
    context.err << context.catalog.Lookup(set ? "sConnectionError" : "sNoConnection") << '\n';
  }
  return result.outcome == TransferOutcome::Done ? kExitSuccess : kExitFailure;
}

} // namespace dz::cli
