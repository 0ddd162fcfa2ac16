#include "comm/display_job.h"

#include "comm/vek7x.h"
#include "texts/td_texts.h"

namespace dz {

namespace {

// A job without texts to go through ends as stopped only when the stop cut its wait short.
TransferOutcome Unfinished(const TVek7x& protocol) {
  return protocol.StoppedWaiting() ? TransferOutcome::Stopped : TransferOutcome::Failed;
}

TransferOutcome Run(TVek7x& protocol, JobKind kind, const ClockTime& setTo, JobResult& result) {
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
  const bool verify = kind == JobKind::Verify && display != nullptr;
  if (verify) {
    display->SetProduct(texts.ProductIndex);
  }
  TVek7x protocol{
      place.port,   verify ? *display : texts, place.ui, place.catalog, place.ticks, place.lines,
      &place.events};
  result.outcome = Run(protocol, kind, time, result);
  result.linkOpened = protocol.LinkOpened();
  if (verify && result.outcome == TransferOutcome::Done) {
    display->SetProduct(display->ProductIndex); // the display may be of another model
    result.differences = FindDifferences(texts, *display);
  }
  return result;
}

} // namespace dz
