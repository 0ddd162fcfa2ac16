/*
 * Turns a display's memory and clock into lines of text and back. Loading reads the file whole and
 * walks it line by line: the model entry creates a blank memory, and later entries overwrite parts
 * of it, with text numbers and widths checked against that model. An Entry is a cursor over one
 * line, used up from the left, that throws with the file and line number at the first thing that
 * does not fit. Saving writes the model first, as loading demands, and leaves out plain parameters
 * and blank text lines.
 */
#include "sim/memory_file.h"
#include "common/quoted_input.h"

#include "common/strings.h"
#include "platform/replacing_file.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace dz::sim {
namespace {

// Far more than the largest memory (200 texts of two escaped 24-byte lines) needs.
constexpr std::uintmax_t kMaxFileSize = 1 << 20;

// Holds a view of the line and a reference to the path, so both must outlive it; LoadMemoryFile
// makes a new one for each line it does not skip.
class Entry {
public:
  Entry(std::string_view text, int lineNumber, const std::filesystem::path& path)
      : m_rest(text), m_lineNumber(lineNumber), m_path(path) {}

  // Being noreturn, it lets callers use a value straight after the check, as LoadMemoryFile does
  // with *model.
  [[noreturn]] void Fail(const std::string& message) const {
    throw MemoryFileError(QuotedPath(m_path) + ":" + std::to_string(m_lineNumber) + ": " + message);
  }

  // The next word, up to a space.
  std::string_view Word() {
    // Without a space, find gives npos, and min turns that into the whole rest of the line.
    const std::size_t end = std::min(m_rest.find(' '), m_rest.size());
    const std::string_view word = m_rest.substr(0, end);
    m_rest.remove_prefix(end);
    while (!m_rest.empty() && m_rest.front() == ' ') {
      m_rest.remove_prefix(1);
    }
    return word;
  }

  // Both bounds are included. from_chars stops quietly at the first character that does not belong
  // to the number, so the test of `end` is what refuses "12x"; a number too big for an int comes
  // back as an error.
  int Number(std::string_view what, int low, int high) {
    const std::string_view word = Word();
    int value = 0;
    const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
    if (word.empty() || error != std::errc() || end != word.data() + word.size() || value < low ||
        value > high) {
      Fail("expected " + std::string(what) + " from " + std::to_string(low) + " to " +
           std::to_string(high) + ", found \"" + std::string(word) + "\"");
    }
    return value;
  }

  // A quoted byte string taking the rest of the line.
  std::string Quoted();

  std::string_view Rest() const { return m_rest; }

  void ExpectEnd() const {
    if (!m_rest.empty()) {
      Fail("unexpected \"" + std::string(m_rest) + "\" at the end of the line");
    }
  }

private:
  std::string_view m_rest;
  int m_lineNumber;
  const std::filesystem::path& m_path;
};

// Gives -1 for anything but a hex digit, which Quoted tests before it computes a byte.
int HexDigit(char c) {
  if (c >= '0' && c <= '9') {
    return c - '0';
  }
  if (c >= 'A' && c <= 'F') {
    return c - 'A' + 10;
  }
  if (c >= 'a' && c <= 'f') {
    return c - 'a' + 10;
  }
  return -1;
}

// The closing quote must be the last character of the line, so even a trailing space is refused.
// The size tests keep that quote out of an escape: in "\" (three characters) the backslash is at
// 1, and 1 + 2 is not below 3, so the entry fails instead of taking the closing quote as data.
std::string Entry::Quoted() {
  const std::string_view text = m_rest;
  if (text.size() < 2 || text.front() != '"' || text.back() != '"') {
    Fail("expected a quoted string");
  }
  std::string bytes;
  for (std::size_t i = 1; i + 1 < text.size(); ++i) {
    if (text[i] != '\\') {
      bytes += text[i];
    } else if (i + 2 < text.size() && (text[i + 1] == '\\' || text[i + 1] == '"')) {
      bytes += text[++i];
    } else if (i + 4 < text.size() && text[i + 1] == 'x' && HexDigit(text[i + 2]) >= 0 &&
               HexDigit(text[i + 3]) >= 0) {
      // F1 gives 15 * 16 + 1 = 241. Adding 3 moves i from the backslash to the last digit, and the
      // loop steps past that.
      bytes += static_cast<char>(HexDigit(text[i + 2]) * 16 + HexDigit(text[i + 3]));
      i += 3;
    } else {
      Fail("a backslash must be followed by \\, \" or xHH");
    }
  }
  m_rest = {};
  return bytes;
}

// Writes what Quoted reads back to the same bytes.
std::string Quote(std::string_view bytes) {
  std::string text = "\"";
  for (const char c : bytes) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '\\' || c == '"') {
      text += '\\';
      text += c;
    } else if (byte >= 0x20 && byte < 0x7F) {
      text += c;
    } else {
      // The unsigned value matters: a negative char would be printed with eight hex digits. Five
      // characters hold \xF1 and the terminator.
      std::array<char, 5> hex{};
      std::snprintf(hex.data(), hex.size(), "\\x%02X", byte);
      text += hex.data();
    }
  }
  return text + "\"";
}

