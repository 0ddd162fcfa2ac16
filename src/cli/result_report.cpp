/*
 * Turns a filled-in PortResult into lines for people, a JSON document or an entry in the transfer
 * record, and words errors, ports and a texts file as JSON. ResultWord reduces the exit code to
 * one word, and the JSON, the summaries and the record all take that word, so they agree on how a
 * run ended. JSON text leaves through Dump, which keeps each document on a single line. No state
 * is kept between calls: a result must be complete before it is handed in.
 */
#include "cli/result_report.h"

#include "comm/port_names.h"
#include "comm/transfer_record.h"
#include "common/strings.h"
#include "platform/file_sha256.h"
#include "texts/printable_line.h"
#include "texts/product_catalog.h"
#include "texts/setup_words.h"
#include "texts/td_texts.h"

#include <nlohmann/json.hpp>

#include <ostream>
#include <set>
#include <utility>
#include <vector>

namespace dz::cli {

namespace {

using Json = nlohmann::ordered_json;

// The exit code of a run that found differences. ResultWord tests it before `stopped`, so such a
// run is never called failed, and ReportPortResult prints no reason after it.
constexpr int kExitDifferencesCode = 3;

// Names and messages are any bytes; a dump never throws on one that is no UTF-8.
std::string Dump(const Json& json) {
  // The indent of -1 puts the whole document on one line, which the output of one line per port
  // relies on. The false leaves letters outside ASCII unescaped, and replace puts U+FFFD in place
  // of bytes that are no UTF-8.
  return json.dump(-1, ' ', false, Json::error_handler_t::replace);
}

// The short count of a plant row's differences: "2 texts, setup, switches, model".
std::string DifferenceCount(const PortResult& result) {
  std::set<int> texts;
  bool setup = false;
  bool switches = false;
  bool model = false;
  for (const DifferenceItem& item : result.differences) {
    if (item.kind == "line") {
      texts.insert(item.text);
    }
    setup = setup || item.kind == "setup";
    // Print and alarm share one word, given once however many texts they concern; the same items
    // do not add to the count of texts.
    switches = switches || item.kind == "print" || item.kind == "alarm";
    model = model || item.kind == "product" || item.kind == "model";
  }
  std::vector<std::string> parts;
  if (!texts.empty()) {
    parts.push_back(std::to_string(texts.size()) + (texts.size() == 1 ? " text" : " texts"));
  }
  for (const auto& [present, word] :
       {std::pair{setup, "setup"}, std::pair{switches, "switches"}, std::pair{model, "model"}}) {
    if (present) {
      parts.emplace_back(word);
    }
  }
  std::string count;
  for (const std::string& part : parts) {
    count += (count.empty() ? "" : ", ") + part;
  }
  return count;
}

// A plant row's summary: in step, differs (plan), changed (apply) or failed.
std::string PlantSummary(const PortResult& result) {
  const std::string word = ResultWord(result);
  if (word == "differs") {
    return "differs: " + DifferenceCount(result);
  }
  // What is left here besides ok is failed and stopped, and both read as failed in a plant's
  // summary.
  if (word != "ok") {
    return "failed" + (result.message.empty() ? std::string{} : ": " + result.message);
  }
  // `written` is tested for presence, not for its value: a run that changed only the setup can
  // hold 0 and reads "changed: setup; 0 texts written". Without a count or without differences the
  // display was in step.
  if (result.written && !result.differences.empty()) {
    return "changed: " + DifferenceCount(result) + "; " + std::to_string(*result.written) +
           (*result.written == 1 ? " text written" : " texts written");
  }
  return "in step";
}

Json ResultJson(const PortResult& result) {
  // The ordered JSON type keeps keys in the order they are added, so moving a statement moves its
  // key in the output. Fields that hold nothing are left out instead of being written as null or
  // empty; command, port, device and result are always there.
  Json json{{"command", result.command}};
  if (!result.display.empty()) {
    json["display"] = result.display;
  }
  json["port"] = result.port;
  json["device"] = result.device;
  if (!result.model.empty()) {
    json["model"] = result.model;
  }
  if (!result.file.empty()) {
    json["file"] = result.file;
  }
  if (result.texts) {
    json["texts"] = *result.texts;
  }
  if (result.clock) {
    json["clock"] = IsoClock(*result.clock);
    json["set"] = result.clockSet;
  }
  if (result.written) {
    json["written"] = *result.written;
  }
  // Where the key is present, an empty array says that no difference was listed; where it is
  // absent, as for a verify that ended with exit code 1, nothing is said about differences.
  if ((result.command == "verify" && result.exitCode != 1) || result.written) {
    Json differences = Json::array();
    for (const DifferenceItem& item : result.differences) {
      differences.push_back({{"kind", item.kind},
                             {"text", item.text},
                             {"detail", item.detail},
                             {"description", item.description}});
    }
    json["differences"] = std::move(differences);
  }
  const std::string word = ResultWord(result);
  if (result.command == "apply") {
    // An apply always carries this key, and it is false for a failed or stopped run even if some
    // frames had been sent by then; `written` tells how many.
    json["changed"] = result.written && !result.differences.empty() && word == "ok";
  }
  json["result"] = word;
  if (word == "failed" || word == "stopped") {
    json["error"] = {{"code", word}, {"message", result.message}};
  }
  return json;
}

} // namespace

// The exit code decides first, so `stopped` matters only for codes other than 0 and 3. A
// PortResult nobody has filled in has exit code 1 and therefore reads as failed.
std::string ResultWord(const PortResult& result) {
  if (result.exitCode == 0) {
    return "ok";
  }
  if (result.exitCode == kExitDifferencesCode) {
    return "differs";
  }
  return result.stopped ? "stopped" : "failed";
}

// Each part is padded to a fixed width, so 7 March, 09:05:00 gives "-03-07T09:05:00" after the
// year. No time zone is added, as ClockTime is given without one here.
std::string IsoClock(const ClockTime& time) {
  return ZeroPaddedNumber(FullYearOfDisplay(time.year), 4) + '-' + ZeroPaddedNumber(time.month, 2) +
         '-' + ZeroPaddedNumber(time.day, 2) + 'T' + ZeroPaddedNumber(time.hour, 2) + ':' +
         ZeroPaddedNumber(time.minute, 2) + ':' + ZeroPaddedNumber(time.second, 2);
}

// Prints no summary or message in words, only the result's own lines; the JSON form does carry the
// error. The flush pushes the result out before the caller goes on.
void ReportResult(std::ostream& out, const PortResult& result, bool json) {
  if (json) {
    out << Dump(ResultJson(result)) << '\n';
  } else {
    for (const std::string& line : result.lines) {
      out << line << '\n';
    }
  }
  out.flush();
}

void ReportPortResult(std::ostream& out, const PortResult& result, bool json) {
  if (json) {
    out << Dump(ResultJson(result)) << '\n';
    return;
  }
  // A result with a plant's name for the display is led by that name and closed by PlantSummary;
  // all others are led by the port as the user named it.
  if (!result.display.empty()) {
    for (const std::string& line : result.lines) {
      out << result.display << ": " << line << '\n';
    }
    out << result.display << ": " << PlantSummary(result) << '\n';
    return;
  }
  for (const std::string& line : result.lines) {
    out << result.port << ": " << line << '\n';
  }
  const std::string word = ResultWord(result);
  // People read a stopped port as failed, with the message as the reason; the JSON line keeps the
  // two words apart.
  out << result.port << ": " << (word == "stopped" ? "failed" : word);
  if (result.exitCode != 0 && result.exitCode != kExitDifferencesCode && !result.message.empty()) {
    out << ": " << result.message;
  }
  out << '\n';
}

std::string RecordResult(const std::string& file, const PortResult& result,
                         std::chrono::system_clock::time_point start,
                         std::chrono::duration<double> duration, const std::string& reason) {
  // `file` is the record to append to, while result.file is the texts file the run worked on. The
  // hash, user, host and version are empty at this point, and the hash is filled in below if it
  // applies.
  TransferRecord record{.start = start,
                        .duration = duration,
                        .command = result.command,
                        .displayName = result.display,
                        .port = result.port,
                        .device = result.device,
                        .model = result.model,
                        .file = result.file,
                        .sha256 = {},
                        .texts = result.texts,
                        .clock = result.clock ? IsoClock(*result.clock) : std::string{},
                        .clockSet = result.clockSet,
                        .result = ResultWord(result),
                        .message = result.message,
                        .reason = reason,
                        .display = result.identity,
                        .before = result.before,
                        .after = result.after,
                        .user = {},
                        .host = {},
                        .version = {},
                        .written = result.written,
                        .differences = {}};
  // The descriptions are dropped, as they depend on the interface language; kind, text number and
  // detail do not.
  if (result.written) {
    for (const DifferenceItem& item : result.differences) {
      record.differences.push_back({item.kind, item.text, item.detail});
    }
  }
  // Only the record gets the job's full error; the reports on the output keep the message of the
  // result.
  if (record.result != "ok" && record.result != "differs" && !result.jobError.empty()) {
    record.message = result.jobError;
  }
  // A read that failed saved nothing: what is under its name is not the run's.
  const bool fileIsTheRuns =
      (result.command != "read" || result.exitCode == 0) && !result.fileNotAsRead;
  if (!record.file.empty() && fileIsTheRuns) {
    // The file is hashed as it lies on the disk now, so the record has to be made before anything
    // else changes that file.
    record.sha256 = FileSha256(record.file);
  }
  return AppendTransferRecord(file, record);
}

std::string ErrorJson(std::string_view code, std::string_view message) {
  return Dump(Json{{"error", {{"code", code}, {"message", message}}}}) + '\n';
}

std::string PortJson(const ComPortEntry& entry) {
  return Dump(Json{{"name", entry.name},
                   {"device", entry.device},
                   {"adapter", entry.adapter},
                   {"byId", entry.byId},
                   {"byPath", entry.byPath}});
}

std::string InfoJson(const TTdTexts& texts, const std::string& file) {
  const TProductRecord& product = ProductRecord(texts.ProductIndex);
  Json json{{"file", file},
            {"model", product.Name},
            {"setup",
             {{"font", SetupFontName(texts.SetupValue(kSetupFont))},
              {"lightLevel", SetupLightLevel(texts.SetupValue(kSetupLightLevel))},
              {"keyFeedback", texts.SetupValue(kSetupKeyFeedback) == '1'},
              {"textFeedback", texts.SetupValue(kSetupTextFeedback) == '1'}}}};
  Json list = Json::array();
  for (int textIndex = 0; textIndex < kMaxTexts; ++textIndex) {
    const TMessageRecord& message = texts.Items(textIndex).Message;
    // A switch counts only if the product has it. Otherwise a leftover alarm flag would list an
    // empty text for a model without alarms.
    const bool alarm = product.HasAlarm && texts.GetAlarm(textIndex);
    const bool print = product.HasPrint && texts.GetPrint(textIndex);
    if (message.Lines[0].empty() && message.Lines[1].empty() && !alarm && !print) {
      continue;
    }
    // The number is the text's index from 0, not its place in the array: skipped empty texts leave
    // gaps.
    list.push_back({{"number", textIndex},
                    {"lines",
                     {PrintableLine(texts.GetEditLine(textIndex, 0)),
                      PrintableLine(texts.GetEditLine(textIndex, 1))}},
                    {"alarm", alarm},
                    {"print", print}});
  }
  json["texts"] = std::move(list);
  return Dump(json);
}

} // namespace dz::cli
