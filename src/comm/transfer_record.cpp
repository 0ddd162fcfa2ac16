/*
 * Writes each transfer as one line of JSON in an append-only chain and checks such a file. Each
 * new line carries a number and the SHA-256 of the line before it, so AppendTransferRecord builds
 * its text only once AppendLineAfter hands it the last line. VerifyRecordChain hashes the lines as
 * they stand in the file and compares them with those links; at the first mismatch it stops and
 * uses the neighbouring links and numbers to tell an inserted, a removed and a changed line apart.
 */
#include "comm/transfer_record.h"

#include "common/utc_text.h"
#include "dizazuz_version.h"
#include "platform/append_line.h"
#include "platform/file_sha256.h"
#include "platform/user_host.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <ctime>
#include <fstream>
#include <vector>

namespace dz {

namespace {

// A message of several lines on one: each line break becomes a space.
std::string OneLine(std::string_view text) {
  // "\r\n" counts as one break, so "a\r\nb" becomes "a b", while "a\n\nb" keeps two spaces.
  std::string line;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' || text[i] == '\n') {
      if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
        ++i;
      }
      line += ' ';
    } else {
      line += text[i];
    }
  }
  return line;
}

} // namespace

std::string UtcIsoTime(std::chrono::system_clock::time_point when) {
  // Rounded down rather than toward zero, so the milliseconds stay between 0 and 999 even for a
  // time before 1970.
  const auto seconds = std::chrono::floor<std::chrono::seconds>(when);
  const auto millis = std::chrono::duration_cast<std::chrono::milliseconds>(when - seconds).count();
  std::string fraction = std::to_string(millis);
  // Pads to three digits: 7 ms has one digit, gets two zeros and reads "007".
  fraction.insert(0, 3 - std::min<std::size_t>(fraction.size(), 3), '0');
  std::string text = UtcText(std::chrono::system_clock::to_time_t(seconds), "%Y-%m-%dT%H:%M:%S");
  text.append(1, '.').append(fraction).append(1, 'Z');
  return text;
}

