#include "comm/display_job.h"

#include "platform/file_sha256.h"
#include "texts/product_catalog.h"

#include "comm/vek7x.h"
#include "texts/td_texts.h"

#include <algorithm>

namespace dz {

namespace {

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

TransferOutcome Run(const JobPlace& place, TVek7x& protocol, JobKind kind, const TTdTexts& texts,
                    const ClockTime& setTo, JobResult& result) {
  return protocol.RunOnLink(
      [&] {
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
  TVek7x protocol{
      place.port,   onDisplay ? *display : texts, place.ui, place.catalog, place.ticks, place.lines,
      &place.events};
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
