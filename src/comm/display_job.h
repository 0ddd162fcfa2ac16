#pragma once

// One job on one display, the same for the command-line tool and the windows: open the
// port, detect the model, read, write, verify (a read compared with the texts) or the
// clock, close the port. The job reports as it goes through a sink of events, on the
// thread that runs it; questions go to the message services given with the port, which
// a window hands to its own thread. Nothing here knows where the events end up.

#include "comm/clock_time.h"
#include "comm/display_port.h"
#include "comm/line_factory.h"
#include "comm/td_protocol.h"
#include "comm/vek7x_frames.h"
#include "platform/tick_source.h"
#include "texts/text_differences.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace dz {

class NationalStringList;
class ProtocolTrace;
class TTdTexts;
class UiServices;

// A job's events are its protocol's (comm/td_protocol.h).
using JobEvents = ProtocolEvents;

// The code with which setting the clock reports success through Error.
inline constexpr int kClockSetReport = 16;

// WriteChanged reads the display whole and writes only what differs; WriteDifferences
// writes what differs from a display a Verify read before.
enum class JobKind {
  Detect,
  Read,
  Write,
  Verify,
  ReadClock,
  SetClock,
  WriteChanged,
  WriteDifferences
};

// Where a job runs and who hears it; everything must outlive the run.
struct JobPlace {
  DisplayPort port;
  UiServices& ui;
  const NationalStringList& catalog;
  TickSource& ticks;
  JobEvents& events;
  LineFactory lines = OpenSystemLine;
  // The clock is asked only once the display has named its model, so that a model
  // without a clock is told so rather than taken for a display that does not answer.
  bool clockAfterModel = false;
  // Where the job's bytes and line events are traced; none when null.
  ProtocolTrace* trace = nullptr;
  // WriteChanged and WriteDifferences: told what the display holds once that is known
  // and before anything is written (a backup is kept there); false writes nothing.
  std::function<bool(const TextsContent&)> beforeWriting{};
};

struct JobResult {
  TransferOutcome outcome = TransferOutcome::Failed;
  // Whether the port opened: a window that keeps asking (the clock) stops once it did not.
  bool linkOpened = false;
  // The clock: whether an exchange failed (a port that did not open counts), and the
  // time read.
  bool clockFailed = true;
  // The display named a model without a clock (clockAfterModel), which has been said.
  bool noClock = false;
  ClockTime time{};
  // Verify: where the display differs from the texts, once it was read completely.
  // WriteChanged and WriteDifferences: the differences found before writing.
  std::vector<TextDifference> differences;
  // What the display said of itself, once it was identified.
  std::optional<vek::DisplayIdentity> identity;
  // The SHA-256 (DisplayTextsSha256) of the display's texts before the job, where it read
  // them whole, and after it, where the job read or wrote them whole.
  std::optional<std::string> before;
  std::optional<std::string> after;
  // WriteChanged and WriteDifferences: what was sent.
  DifferencesWritten written{};
  // WriteChanged: what the display held before anything was written, once it was read
  // completely; WriteDifferences: what it held as compared, once the check found it so.
  std::optional<TextsContent> held;
};

// The SHA-256 of what a display holds: its setup's font, light level, key and text
// feedback, then each of the model's texts, its two lines in the display's form without
// trailing spaces and its switches (print 1 plus alarm 2, as a decimal number), each closed
// by a line break (lower-case hex).
std::string DisplayTextsSha256(const TTdTexts& texts);

// Runs `kind` on `texts`: Detect and Read leave the display's model in them, Read the
// display's texts too (only a complete read counts: the caller keeps a copy aside);
// Write sends them and may leave the display's model. Verify reads into `display`, made
// for the texts' model, and compares once the read is complete; the display may name
// another model, which `display` then has. SetClock sets `time`. A detection whose port
// did not open says so once, without a closing line. WriteChanged reads into `display`
// as Verify does, then writes the differences; WriteDifferences takes `display` as the
// display a Verify read and writes what `texts` differ from it. Both leave in `display`
// what the display holds afterwards.
JobResult RunDisplayJob(const JobPlace& place, JobKind kind, TTdTexts& texts,
                        TTdTexts* display = nullptr, const ClockTime& time = {});

} // namespace dz
