/*
 * Parses and edits profile text held in memory, without touching the disk. LineAt cuts off one
 * line and Classify says what it is; the ProfileData constructor and SetProfileString both walk
 * the content through this pair, so reading and writing agree on what is a section or a key.
 * Stored entries keep their quotes until ReadString or SectionEntries passes them through Unquote.
 * SetProfileString does not call the IsWritable checks itself: its caller must, or a line break in
 * a value would start a new line in the file.
 */
#include "platform/profile_file.h"

#include <algorithm>

namespace dz {
namespace {

// Ctrl-Z counts as a blank, as it ends many files written on DOS.
bool IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\v' || c == '\f' || c == '\r' || c == '\x1a';
}

std::string_view Trim(std::string_view s) {
  while (!s.empty() && IsBlank(s.front())) {
    s.remove_prefix(1);
  }
  while (!s.empty() && IsBlank(s.back())) {
    s.remove_suffix(1);
  }
  return s;
}

char LowerAscii(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool SameName(std::string_view a, std::string_view b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                    [](char x, char y) { return LowerAscii(x) == LowerAscii(y); });
}

struct RawLine {
  std::size_t begin;
  std::size_t end;  // before the line end
  std::size_t next; // after the line end
};

// Separate offsets let an edit replace a line's text and leave its line end alone. For "a=1\r\nb"
// at 0 they are 0, 3 and 5. A last line without a line end gets the content's size as `next`,
// which ends the callers' loops.
RawLine LineAt(std::string_view content, std::size_t pos) {
  const std::size_t end = std::min(content.find_first_of("\r\n", pos), content.size());
  std::size_t next = end;
  if (next < content.size()) {
    next += content.compare(next, 2, "\r\n") == 0 ? 2 : 1;
  }
  return {pos, end, next};
}

enum class LineKind { Blank, Comment, Section, Entry };

struct Line {
  LineKind kind = LineKind::Blank;
  std::string_view name; // section name or key
  std::string_view value;
};

Line Classify(std::string_view text) {
  text = Trim(text);
  if (text.empty()) {
    return {};
  }
  if (text.front() == ';') {
    return {LineKind::Comment, {}, {}};
  }
  // The last bracket closes the name, so "[a]b] x" is the section "a]b". A line with "[" but no
  // "]" falls through and is read as an entry.
  const std::size_t close = text.rfind(']');
  if (text.front() == '[' && close != std::string_view::npos) {
    return {LineKind::Section, Trim(text.substr(1, close - 1)), {}};
  }
  // The first "=" splits the line: "a = b=c" has the key "a" and the value "b=c".
  const std::size_t equals = text.find('=');
  if (equals == std::string_view::npos) {
    return {LineKind::Entry, text, {}};
  }
  return {LineKind::Entry, Trim(text.substr(0, equals)), Trim(text.substr(equals + 1))};
}

std::string Unquote(std::string_view value) {
  // The size check keeps a lone quote from counting as both ends. Nothing is trimmed after the
  // quotes go, so blanks inside them survive; the cut to the longest value comes last and does not
  // count the quotes.
  if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
      value.back() == value.front()) {
    value = value.substr(1, value.size() - 2);
  }
  return std::string(value.substr(0, kMaxProfileValue));
}

} // namespace

ProfileData::ProfileData(std::string_view content) {
  for (std::size_t pos = 0; pos < content.size();) {
    const RawLine raw = LineAt(content, pos);
    pos = raw.next;
    const Line line = Classify(content.substr(raw.begin, raw.end - raw.begin));
    if (line.kind == LineKind::Section) {
      // A repeated section gets an item of its own, which FindSection does not reach, as it stops
      // at the first match. Entries ahead of the first section and lines without a key, such as
      // "=5", are dropped.
      m_sections.push_back({std::string(line.name), {}});
    } else if (line.kind == LineKind::Entry && !line.name.empty() && !m_sections.empty()) {
      m_sections.back().entries.emplace_back(line.name, line.value);
    }
  }
}

const ProfileData::Section* ProfileData::FindSection(std::string_view name) const {
  const auto found = std::find_if(m_sections.begin(), m_sections.end(),
                                  [name](const Section& s) { return SameName(s.name, name); });
  return found == m_sections.end() ? nullptr : &*found;
}

std::optional<std::string> ProfileData::ReadString(std::string_view section,
                                                   std::string_view key) const {
  const Section* found = FindSection(section);
  if (found == nullptr) {
    return std::nullopt;
  }
  for (const auto& [name, value] : found->entries) {
    if (SameName(name, key)) {
      return Unquote(value);
    }
  }
  return std::nullopt;
}

std::vector<ProfileData::Entry> ProfileData::SectionEntries(std::string_view section) const {
  std::vector<Entry> result;
  if (const Section* found = FindSection(section)) {
    result.reserve(found->entries.size());
    for (const auto& [name, value] : found->entries) {
      result.emplace_back(name, Unquote(value));
    }
  }
  return result;
}

