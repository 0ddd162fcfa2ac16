#include "comm/display_job.h"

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
    result.before = std::move(before);
    return TransferOutcome::Done; // nothing goes on the wire that the display holds already
  }
  const auto checked = [&] {
    return kind != JobKind::WriteDifferences || !place.beforeWriting || place.beforeWriting(before);
  };
  const TransferOutcome outcome =
      protocol.WriteDifferences(file, result.differences, result.written, checked);
  if (kind == JobKind::WriteChanged || result.written.checked) {
    result.before = std::move(before);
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
  if (verify && result.outcome == TransferOutcome::Done) {
    display->SetProduct(display->ProductIndex); // the display may be of another model
    result.differences = FindDifferences(texts, *display);
  }
  return result;
}

} // namespace dz
