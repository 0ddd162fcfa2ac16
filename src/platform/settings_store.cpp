/*
 * Keeps settings as lines of a REGEDIT4 text file, held whole in memory: a TnRegistry loads the
 * lines when it is built, reads search them, and a write changes the value's line and saves the
 * whole file again. Lines the parser does not understand stay where they are and are saved with
 * the rest. On Windows the same calls go to the registry instead when the store is the default one
 * and no file is named. Lookups ignore ASCII case and use the first matching key and value. A
 * store that cannot be read or written raises SettingsError, which the two free write functions at
 * the end swallow.
 */
#include "platform/settings_store.h"
#include "common/quoted_input.h"

#include "platform/replacing_file.h"
#include "platform/settings_registry.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

#ifndef _WIN32
#include <pwd.h>
#endif

namespace dz {

namespace {

constexpr std::string_view kHeader = "REGEDIT4";
constexpr std::string_view kKeyPath =
    "HKEY_LOCAL_MACHINE\\SOFTWARE\\MorviskControls\\DIZAZUZ32\\CurrentVersion";
// A settings file is a few hundred bytes; anything far larger is not ours to parse.
constexpr std::uintmax_t kMaxFileSize = std::uintmax_t{1024} * 1024;

// Independent of the locale, so names compare alike on every system; bytes of UTF-8 sequences pass
// through unchanged.
char LowerAscii(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool EqualNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) {
    return false;
  }
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (LowerAscii(a[i]) != LowerAscii(b[i])) {
      return false;
    }
  }
  return true;
}

std::string_view TrimBlanks(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) {
    s.remove_prefix(1);
  }
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) {
    s.remove_suffix(1);
  }
  return s;
}

// The key named by a line such as "[HKEY_...\CurrentVersion]", or nothing for other lines.
std::optional<std::string_view> KeyOfLine(std::string_view line) {
  line = TrimBlanks(line);
  if (line.size() < 2 || line.front() != '[' || line.back() != ']') {
    return std::nullopt;
  }
  return line.substr(1, line.size() - 2);
}

// Reads a quoted, backslash-escaped string at the start of `s`; advances `s` past it.
std::optional<std::string> TakeQuoted(std::string_view& s) {
  if (s.empty() || s.front() != '"') {
    return std::nullopt;
  }
  std::string result;
  for (std::size_t i = 1; i < s.size(); ++i) {
    const char c = s[i];
    if (c == '"') {
      s.remove_prefix(i + 1);
      return result;
    }
    if (c == '\\') {
      // The character after a backslash is taken literally, so \n gives the letter n. A backslash
      // with nothing after it leaves the string unterminated, and the line is no value.
      if (++i == s.size()) {
        return std::nullopt;
      }
      result += s[i];
    } else {
      result += c;
    }
  }
  return std::nullopt;
}

// The inverse of TakeQuoted: a\b is written as "a\\b" and reads back as a\b.
std::string Quoted(std::string_view s) {
  std::string result = "\"";
  for (const char c : s) {
    if (c == '\\' || c == '"') {
      result += '\\';
    }
    result += c;
  }
  return result + '"';
}

struct ValueLine {
  std::string name;
  // A view into the parsed line, valid only while that line lives unchanged; the name is a copy
  // because its escapes are removed.
  std::string_view data; // what follows the "=", blanks trimmed
};

// From "ComPort" = dword:00000003 it gets the name ComPort and the data dword:00000003. Comments,
// key lines and blank lines fail at the opening quote and give nothing.
std::optional<ValueLine> ParseValueLine(std::string_view line) {
  line = TrimBlanks(line);
  auto name = TakeQuoted(line);
  if (!name) {
    return std::nullopt;
  }
  line = TrimBlanks(line);
  if (line.empty() || line.front() != '=') {
    return std::nullopt;
  }
  line.remove_prefix(1);
  return ValueLine{std::move(*name), TrimBlanks(line)};
}

