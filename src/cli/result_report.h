#pragma once

// How a command's results reach standard output: as lines for people, or with --json as
// JSON with English keys, one document for one result and one line per port for several.
// Also the transfer record's line for a port's run.

#include "cli/port_result.h"

#include <chrono>
#include <iosfwd>
#include <string>
#include <string_view>

namespace dz {
struct ComPortEntry;
class TTdTexts;
} // namespace dz

namespace dz::cli {

// ok, differs, stopped or failed.
std::string ResultWord(const PortResult& result);

// One port's result, the only one of the run.
void ReportResult(std::ostream& out, const PortResult& result, bool json);
// One of several ports' results: each line led by the port's name and a summary line
// ("COM1: ok", "COM2: failed: why"), or one JSON line.
void ReportPortResult(std::ostream& out, const PortResult& result, bool json);

// Appends the result, with the run's `reason`, to the transfer record `file`; an empty
// string, or why it could not.
std::string RecordResult(const std::string& file, const PortResult& result,
                         std::chrono::system_clock::time_point start,
                         std::chrono::duration<double> duration, const std::string& reason);

// {"error": {"code": CODE, "message": ...}} and a line break.
std::string ErrorJson(std::string_view code, std::string_view message);

// "ports" with --json: one port as a JSON line (no line break).
std::string PortJson(const ComPortEntry& entry);
// "info" with --json: the file's model, setup and texts as one document (no line break).
std::string InfoJson(const TTdTexts& texts, const std::string& file);

// The display's clock (a two-digit year) as JSON and the record give it:
// YYYY-MM-DDTHH:MM:SS.
std::string IsoClock(const ClockTime& time);

} // namespace dz::cli
