#include "cli/console_vek7x.h"

#include "cli/progress_bar.h"
#include "cli/terminal_ui.h"
#include "common/format.h"

#include <ostream>

namespace dz::cli {

ConsoleVek7x::ConsoleVek7x(DisplayPort port, TTdTexts& texts, UiServices& ui,
                           const NationalStringList& catalog, TickSource& ticks,
                           ConsoleOutput console)
    : TVek7x(std::move(port), texts, ui, catalog, ticks), m_console(console) {}

// A line that ends in a line break (the heading before the texts) leaves the empty line
// to the progress display in a window; on a terminal the bar has a line of its own.
void ConsoleVek7x::WriteLine(std::ostream& stream, std::string_view text) {
  m_console.progress.Clear();
  std::string lines = TerminalLines(text);
  while (!lines.empty() && lines.back() == '\n') {
    lines.pop_back();
  }
  stream << lines << '\n' << std::flush;
}

void ConsoleVek7x::DoInfo(std::string_view text) {
  WriteLine(m_console.out, text);
}

void ConsoleVek7x::DoProgress(int index, int count) {
  m_console.progress.Show(index, count,
                          FormatOrRaw(Text("sInfoTransferText"), {index * 1LL, count * 1LL}));
}

bool ConsoleVek7x::DoCancelQuery() {
  return m_console.stopRequested.load();
}

void ConsoleVek7x::DoError(std::string_view text, int code) {
  WriteLine(code == kClockSetReport ? m_console.out : m_console.err, text);
}

} // namespace dz::cli
