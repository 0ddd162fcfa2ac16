#pragma once

// What every command of the command-line tool works with. The catalog is open in the
// chosen language before a command runs.

#include <functional>
#include <iosfwd>
#include <string>
#include <string_view>

namespace dz {
class NationalStringList;
class UiServices;
} // namespace dz

namespace dz::cli {

class FirstErrorLine;
struct PortResult;

// Exit codes of the tool.
inline constexpr int kExitSuccess = 0;
inline constexpr int kExitFailure = 1;     // a failure that was reported
inline constexpr int kExitUsage = 2;       // the command line was wrong
inline constexpr int kExitDifferences = 3; // verify: the display does not hold the file

struct CliContext {
  UiServices& ui;                    // messages (standard error) and questions
  const NationalStringList& catalog; // the words of messages and listings
  std::ostream& out;                 // what the command reports: information lines, listings
  std::ostream& err;                 // usage errors
  bool dropExtraTexts = false;       // texts a writer has no place for may be left out
  // A display command run on one port fills in what it came to here, for the report on
  // the output; its information lines go to `out`, which is then the error stream.
  PortResult* result = nullptr;
  std::string_view command{};       // the command's name, as the report and record give it
  bool json = false;                // --json: results as JSON on the output
  std::string record{};             // --record FILE: the transfer record; empty for none
  std::string reason{};             // --reason TEXT: why the run is made, for the record
  FirstErrorLine* errors = nullptr; // keeps the first line of `err`, where the tool set one
  // What a run on a port said so far were notes (what loading the file changed), not why
  // it failed: a failure's reason is the first error line after this. Empty: nothing kept.
  std::function<void()> notesSaidSoFar{};
};

} // namespace dz::cli
