#include "comm/transfer_record.h"

#include "platform/append_line.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <ctime>

namespace dz {

std::string UtcIsoTime(std::chrono::system_clock::time_point when) {
  const auto seconds = std::chrono::floor<std::chrono::seconds>(when);
  const auto millis = std::chrono::duration_cast<std::chrono::milliseconds>(when - seconds).count();
  const std::time_t time = std::chrono::system_clock::to_time_t(seconds);
  std::tm utc{};
#ifdef _WIN32
  gmtime_s(&utc, &time);
#else
  gmtime_r(&time, &utc);
#endif
  std::array<char, 32> text{};
  const std::size_t length = std::strftime(text.data(), text.size(), "%Y-%m-%dT%H:%M:%S", &utc);
  std::string fraction = std::to_string(millis);
  fraction.insert(0, 3 - std::min<std::size_t>(fraction.size(), 3), '0');
  return std::string{text.data(), length} + '.' + fraction + 'Z';
}

std::string TransferRecordLine(const TransferRecord& record) {
  nlohmann::ordered_json line{
      {"time", UtcIsoTime(record.start)},
      {"seconds", std::round(record.duration.count() * 1000.0) / 1000.0},
      {"command", record.command},
      {"port", record.port},
      {"device", record.device},
      {"model", record.model},
  };
  if (!record.file.empty()) {
    line["file"] = record.file;
    line["sha256"] = record.sha256 ? nlohmann::ordered_json(*record.sha256) : nullptr;
  }
  if (record.texts) {
    line["texts"] = *record.texts;
  }
  if (!record.clock.empty()) {
    line["clock"] = record.clock;
    line["set"] = record.clockSet;
  }
  line["result"] = record.result;
  line["message"] = record.message;
  // Names and messages may hold bytes that are no UTF-8 (a device path is any bytes):
  // they are replaced rather than the record lost.
  return line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

std::string AppendTransferRecord(const std::filesystem::path& file, const TransferRecord& record) {
  return AppendLine(file, TransferRecordLine(record));
}

} // namespace dz
