#pragma once

// The display protocol as the command-line tool runs it: information lines to standard
// output as the catalog words them, errors to standard error, progress as a bar, and the
// stop request from a flag that Ctrl-C raises.

#include "comm/vek7x.h"

#include <atomic>
#include <iosfwd>

namespace dz::cli {

class ProgressBar;

struct ConsoleOutput {
  std::ostream& out;
  std::ostream& err;
  ProgressBar& progress;
  const std::atomic<bool>& stopRequested;
};

// The console's notification-routing subclass of TVek7x.
class ConsoleVek7x : public TVek7x {
public:
  ConsoleVek7x(DisplayPort port, TTdTexts& texts, UiServices& ui, const NationalStringList& catalog,
               TickSource& ticks, ConsoleOutput console);

protected:
  void DoInfo(std::string_view text) override;
  void DoProgress(int index, int count) override;
  bool DoCancelQuery() override;
  // The clock's success report comes this way too; it goes to standard output.
  void DoError(std::string_view text, int code) override;

private:
  void WriteLine(std::ostream& stream, std::string_view text);

  ConsoleOutput m_console;
};

// The code with which SetClock reports success through DoError.
inline constexpr int kClockSetReport = 16;

} // namespace dz::cli