std::string TransferRecordLine(const TransferRecord& record, const RecordLink& link) {
  // The ordered kind of JSON keeps the keys in the order they are added here, which is the order a
  // reader sees in the file.
  nlohmann::ordered_json line{
      {"time", UtcIsoTime(record.start)},
      {"seconds", std::round(record.duration.count() * 1000.0) / 1000.0},
      {"command", record.command},
  };
  if (!record.displayName.empty()) {
    line["displayName"] = record.displayName;
  }
  // Added in a second step so that an optional displayName lands between the command and the port.
  line.update(nlohmann::ordered_json{
      {"port", record.port},
      {"device", record.device},
      {"model", record.model},
  });
  if (!record.file.empty()) {
    line["file"] = record.file;
    // A file whose hash is not known keeps the key with null, unlike a record without a file,
    // which has neither key.
    line["sha256"] = record.sha256 ? nlohmann::ordered_json(*record.sha256) : nullptr;
  }
  if (record.texts) {
    line["texts"] = *record.texts;
  }
  if (!record.clock.empty()) {
    line["clock"] = record.clock;
    line["set"] = record.clockSet;
  }
  if (record.written) {
    line["written"] = *record.written;
    // Made an array from the start, so that a write without differences shows [] and not null.
    auto differences = nlohmann::ordered_json::array();
    for (const TransferRecord::Difference& difference : record.differences) {
      differences.push_back(
          {{"kind", difference.kind}, {"text", difference.text}, {"detail", difference.detail}});
    }
    line["differences"] = std::move(differences);
  }
  line["result"] = record.result;
  line["message"] = OneLine(record.message);
  if (!record.reason.empty()) {
    line["reason"] = record.reason;
  }
  if (record.display) {
    line["display"] = {{"model", record.display->name},
                       {"document", record.display->docNumber},
                       {"version", record.display->version},
                       {"date", record.display->docDate}};
  }
  if (record.before) {
    line["before"] = *record.before;
  }
  if (record.after) {
    line["after"] = *record.after;
  }
  line["user"] = record.user;
  line["host"] = record.host;
  line["version"] = record.version;
  line["seq"] = link.seq;
  // The key is written even when there is no line before: the check takes a line as linked only if
  // "prev" is present, null or not.
  line["prev"] = link.prev ? nlohmann::ordered_json(*link.prev) : nullptr;
  // Names and messages may hold bytes that are no UTF-8 (a device path is any bytes):
  // they are replaced rather than the record lost.
  return line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

namespace {

// The line's number, or nothing when it is no linked record line.
std::optional<std::uint64_t> SeqOf(const nlohmann::json& line) {
  // A negative number, a fraction or a number in quotes is not accepted as a sequence number.
  if (!line.is_object() || !line.contains("seq") || !line["seq"].is_number_unsigned()) {
    return std::nullopt;
  }
  return line["seq"].get<std::uint64_t>();
}

// With exceptions off, text that is no JSON gives a discarded value, which is no object; the
// callers' is_object() tests depend on that.
nlohmann::json Parsed(std::string_view line) {
  return nlohmann::json::parse(line, nullptr, false);
}

} // namespace

RecordLink LinkAfter(std::string_view lastLine) {
  if (lastLine.empty()) {
    return {};
  }
  const std::optional<std::uint64_t> seq = SeqOf(Parsed(lastLine));
  // A last line without a number still gets hashed: the new line starts at 1 but links to it, so a
  // chain can begin below older, unlinked lines.
  return {.seq = seq ? *seq + 1 : 1, .prev = Sha256(lastLine)};
}

std::string AppendTransferRecord(const std::filesystem::path& file, TransferRecord record) {
  if (record.user.empty()) {
    record.user = UserName();
  }
  if (record.host.empty()) {
    record.host = HostName();
  }
  if (record.version.empty()) {
    record.version = std::string(kProgramVersion);
  }
  // The user, host and version are filled in before this, because the text made in the callback is
  // what the next record will hash.
  return AppendLineAfter(file, [&record](std::string_view lastLine) {
    return TransferRecordLine(record, LinkAfter(lastLine));
  });
}

RecordCheck VerifyRecordChain(const std::filesystem::path& file) {
  RecordCheck check;
  // Binary, so that the hashes cover the bytes as stored, a '\r' before the line break included.
  std::ifstream in{file, std::ios::binary};
  if (!in) {
    check.problem = "it cannot be read";
    return check;
  }
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) {
    lines.push_back(std::move(line));
  }
  check.lines = lines.size();
  // Line n (from 1) as the file holds it; its hash, its number and its link.
  const auto hashOf = [&lines](std::size_t n) { return Sha256(lines[n - 1]); };
  std::vector<nlohmann::json> parsed;
  parsed.reserve(lines.size());
  for (const std::string& line : lines) {
    parsed.push_back(Parsed(line));
  }
  const auto prevOf = [&parsed](std::size_t n) -> std::optional<std::string> {
    const nlohmann::json& line = parsed[n - 1];
    if (!line.is_object() || !line.contains("prev") || !line["prev"].is_string()) {
      return std::nullopt;
    }
    return line["prev"].get<std::string>();
  };
  const auto seqOf = [&parsed](std::size_t n) { return SeqOf(parsed[n - 1]); };
  const auto linked = [&](std::size_t n) { return seqOf(n) && parsed[n - 1].contains("prev"); };
  const auto numbered = [](std::size_t n) { return "line " + std::to_string(n); };
  // Every line before n has passed when n is reached. Once `chained` is above 0, line n - 1 is
  // therefore a linked one, and its number can be read without a test.
  for (std::size_t n = 1; n <= lines.size(); ++n) {
    if (!linked(n)) {
      if (check.chained > 0) {
        // Inserted when the line after it links to the one before it.
        const bool inserted = n < lines.size() && prevOf(n + 1) == hashOf(n - 1);
        check.problem = numbered(n) + (inserted ? " was inserted" : " was changed");
        return check;
      }
      // Unlinked lines are accepted only ahead of the first linked one.
      continue;
    }
    const std::optional<std::string> prev = prevOf(n);
    if (n == 1 ? prev.has_value() : prev != hashOf(n - 1)) {
      if (n == 1) {
        check.problem = "a line was removed before line 1";
      } else if (n < lines.size() && prevOf(n + 1) == hashOf(n - 1)) {
        // The line below skips over this one and links to the line above, so this one is the
        // stranger.
        check.problem = numbered(n) + " was inserted";
      } else if (n > 2 && prev == hashOf(n - 2)) {
        check.problem = numbered(n - 1) + " was inserted";
      } else if (linked(n - 1) && *seqOf(n) > *seqOf(n - 1) + 1) {
        check.problem = "a line was removed between lines " + std::to_string(n - 1) + " and " +
                        std::to_string(n);
      } else {
        // The numbers show no gap, so the text above no longer matches the hash taken of it when
        // this line was added.
        check.problem = numbered(n - 1) + " was changed";
      }
      return check;
    }
    if (check.chained > 0 && *seqOf(n) != *seqOf(n - 1) + 1) {
      check.problem = numbered(n) + " was changed: its number does not follow the line before";
      return check;
    }
    ++check.chained;
  }
  // Reached only when no line was objected to; an empty file gets here too, with both counts at 0.
  check.whole = true;
  return check;
}

} // namespace dz
