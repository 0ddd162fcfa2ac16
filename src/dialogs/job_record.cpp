/*
 * Turns the end of a display job into one line of the transfer record. JobRecord maps the job kind
 * and outcome to fixed words, copies what the job found and adds the fields that depend on how it
 * went. RefusedRecord goes the same way with a made-up end, so refused and real runs have one
 * shape.
 */
#include "dialogs/job_record.h"

#include "texts/product_catalog.h"

namespace dz {
namespace {

// The command-line tool's names for the same jobs.
std::string CommandName(JobKind kind) {
  switch (kind) {
  case JobKind::Detect:
    return "detect";
  case JobKind::Read:
    return "read";
  case JobKind::Write:
  case JobKind::WriteChanged:
  case JobKind::WriteDifferences:
    return "write";
  case JobKind::Verify:
    return "verify";
  case JobKind::ReadClock:
  case JobKind::SetClock:
    return "clock";
  }
  return "detect";
}

std::string ResultWord(const JobEnd& end) {
  switch (end.result.outcome) {
  case TransferOutcome::Done:
    // Only a comparison can say "differs": a Verify that is Done with 3 differences gives that
    // word, while a write that is Done gives "ok" even if its result lists differences.
    return end.kind == JobKind::Verify && !end.result.differences.empty() ? "differs" : "ok";
  case TransferOutcome::Stopped:
    return "stopped";
  case TransferOutcome::Failed:
    break;
  }
  return "failed";
}

} // namespace

TransferRecord JobRecord(const JobEnd& end, const DisplayPort& port, const std::string& why) {
  TransferRecord record{.start = end.started,
                        .duration = end.took,
                        .command = CommandName(end.kind),
                        .port = port.name,
                        .device = port.target,
                        .model = {},
                        .file = {},
                        .sha256 = {},
                        .texts = {},
                        .clock = {},
                        .clockSet = false,
                        .result = ResultWord(end),
                        .message = {},
                        .reason = {},
                        .display = end.result.identity,
                        .before = end.result.before,
                        .after = end.result.after,
                        .user = {},
                        .host = {},
                        .version = {},
                        .written = {},
                        .differences = {}};
  // Only these two kinds list their differences; for a Verify they show in the result word alone.
  if (end.kind == JobKind::WriteChanged || end.kind == JobKind::WriteDifferences) {
    record.written = end.result.written.texts;
    for (const TextDifference& difference : end.result.differences) {
      record.differences.push_back({.kind = std::string{DifferenceKindName(difference.subject)},
                                    .text = difference.textIndex,
                                    .detail = difference.detail});
    }
  }

  if (end.reportedModel) {
    record.model = ProductRecord(*end.reportedModel).Name;
  }
  // A finished run counts its texts and has no message; a stopped or failed one has a message and
  // no count. With an empty `why` the message is the job's first failure.
  if (end.result.outcome == TransferOutcome::Done) {
    record.texts = TextsHoldingSomething(end.texts);
  } else {
    record.message = why.empty() ? end.firstError : why;
  }
  return record;
}

TransferRecord RefusedRecord(JobKind kind, const DisplayPort& port, const std::string& why) {
  // No display was reached, so the model stays empty and the duration zero; only the kind, the
  // time and `why` are known.
  JobEnd refused;
  refused.kind = kind;
  refused.started = std::chrono::system_clock::now();
  return JobRecord(refused, port, why);
}

} // namespace dz