std::string ReadWhole(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    throw MemoryFileError("cannot open " + QuotedPath(path) + ": " + std::strerror(errno));
  }
  // Asks for one byte more than is allowed: a file of exactly 1048576 bytes passes, and a longer
  // one is recognised without reading the rest of it.
  std::string content(kMaxFileSize + 1, '\0');
  file.read(content.data(), static_cast<std::streamsize>(content.size()));
  content.resize(static_cast<std::size_t>(file.gcount()));
  if (content.size() > kMaxFileSize) {
    throw MemoryFileError(QuotedPath(path) + " is too large to be a display memory");
  }
  return content;
}

void ReadText(Entry& entry, DisplayMemory& memory) {
  const int text = entry.Number("a text number", 0, memory.model.maxTextNumber);
  const int line = entry.Number("a line number", 0, 1);
  const std::string bytes = entry.Quoted();
  // Counts bytes after unescaping, so \xF1 takes one place, not four.
  if (bytes.size() > static_cast<std::size_t>(memory.model.lineWidth)) {
    entry.Fail("the line is longer than the " + std::to_string(memory.model.lineWidth) +
               " characters of a " + memory.model.designation);
  }
  memory.texts[static_cast<std::size_t>(text)][static_cast<std::size_t>(line)] =
      FitToWidth(memory.model.lineWidth, bytes);
}

ClockValue ReadClock(Entry& entry) {
  std::string fields(entry.Rest());
  // The dashes must go before parsing, or the 03 in 24-03 would be read as minus 3. "24-03-03
  // 14:07 7" becomes "24 03 03 14 07 7", and anything but spaces after the sixth number fails the
  // entry.
  for (char& c : fields) {
    c = (c == '-' || c == ':') ? ' ' : c;
  }
  ClockValue value;
  std::istringstream parts(fields);
  if (!(parts >> value.year >> value.month >> value.day >> value.hour >> value.minute >>
        value.weekday) ||
      !(parts >> std::ws).eof() || !IsValidClock(value)) {
    entry.Fail("expected the clock as YY-MM-DD HH:MM W (W: 1 = Monday to 7 = Sunday)");
  }
  return value;
}

