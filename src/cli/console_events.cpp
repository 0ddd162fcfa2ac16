#include "cli/console_events.h"

#include "cli/progress_bar.h"
#include "cli/terminal_ui.h"
#include "common/format.h"
#include "language/national_strings.h"

#include <ostream>

namespace dz::cli {

// A line that ends in a line break (the heading before the texts) leaves the empty line
// to the progress display in a window; on a terminal the bar has a line of its own.
void ConsoleEvents::WriteLine(std::ostream& stream, std::string_view text) {
  m_console.progress.Clear();
  std::string lines = TerminalLines(text);
  while (!lines.empty() && lines.back() == '\n') {
    lines.pop_back();
  }
  stream << lines << '\n' << std::flush;
}

void ConsoleEvents::Info(std::string_view text) {
  WriteLine(m_console.out, text);
}

void ConsoleEvents::Progress(int index, int count) {
  m_console.progress.Show(
      index, count, FormatOrRaw(m_catalog.Lookup("sInfoTransferText"), {index * 1LL, count * 1LL}));
}

bool ConsoleEvents::StopRequested() {
  return m_console.stopRequested.load();
}

void ConsoleEvents::Error(std::string_view text, int code) {
  if (code != kClockSetReport && m_firstError.empty()) {
    m_firstError = text;
  }
  WriteLine(code == kClockSetReport ? m_console.out : m_console.err, text);
}

} // namespace dz::cli