std::optional<std::int32_t> ParseDword(std::string_view data) {
  constexpr std::string_view kPrefix = "dword:";
  // Equal sizes mean a prefix without digits, which is refused rather than read as 0.
  if (data.size() <= kPrefix.size() || !EqualNoCase(data.substr(0, kPrefix.size()), kPrefix)) {
    return std::nullopt;
  }
  const std::string_view digits = data.substr(kPrefix.size());
  // Eight hex digits fill 32 bits; a ninth would push the top ones out of the value.
  if (digits.size() > 8) {
    return std::nullopt;
  }
  std::uint32_t value = 0;
  for (const char c : digits) {
    const char l = LowerAscii(c);
    std::uint32_t digit = 0;
    if (l >= '0' && l <= '9') {
      digit = static_cast<std::uint32_t>(l - '0');
    } else if (l >= 'a' && l <= 'f') {
      digit = static_cast<std::uint32_t>(l - 'a' + 10);
    } else {
      return std::nullopt;
    }
    // For "1f": 0 * 16 + 1 = 1, then 1 * 16 + 15 = 31.
    value = value * 16 + digit;
  }
  return static_cast<std::int32_t>(value);
}

std::optional<std::string> ParseString(std::string_view data) {
  auto text = TakeQuoted(data);
  // TakeQuoted has moved data past the closing quote, so anything but blanks left here makes the
  // value malformed.
  if (!text || !TrimBlanks(data).empty()) {
    return std::nullopt;
  }
  return text;
}

std::string DwordLine(std::string_view name, std::int32_t value) {
  // Eight digits and the terminating zero. A negative value is written as its unsigned bits, -1 as
  // ffffffff, which ParseDword turns back into -1.
  char digits[9];
  std::snprintf(digits, sizeof digits, "%08x", static_cast<std::uint32_t>(value));
  return Quoted(name) + "=dword:" + digits;
}

// A final line feed adds no empty line at the end, so loading and saving again does not make the
// file grow.
std::vector<std::string> SplitLines(const std::string& content) {
  std::vector<std::string> lines;
  std::istringstream in(content);
  std::string line;
  while (std::getline(in, line)) {
    // Every carriage return before the line feed goes: a line kept with one would end in
    // "\r\n" once saved and read differently the next time, so a key line such as
    // "[...]\r\r\n" would come alive only after a write had added the same key below it.
    while (!line.empty() && line.back() == '\r') {
      line.pop_back();
    }
    lines.push_back(std::move(line));
  }
  return lines;
}

std::vector<std::string> ReadStoreLines(const std::filesystem::path& fileName) {
  std::error_code error;
  const auto status = std::filesystem::status(fileName, error);
  // Tested before the error, which may be set for a missing file as well: no file yet is an empty
  // store, not a failure.
  if (status.type() == std::filesystem::file_type::not_found) {
    return {};
  }
  if (error || status.type() != std::filesystem::file_type::regular) {
    throw SettingsError("The settings file " + QuotedPath(fileName) + " cannot be read.");
  }
  std::ifstream in(fileName, std::ios::binary);
  const auto size = std::filesystem::file_size(fileName, error);
  if (!in || error || size > kMaxFileSize) {
    throw SettingsError("The settings file " + QuotedPath(fileName) + " cannot be read.");
  }
  std::string content(static_cast<std::size_t>(size), '\0');
  in.read(content.data(), static_cast<std::streamsize>(content.size()));
  // The file may have become shorter since its size was taken; without this the rest would stay as
  // zero bytes.
  content.resize(static_cast<std::size_t>(in.gcount()));
  return SplitLines(content);
}

// Writes `content` as the whole store; a failure leaves the old store as it was.
void ReplaceFileAtomically(const std::filesystem::path& target, const std::string& content) {
  const std::filesystem::path folder = target.parent_path();
  std::error_code ignored;
  if (!folder.empty()) {
    // A failure here needs no report of its own: without the folder the write below fails and
    // gives the reason.
    std::filesystem::create_directories(folder, ignored);
  }
  // The mode, access for the owner only, applies to a new store; an existing one keeps its
  // permission bits.
  if (const std::error_code failure = ReplaceFileContents(target, content, 0600)) {
    throw SettingsError("Cannot write the settings file " + QuotedPath(target) + ": " +
                        failure.message());
  }
}

} // namespace

std::optional<std::filesystem::path> SettingsFileOverride() {
  // A variable set to nothing counts as not set.
  if (const char* explicitPath = std::getenv(setting::kStoreOverrideVariable);
      explicitPath && *explicitPath) {
    return explicitPath;
  }
  return std::nullopt;
}

