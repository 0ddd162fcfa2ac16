#include "comm/display_job.h"

#include "platform/file_sha256.h"
#include "texts/product_catalog.h"

#include "comm/protocol_trace.h"
#include "comm/traced_line.h"
#include "comm/vek7x.h"
#include "common/format.h"
#include "language/national_strings.h"
#include "texts/td_texts.h"

#include <algorithm>

namespace dz {

namespace {

// The code of the report that the display's model has no clock.
constexpr int kNoClockCode = 19;

// The job's events, and the line's events for the job's trace.
class TracingEvents final : public ProtocolEvents {
public:
  TracingEvents(ProtocolEvents& events, ProtocolTrace* trace) : m_events(events), m_trace(trace) {}

  void Info(std::string_view line) override { m_events.Info(line); }
  void Error(std::string_view text, int code) override { m_events.Error(text, code); }
  void Progress(int index, int count) override { m_events.Progress(index, count); }
  bool StopRequested() override { return m_events.StopRequested(); }
  void ModelFound(std::uint8_t productIndex) override { m_events.ModelFound(productIndex); }
  void LineEvent(std::string_view what) override {
    if (m_trace != nullptr) {
      m_trace->Event(what);
    }
    m_events.LineEvent(what);
  }

private:
  ProtocolEvents& m_events;
  ProtocolTrace* m_trace;
};

// A job without texts to go through ends as stopped only when the stop cut its wait short.
TransferOutcome Unfinished(const TVek7x& protocol) {
  return protocol.StoppedWaiting() ? TransferOutcome::Stopped : TransferOutcome::Failed;
}

// The display side is the protocol's collection: read whole first for WriteChanged.
TransferOutcome WriteWhatDiffers(const JobPlace& place, TVek7x& protocol, JobKind kind,
                                 const TTdTexts& file, JobResult& result) {
  TTdTexts& display = protocol.Texts();
  if (kind == JobKind::WriteChanged) {
    if (const TransferOutcome read = protocol.UploadTexts(); read != TransferOutcome::Done) {
      return read;
    }
    display.SetProduct(display.ProductIndex); // the display may be of another model
  }
  result.differences = FindDifferences(file, display);
  const bool anyWritable =
      std::ranges::any_of(result.differences, [](const TextDifference& difference) {
        return difference.subject != DifferenceSubject::Product;
      });
  TextsContent before = display.Content();
  if (kind == JobKind::WriteChanged && place.beforeWriting && !place.beforeWriting(before)) {
    return TransferOutcome::Failed;
  }
  if (!anyWritable) {
    result.held = std::move(before);
    return TransferOutcome::Done; // nothing goes on the wire that the display holds already
  }
  const auto checked = [&] {
    return kind != JobKind::WriteDifferences || !place.beforeWriting || place.beforeWriting(before);
  };
  const TransferOutcome outcome =
      protocol.WriteDifferences(file, result.differences, result.written, checked);
  if (kind == JobKind::WriteChanged || result.written.checked) {
    result.held = std::move(before);
  }
  return outcome;
}

// Identifies the display; false, with the reason told, when it did not answer or names a
// model without a clock.
bool ClockModelKnown(TVek7x& protocol, const JobPlace& place, JobResult& result) {
  if (!protocol.IdentifyDisplay()) {
    return false;
  }
  const TProductRecord& model = ProductRecord(protocol.Texts().ProductIndex);
  if (!model.HasClock) {
    result.noClock = true;
    place.events.Error(
        place.port.name + ": " +
            FormatOrRaw(place.catalog.Lookup("sModelHasNoClock"), {std::string{model.Name}}),
        kNoClockCode);
    return false;
  }
  return true;
}

TransferOutcome Run(const JobPlace& place, TVek7x& protocol, JobKind kind, const TTdTexts& texts,
                    const ClockTime& setTo, JobResult& result) {
  return protocol.RunOnLink(
      [&] {
        const bool clock = kind == JobKind::ReadClock || kind == JobKind::SetClock;
        if (clock && place.clockAfterModel && !ClockModelKnown(protocol, place, result)) {
          return Unfinished(protocol);
        }
        switch (kind) {
        case JobKind::Detect:
          return protocol.IdentifyDisplay() ? TransferOutcome::Done : Unfinished(protocol);
        case JobKind::Read:
        case JobKind::Verify:
          return protocol.UploadTexts();
        case JobKind::Write:
          return protocol.DownloadTexts();
        case JobKind::WriteChanged:
        case JobKind::WriteDifferences:
          return WriteWhatDiffers(place, protocol, kind, texts, result);
        case JobKind::ReadClock:
          protocol.ReadClock(result.time, result.clockFailed);
          break;
        case JobKind::SetClock:
          result.time = setTo;
          protocol.SetClock(result.time, result.clockFailed);
          break;
        }
        return result.clockFailed ? Unfinished(protocol) : TransferOutcome::Done;
      },
      kind != JobKind::Detect);
}

} // namespace

// Print and alarm in a text's flag byte.
constexpr unsigned kSwitchBits = 3U;

std::string DisplayTextsSha256(const TTdTexts& texts) {
  const TextsContent& content = texts.Content();
  // Every text the model holds, in the display's own form, as it is sent and read: a
  // line's trailing spaces are no characters of it.
  const auto trimmed = [](const std::string& line) {
    return line.substr(0, line.find_last_not_of(' ') + 1);
  };
  // Of the setup, the values the editor sets; the display fills the other places itself.
  std::string bytes;
  for (const int position : {kSetupFont, kSetupLightLevel, kSetupKeyFeedback, kSetupTextFeedback}) {
    bytes += texts.SetupValue(position);
  }
  bytes += '\n';
  const int highest = ProductRecord(content.productIndex).MaxTextNumber;
  for (int i = 0; i <= highest && i < static_cast<int>(content.messages.size()); ++i) {
    const auto at = static_cast<std::size_t>(i);
    bytes +=
        trimmed(texts.GetDisplayLine(i, 0)) + '\n' + trimmed(texts.GetDisplayLine(i, 1)) + '\n';
    // The switches alone: the flag byte's high bit is set on the display, not in a file.
    bytes += std::to_string(content.textFlags.at(at) & kSwitchBits) + '\n';
  }
  return Sha256(bytes);
}

JobResult RunDisplayJob(const JobPlace& place, JobKind kind, TTdTexts& texts, TTdTexts* display,
                        const ClockTime& time) {
  JobResult result;
  const bool writesDifferences = kind == JobKind::WriteChanged || kind == JobKind::WriteDifferences;
  if (writesDifferences && display == nullptr) {
    return result; // these jobs need a collection for the display's side
  }
  const bool verify = kind == JobKind::Verify && display != nullptr;
  const bool onDisplay = verify || writesDifferences;
  if (verify || kind == JobKind::WriteChanged) {
    display->SetProduct(texts.ProductIndex);
  }
  TracingEvents events{place.events, place.trace};
  const LineFactory lines = place.trace != nullptr
                                ? TracedLines(place.lines, *place.trace, place.port.name)
                                : place.lines;
  TVek7x protocol{
      place.port, onDisplay ? *display : texts, place.ui, place.catalog, place.ticks, lines,
      &events};
  result.outcome = Run(place, protocol, kind, texts, time, result);
  result.linkOpened = protocol.LinkOpened();
  result.identity = protocol.Identity();
  if (result.outcome == TransferOutcome::Done) {
    if (kind == JobKind::Read || verify) {
      result.before = DisplayTextsSha256(verify ? *display : texts);
      result.after = result.before; // a read leaves the display as it was
    } else if (kind == JobKind::Write) {
      result.after = DisplayTextsSha256(texts);
    } else if (writesDifferences) {
      if (result.held) {
        TTdTexts held{place.ui, place.catalog};
        held.SetContent(*result.held);
        result.before = DisplayTextsSha256(held);
      }
      result.after = DisplayTextsSha256(*display); // what the read-back and the check found
    }
  }
  if (verify && result.outcome == TransferOutcome::Done) {
    display->SetProduct(display->ProductIndex); // the display may be of another model
    result.differences = FindDifferences(texts, *display);
  }
  return result;
}

} // namespace dz
