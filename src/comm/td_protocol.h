#pragma once

// The abstract display protocol: the operations any protocol to a text display offers,
// and the two whole-collection procedures built on them, the same for every protocol.
// Download means computer to display, upload display to computer.
//
// Every per-item operation takes an in/out `failed` flag; the procedures stop once it is
// set, and an operation that fails has already told why through DoError. The
// notifications (DoInfo, DoProgress, DoCancelQuery, DoError and the model found) run on
// the calling thread and go to the one sink of events the protocol was made with.

#include "comm/clock_time.h"
#include "texts/text_differences.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace dz {

class NationalStringList;
class TTdTexts;
class UiServices;

// How a whole-collection run ended, for callers that must tell success from failure.
enum class TransferOutcome {
  Done,    // every step was taken and accepted
  Stopped, // the stop request ended it before all texts were moved; nothing failed
  Failed,  // a step failed or the display was refused; the reason has been reported
};

// Which way a whole collection goes: Download writes it to the display, Upload reads it
// from the display.
enum class TransferDirection { Download, Upload };

// The code DoError carries for an error that escaped a command (an unplugged adapter, a
// text the collection cannot put in display form) and was caught by RunOnLink.
inline constexpr int kErrorEscaped = 18;
// The codes of a write of differences that found the display changed since it was
// compared, and of one whose read-back did not show what was written.
inline constexpr int kErrorDisplayChanged = 19;
inline constexpr int kErrorNotConfirmed = 20;

// What a write of differences sent: text frames, and whether the setup and the switches went.
struct DifferencesWritten {
  int texts = 0;
  bool setup = false;
  bool switches = false;
  bool checked = false; // the display was found as compared
  bool operator==(const DifferencesWritten&) const = default;
};

// Where a protocol's notifications go, on the thread that runs it.
class ProtocolEvents {
public:
  ProtocolEvents() = default;
  virtual ~ProtocolEvents() = default;
  ProtocolEvents(const ProtocolEvents&) = delete;
  ProtocolEvents& operator=(const ProtocolEvents&) = delete;

  virtual void Info(std::string_view line) = 0;
  // A failure, or the clock's report that it was set (kClockSetReport); `code` as the
  // protocol numbers its reports.
  virtual void Error(std::string_view text, int code) = 0;
  virtual void Progress(int index, int count) = 0;
  // Asked between two texts: true ends the run as stopped.
  virtual bool StopRequested() = 0;
  // The model the display named, as soon as it is known.
  virtual void ModelFound(std::uint8_t /*productIndex*/) {}
  // An event of the line worth a protocol trace's line (a timeout, a retry).
  virtual void LineEvent(std::string_view /*what*/) {}
};

class TTdProtocol {
public:
  // `texts` is the collection that is written or read, `ui` shows the refusal of an
  // incompatible display and, without `events`, the error reports, and `catalog` words
  // every line and message; `events` takes every notification. All must outlive the
  // protocol.
  TTdProtocol(TTdTexts& texts, UiServices& ui, const NationalStringList& catalog,
              ProtocolEvents* events = nullptr);
  virtual ~TTdProtocol() = default;
  TTdProtocol(const TTdProtocol&) = delete;
  TTdProtocol& operator=(const TTdProtocol&) = delete;

  virtual bool OpenLink();
  virtual bool CloseLink();

  // Identifies the display, refuses an incompatible one, then writes the setup (with the
  // display's own values where the collection's setup did not come from a display), the
  // texts 0 to the model's highest number (asking DoCancelQuery before each) and the
  // text parameters. The collection keeps the attached model when it was compatible.
  virtual TransferOutcome DownloadTexts();
  // Identifies the display; once it answered, empties the collection (keeping the attached
  // model) and reads the setup, the text parameters and the texts (asking DoCancelQuery
  // after each), and marks the collection modified. A failed or stopped read logs how many
  // texts it read. When the identification fails the collection is left untouched.
  virtual TransferOutcome UploadTexts();
  // The collection holds the display as a comparison with `file` read it, and
  // `differences` are what that comparison found. Checks cheaply that the display is
  // still the one compared (its model, its setup and each text about to be written, read
  // again), then writes only the texts that differ, the setup if it differs and the
  // switches if any differs, and reads back what it wrote. A display that changed gets
  // nothing. `beforeWriting`, when set, runs once the check passed; false writes nothing.
  // The collection ends as the display holds it; `written` says what was sent.
  TransferOutcome WriteDifferences(const TTdTexts& file,
                                   std::span<const TextDifference> differences,
                                   DifferencesWritten& written,
                                   const std::function<bool()>& beforeWriting = {});