std::filesystem::path SettingsFilePath() {
  if (auto explicitPath = SettingsFileOverride()) {
    return std::move(*explicitPath);
  }
  std::filesystem::path config;
#ifdef _WIN32
  // The user's roaming profile, which follows the user as the registry's user part does.
  if (const wchar_t* appData = _wgetenv(L"APPDATA"); appData && *appData) {
    config = appData;
  } else {
    config = std::filesystem::temp_directory_path();
  }
#else
  // A relative XDG_CONFIG_HOME is ignored, since it would name a different store from each working
  // folder; HOME comes next, then the user's passwd entry.
  if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg == '/') {
    config = xdg;
  } else if (const char* home = std::getenv("HOME"); home && *home) {
    config = std::filesystem::path(home) / ".config";
  } else if (const passwd* user = getpwuid(getuid()); user && user->pw_dir) {
    config = std::filesystem::path(user->pw_dir) / ".config";
  } else {
    config = std::filesystem::temp_directory_path();
  }
#endif
  return config / "MorviskControls" / "DIZAZUZ32.reg";
}

// The lines are read through m_fileName, so the class must declare it before m_lines. Links are
// resolved once here, so loading and saving use the same file. The file is read even where the
// registry then answers, and an unreadable one throws.
TnRegistry::TnRegistry(const std::filesystem::path& fileName)
    : m_fileName(FileBehindLinks(fileName)), m_lines(ReadStoreLines(m_fileName)) {}

namespace {

// Index range [first, last) of the value lines of our key, or nothing when it is absent.
struct KeyRange {
  std::size_t first;
  std::size_t last;
};

std::optional<KeyRange> FindKey(const std::vector<std::string>& lines) {
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const auto key = KeyOfLine(lines[i]);
    if (key && EqualNoCase(*key, kKeyPath)) {
      // The block runs to the next key line of any name or to the end of the file. With the key at
      // index 2 and another at 5 the range is [3, 5), blank and unparsed lines included.
      std::size_t end = i + 1;
      while (end < lines.size() && !KeyOfLine(lines[end])) {
        ++end;
      }
      return KeyRange{i + 1, end};
    }
  }
  return std::nullopt;
}

std::optional<std::size_t> FindValue(const std::vector<std::string>& lines, std::string_view name) {
  const auto range = FindKey(lines);
  for (std::size_t i = range ? range->first : 0; range && i < range->last; ++i) {
    const auto value = ParseValueLine(lines[i]);
    if (value && EqualNoCase(value->name, name)) {
      return i;
    }
  }
  return std::nullopt;
}

} // namespace

#ifdef _WIN32
namespace {

// The registry itself holds the settings on Windows, unless a store file is named.
bool InRegistry(const std::filesystem::path& fileName) {
  // Both sides have passed through FileBehindLinks, so they compare equal for the default store; a
  // TnRegistry built on another file keeps using that file.
  return !SettingsFileOverride() && fileName == FileBehindLinks(SettingsFilePath());
}

} // namespace
#endif

std::optional<std::int32_t> TnRegistry::ReadInteger(std::string_view name) const {
#ifdef _WIN32
  if (InRegistry(m_fileName)) {
    return RegistryReadInteger(name);
  }
#endif
  const auto index = FindValue(m_lines, name);
  // FindValue has already parsed this line, so the parse cannot come back empty. Data of the other
  // type gives nothing, as a missing value does.
  return index ? ParseDword(ParseValueLine(m_lines[*index])->data) : std::nullopt;
}

std::optional<std::string> TnRegistry::ReadString(std::string_view name) const {
#ifdef _WIN32
  if (InRegistry(m_fileName)) {
    return RegistryReadString(name);
  }
#endif
  const auto index = FindValue(m_lines, name);
  return index ? ParseString(ParseValueLine(m_lines[*index])->data) : std::nullopt;
}