std::vector<std::string> ProfileData::SectionNames() const {
  std::vector<std::string> names;
  std::size_t used = 1; // the final terminating byte
  for (const Section& section : m_sections) {
    if (section.name.empty()) {
      continue;
    }
    // From 1, the names "ab" and "cde" bring the count to 4 and then 8. The first name that goes
    // over the room ends the list, even if a shorter one follows.
    used += section.name.size() + 1;
    if (used > kSectionNamesRoom) {
      break;
    }
    names.push_back(section.name);
  }
  return names;
}

// Writing

namespace {

bool HasLineBreakOrNul(std::string_view s) {
  // The length 3 is given because the set holds a NUL, at which a plain literal would end.
  return s.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos;
}

bool IsWritableName(std::string_view name) {
  // Names with outer blanks are refused too: reading trims them, so the name would not be found
  // again as given.
  return !name.empty() && Trim(name) == name && name.front() != ';' && name.front() != '[' &&
         !HasLineBreakOrNul(name);
}

// The first LF decides for the whole file. Content without one, even with lone CRs, takes CR LF.
std::string_view LineEndOf(std::string_view content) {
  const std::size_t lf = content.find('\n');
  return lf != std::string_view::npos && (lf == 0 || content[lf - 1] != '\r') ? "\n" : "\r\n";
}

// The value as it must stand on the line to read back as `value`.
std::string StoredValue(std::string_view value) {
  // Tries on the bare value what reading will do to it. A value with a leading blank, or 'x' in
  // its own quotes, changes and so gets double quotes around it; a"b comes through as it is and
  // stays bare.
  const bool needsQuotes = Trim(value) != value || Unquote(value) != value;
  std::string stored;
  stored.reserve(value.size() + 2);
  if (needsQuotes) {
    stored.append(1, '"').append(value).append(1, '"');
  } else {
    stored.append(value);
  }
  return stored;
}

bool EndsWithLineEnd(std::string_view content, std::size_t pos) {
  return pos > 0 && (content[pos - 1] == '\n' || content[pos - 1] == '\r');
}

} // namespace

bool IsWritableSection(std::string_view section) {
  return IsWritableName(section) && section.find(']') == std::string_view::npos;
}

bool IsWritableKey(std::string_view key) {
  return IsWritableName(key) && key.find('=') == std::string_view::npos;
}

bool IsWritableValue(std::string_view value) {
  // Two bytes are kept free for the quotes StoredValue may add, so the longest value is 2045
  // bytes.
  return !HasLineBreakOrNul(value) && value.size() + 2 <= kMaxProfileValue;
}

std::string SetProfileString(std::string_view content, std::string_view section,
                             std::string_view key, std::string_view value) {
  const std::string_view eol = LineEndOf(content);
  const std::string entry = std::string(key) + "=" + StoredValue(value);
  bool inSection = false;
  // Stays npos until the section is found, which later tells a missing key from a missing section.
  std::size_t insertAt = std::string_view::npos;
  for (std::size_t pos = 0; pos < content.size();) {
    const RawLine raw = LineAt(content, pos);
    pos = raw.next;
    const Line line = Classify(content.substr(raw.begin, raw.end - raw.begin));
    if (line.kind == LineKind::Section) {
      // The next section line of whatever name ends the search, so a key of the same name further
      // down is not touched.
      if (inSection) {
        break;
      }
      inSection = insertAt == std::string_view::npos && SameName(line.name, section);
      insertAt = inSection ? raw.next : insertAt;
    } else if (inSection && line.kind == LineKind::Entry && SameName(line.name, key)) {
      std::string result(content);
      // The range leaves out the line end, so this line keeps its own even in a file with mixed
      // ones.
      return result.replace(raw.begin, raw.end - raw.begin, entry);
    } else if (inSection && line.kind != LineKind::Blank) {
      // Blank lines do not move the mark, so a new key lands above those that part the section
      // from the next. In "[a]\r\nx=1\r\n\r\n[b]" it goes in at 10, right after the line x=1.
      insertAt = raw.next;
    }
  }
  std::string result(content);
  if (insertAt != std::string_view::npos) {
    // A last line may lack its line end; without one added first, the new key would run on from
    // it.
    const std::string before = EndsWithLineEnd(content, insertAt) ? "" : std::string(eol);
    return result.insert(insertAt, before + entry + std::string(eol));
  }
  // Closes an open last line first; the second line end then leaves a blank line above the new
  // section. Empty content gets neither.
  if (!result.empty() && !EndsWithLineEnd(result, result.size())) {
    result += eol;
  }
  if (!result.empty()) {
    result += eol;
  }
  return result + "[" + std::string(section) + "]" + std::string(eol) + entry + std::string(eol);
}

} // namespace dz