  virtual bool CheckLink();
  // CheckLink, then ReadProductType into the collection's ProductIndex.
  virtual bool IdentifyDisplay();
  virtual void WriteText(int textIndex, bool& failed);
  virtual void ReadText(int textIndex, bool& failed);
  virtual void WriteSetup(bool& failed);
  virtual void ReadSetup(bool& failed);
  virtual void WriteTextParameters(bool& failed);
  virtual void ReadTextParameters(bool& failed);
  virtual void SetClock(const ClockTime& time, bool& failed);
  virtual void ReadClock(ClockTime& time, bool& failed);
  virtual bool ReadProductType(std::uint8_t& productIndex);

  // Opens the link, runs `job` when it opened, and closes the link on every path (after a
  // failed open only when `closeUnopened`); LinkOpened says afterwards whether it opened. An
  // exception escaping the job or the link operations is reported through DoError with
  // kErrorEscaped and gives Failed: a run never ends in a crash.
  TransferOutcome RunOnLink(const std::function<TransferOutcome()>& job, bool closeUnopened = true);

  // Whether the last identification or clock exchange ended because a stop was asked
  // while it waited for the display.
  [[nodiscard]] bool StoppedWaiting() const { return m_stoppedWaiting; }
  [[nodiscard]] bool LinkOpened() const { return m_linkOpened; }

  // The number of the text being transferred by the running procedure.
  [[nodiscard]] int CurrentText() const { return m_currentText; }
  [[nodiscard]] TTdTexts& Texts() const { return m_texts; }

protected:
  virtual void DoInfo(std::string_view text);
  virtual void DoProgress(int index, int count);
  virtual bool DoCancelQuery();
  // Without a sink of events the text is shown in a message box; the code is dropped.
  virtual void DoError(std::string_view text, int code);

  // Tells the sink of events of an event of the line; nothing without one.
  void DoLineEvent(std::string_view what) {
    if (m_events != nullptr) {
      m_events->LineEvent(what);
    }
  }
  // DoError for a real failure: the running procedure will not end as Done.
  void ReportError(std::string_view text, int code);
  // How a failure that escaped the link's operations (`what` in the line's own words) is
  // told: as it stands unless the link knows a port to name.
  [[nodiscard]] virtual std::string EscapedFailure(std::string_view what) const {
    return std::string{what};
  }
  // A step the display refused that is only reported as an information line.
  void NoteShortfall() { m_shortfall = true; }
  // A stop asked while waiting for the display: the run ends as stopped, not as failed.
  void NoteStoppedWaiting() { m_stoppedWaiting = true; }

  [[nodiscard]] UiServices& Ui() const { return m_ui; }
  // The catalog's text of `key`.
  [[nodiscard]] std::string Text(std::string_view key) const;

private:
  bool AcceptsAttachedDisplay(std::uint8_t selected);
  void StartFreshCollection();
  // WriteDifferences' steps: whether the display still holds `compared` where `texts` will
  // go; the writes; whether the read-back shows `file` there.
  bool StillAsCompared(const TextsContent& compared, std::span<const int> texts, bool& failed,
                       bool& stopped);
  void SendDifferences(const TTdTexts& file, std::span<const int> texts, bool setup, bool switches,
                       DifferencesWritten& written, bool& failed, bool& stopped);
  bool ReadBackShows(const TTdTexts& file, const DifferencesWritten& written,
                     std::span<const int> texts, bool& failed);
  bool WriteDisplaySetup(bool& failed);
  [[nodiscard]] int MaxTextNumber() const;
  [[nodiscard]] TransferOutcome Outcome(bool failed, bool stopped) const;
  // The log's last line: `doneKey` for a whole transfer, otherwise how many texts it moved.
  void EndLog(TransferOutcome outcome, int textsMoved, std::string_view doneKey);

  TTdTexts& m_texts;
  UiServices& m_ui;
  const NationalStringList& m_catalog;
  ProtocolEvents* m_events;
  int m_currentText = 0;
  // Texts moved by the running whole-collection procedure's text loop; none outside one.
  std::optional<int> m_textsMoved;
  bool m_shortfall = false;
  bool m_stoppedWaiting = false;
  bool m_linkOpened = false;
};

} // namespace dz