void TnRegistry::SetValueLine(std::string_view name, std::string line) {
  // This goes first: it shifts every index by two, and it ensures that m_lines.back() below has a
  // line to look at.
  if (m_lines.empty() || TrimBlanks(m_lines.front()) != kHeader) {
    m_lines.insert(m_lines.begin(), {std::string{kHeader}, std::string{}});
  }
  if (const auto index = FindValue(m_lines, name)) {
    // The first match is replaced where it stands, as that is the one reads find.
    m_lines[*index] = std::move(line);
    RemoveLaterDuplicates(*index, name);
    return;
  }
  auto range = FindKey(m_lines);
  if (!range) {
    // A blank line separates the new key from what precedes it. In a new store the header already
    // brought one, so the key lands at index 2 and its empty range is [3, 3).
    if (!m_lines.back().empty()) {
      m_lines.emplace_back();
    }
    m_lines.push_back("[" + std::string{kKeyPath} + "]");
    range = KeyRange{m_lines.size(), m_lines.size()};
  }
  std::size_t at = range->last;
  // Steps back over blank lines at the block's end, so the value joins the others: with a value at
  // 3, a blank at 4 and the next key at 5, it goes in at 4.
  while (at > range->first && TrimBlanks(m_lines[at - 1]).empty()) {
    --at;
  }
  m_lines.insert(m_lines.begin() + static_cast<std::ptrdiff_t>(at), std::move(line));
}

void TnRegistry::RemoveLaterDuplicates(std::size_t kept, std::string_view name) {
  // A later duplicate would only confuse a person reading the file.
  const auto range = FindKey(m_lines);
  // Going backwards, an erase moves only lines already visited. With last 6 and kept 3 it visits 5
  // and 4 and stops before the kept line. The range exists because kept was found in it.
  for (std::size_t i = range->last; i-- > kept + 1;) {
    const auto value = ParseValueLine(m_lines[i]);
    if (value && EqualNoCase(value->name, name)) {
      m_lines.erase(m_lines.begin() + static_cast<std::ptrdiff_t>(i));
    }
  }
}

void TnRegistry::Save() const {
  std::string content;
  for (const auto& line : m_lines) {
    content += line;
    content += '\n';
  }
  ReplaceFileAtomically(m_fileName, content);
}

void TnRegistry::WriteValueLine(std::string_view name, std::string line) {
  // If the save fails, the old lines come back, so later reads match the file and a later save
  // does not carry the failed change along.
  auto saved = m_lines;
  SetValueLine(name, std::move(line));
  try {
    Save();
  } catch (...) {
    m_lines = std::move(saved);
    throw;
  }
}

void TnRegistry::WriteInteger(std::string_view name, std::int32_t value) {
#ifdef _WIN32
  if (InRegistry(m_fileName)) {
    RegistryWriteInteger(name, value);
    return;
  }
#endif
  WriteValueLine(name, DwordLine(name, value));
}

void TnRegistry::WriteString(std::string_view name, std::string_view value) {
  // A line break would split the value over two lines of the file. The explicit length 3 keeps the
  // zero byte in the searched set, where the literal alone would end. Testing before the registry
  // branch makes both stores refuse the same values.
  if (value.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos) {
    throw SettingsError("A setting cannot hold a line break.");
  }
#ifdef _WIN32
  if (InRegistry(m_fileName)) {
    RegistryWriteString(name, value);
    return;
  }
#endif
  WriteValueLine(name, Quoted(name) + "=" + Quoted(value));
}

// Reading can write: a missing or malformed value is stored as the default, so this can throw
// SettingsError where ReadInteger would return nothing.
std::int32_t TnRegistry::ReadIntegerDefault(std::string_view name, std::int32_t defaultValue) {
  if (const auto value = ReadInteger(name)) {
    return *value;
  }
  WriteInteger(name, defaultValue);
  return defaultValue;
}

std::string TnRegistry::ReadStringDefault(std::string_view name, std::string_view defaultValue) {
  // An empty string counts as missing here and is overwritten with the default; ReadString is the
  // one that tells the two apart.
  if (auto value = ReadString(name); value && !value->empty()) {
    return std::move(*value);
  }
  WriteString(name, defaultValue);
  return std::string{defaultValue};
}

void WriteSettingInteger(std::string_view name, std::int32_t value) noexcept {
  try {
    // The store is loaded afresh for each call, so changes saved earlier by others are kept.
    // Finding the path and loading happen inside the try because both can throw, which would end
    // the program in a noexcept function.
    TnRegistry(SettingsFilePath()).WriteInteger(name, value);
  } catch (...) {
    // The choice stays in force for this run; the store is not worth a message.
  }
}

void WriteSettingString(std::string_view name, std::string_view value) noexcept {
  try {
    TnRegistry(SettingsFilePath()).WriteString(name, value);
  } catch (...) {
    // As above.
  }
}

} // namespace dz