// Entries other than the model may be repeated, and the last one wins. Only the parameter needs
// ExpectEnd, because the quoted entries and the clock deal with the rest of the line themselves.
void ReadEntry(Entry& entry, std::string_view keyword, StoredDisplay& display) {
  DisplayMemory& memory = display.memory;
  if (keyword == "setup") {
    const std::string setup = entry.Quoted();
    if (setup.size() > kSetupLength) {
      entry.Fail("the setup has more than 32 characters");
    }
    memory.setup = FitToWidth(static_cast<int>(kSetupLength), setup);
  } else if (keyword == "clock") {
    display.clock = ReadClock(entry);
  } else if (keyword == "parameter") {
    const int text = entry.Number("a text number", 0, memory.model.maxTextNumber);
    memory.parameters[static_cast<std::size_t>(text)] =
        static_cast<std::uint8_t>(entry.Number("a parameter byte", 0, 255));
    entry.ExpectEnd();
  } else if (keyword == "text") {
    ReadText(entry, memory);
  } else if (keyword == "model") {
    entry.Fail("the model may be given only once, on the first entry");
  } else {
    entry.Fail("unknown entry \"" + std::string(keyword) + "\"");
  }
}

} // namespace

StoredDisplay LoadMemoryFile(const std::filesystem::path& path) {
  const std::string content = ReadWhole(path);
  std::optional<StoredDisplay> display;
  std::istringstream lines(content);
  std::string line;
  // Skipped lines are counted too, so messages give the line number an editor shows.
  for (int number = 1; std::getline(lines, line); ++number) {
    // getline keeps the carriage return of a CRLF line, which would otherwise follow the closing
    // quote and fail the entry.
    if (!line.empty() && line.back() == '\r') {
      line.pop_back();
    }
    if (line.empty() || line.front() == '#') {
      continue;
    }
    Entry entry(line, number, path);
    const std::string_view keyword = entry.Word();
    if (display) {
      ReadEntry(entry, keyword, *display);
      continue;
    }
    // Until the model is known there is no width or text range to check against, so no other entry
    // may come before it.
    if (keyword != "model") {
      entry.Fail("the first entry must name the model");
    }
    const std::optional<DisplayModel> model = ModelNamed(entry.Rest());
    if (!model) {
      entry.Fail("unknown model \"" + std::string(entry.Rest()) + "\"");
    }
    display = StoredDisplay{DisplayMemory::Blank(*model), std::nullopt};
  }
  // Reached when the file is empty or holds only comments and blank lines.
  if (!display) {
    throw MemoryFileError(QuotedPath(path) + " names no display model");
  }
  return *display;
}

namespace {

std::string Serialize(const StoredDisplay& display) {
  const DisplayMemory& memory = display.memory;
  std::ostringstream out;
  out << "# dizazuz-sim display memory\n";
  out << "model " << memory.model.designation << "\n";
  out << "setup " << Quote(memory.setup) << "\n";
  if (display.clock) {
    const ClockValue& c = *display.clock;
    std::array<char, 32> text{};
    std::snprintf(text.data(), text.size(), "%02d-%02d-%02d %02d:%02d %d", c.year, c.month, c.day,
                  c.hour, c.minute, c.weekday);
    out << "clock " << text.data() << "\n";
  }
  for (std::size_t text = 0; text < memory.parameters.size(); ++text) {
    if (memory.parameters[text] != kPlainTextParameter) {
      out << "parameter " << text << " " << int{memory.parameters[text]} << "\n";
    }
  }
  for (std::size_t text = 0; text < memory.texts.size(); ++text) {
    for (std::size_t line = 0; line < 2; ++line) {
      // A line of nothing but spaces trims to empty and is left out, since loading starts from a
      // blank memory.
      const std::string trimmed = TrimTrailingSpaces(memory.texts[text][line]);
      if (!trimmed.empty()) {
        out << "text " << text << " " << line << " " << Quote(trimmed) << "\n";
      }
    }
  }
  return out.str();
}

} // namespace

// The text is complete before the old file is touched, and a failed replacement reaches the caller
// as a MemoryFileError.
void SaveMemoryFile(const std::filesystem::path& path, const StoredDisplay& display) {
  // A killed simulator must never leave a half-written memory file behind.
  if (const std::error_code error = ReplaceFileContents(path, Serialize(display), 0644)) {
    std::string message = "cannot save ";
    message.append(QuotedPath(path)).append(": ").append(error.message());
    throw MemoryFileError(message);
  }
}

} // namespace dz::sim
