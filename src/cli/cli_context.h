#pragma once

// What every command of the command-line tool works with. The catalog is open in the
// chosen language before a command runs.

#include <iosfwd>

namespace dz {
class NationalStringList;
class UiServices;
} // namespace dz

namespace dz::cli {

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
};

} // namespace dz::cli
