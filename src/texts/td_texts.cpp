/*
 * Converts texts between the stored, edit and display forms and keeps their flags. Bytes from the
 * display are split into character and kind, then go from placeholders to national letters and on
 * to code page 1252; GetDisplayLine takes the opposite path. AddText and GetEditLine do the same
 * for escaped text. Because the font in Setup chooses the letters, it has to be in place before
 * display lines are converted. File loading and saving are handed to functions that receive this
 * collection.
 */
#include "texts/td_texts.h"

#include "common/strings.h"
#include "language/national_strings.h"
#include "platform/code_pages.h"
#include "texts/text_file.h"
#include "texts/text_range_error.h"

#include <algorithm>

namespace dz {
namespace {

constexpr auto kVariableAttribute = static_cast<unsigned char>(AttributeOf(ckVariable));
constexpr auto kTimeDateAttribute = static_cast<unsigned char>(AttributeOf(ckTimeDate));
constexpr auto kNormalAttribute = static_cast<unsigned char>(AttributeOf(ckNormal));
constexpr int kLastNationalFont = 4;

bool IsHexDigit(char c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F');
}
bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// The display's code for a character of the given attribute byte.
char DisplayByte(char c, unsigned char attribute, const NationalStringList& catalog) {
  const auto byte = static_cast<unsigned char>(c);
  switch (attribute) {
  case kNormalAttribute:
    return c;
  case kVariableAttribute:
    // A variable '7' becomes 0xF7 and 'C' becomes 0xFC. Other characters, such as the '#' read
    // from "##", are sent unchanged.
    if (IsDigit(c)) {
      return static_cast<char>(0xF0 + (byte - '0'));
    }
    return c >= 'A' && c <= 'F' ? static_cast<char>(0xFA + (byte - 'A')) : c;
  case kTimeDateAttribute:
    // No range test: the display shows whatever the byte codes.
    return static_cast<char>((byte - 0x30 + 0xE0) % 256);
  default:
    // Also reached for a character without an attribute, which GetDisplayLine passes as 0.
    throw TextRangeError(catalog.Lookup("sTextAttributeError"));
  }
}

// A display byte as a character and its kind.
std::pair<char, TCharKind> FromDisplayByte(char c) {
  const auto byte = static_cast<unsigned char>(c);
  // 0xE7 reads as a time/date '7' and 0xFC as a variable 'C'. The bytes 0xEA to 0xEF match no
  // range and stay normal characters.
  if (byte >= 0xE0 && byte <= 0xE9) {
    return {static_cast<char>('0' + (byte - 0xE0)), ckTimeDate};
  }
  if (byte >= 0xF0 && byte <= 0xF9) {
    return {static_cast<char>('0' + (byte - 0xF0)), ckVariable};
  }
  if (byte >= 0xFA) {
    return {static_cast<char>('A' + (byte - 0xFA)), ckVariable};
  }
  return {c, ckNormal};
}

// Clamped before the cast, as a negative width would otherwise become a huge unsigned one.
std::size_t StoredWidth(std::int32_t lineWidth) {
  return static_cast<std::size_t>(std::clamp<std::int32_t>(lineWidth, 0, kMaxLineLength));
}

} // namespace

TTdTexts::TTdTexts(UiServices& ui, const NationalStringList& catalog)
    : m_ui(ui), m_catalog(catalog) {
  // In a constructor this runs the class's own Clear, even for a derived object. LineWidth stays 0
  // until SetProduct gives another.
  Clear();
}

std::string TTdTexts::GetDisplayLine(int textIndex, int lineIndex) const {
  const TMessageRecord& message = Items(textIndex).Message;
  const std::string& attributes = message.Attributes.at(Index(lineIndex));
  std::string bytes = Cp1252ToCp850(message.Lines.at(Index(lineIndex)));
  if (NationalSetIndex() <= kLastNationalFont) {
    bytes = ToDeviceCharset(bytes);
  }
  // One index serves both strings, so the conversions above have to keep one byte per character.
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const auto attribute = i < attributes.size() ? static_cast<unsigned char>(attributes[i]) : 0;
    bytes[i] = DisplayByte(bytes[i], attribute, m_catalog);
  }
  return FitToWidth(LineWidth, bytes);
}

void TTdTexts::SetDisplayLine(int textIndex, int lineIndex, std::string_view displayLine) {
  // Without a NUL, find gives npos, the largest size, and the 255 limit applies.
  displayLine = displayLine.substr(0, std::min(displayLine.find('\0'), kMaxLineLength));
  std::string characters;
  std::string attributes;
  for (const char byte : displayLine) {
    // The digit codes come off before the code page conversion, which would take a byte such as
    // 0xE0 for a letter.
    const auto [character, kind] = FromDisplayByte(byte);
    characters += character;
    attributes += AttributeOf(kind);
  }
  if (NationalSetIndex() <= kLastNationalFont) {
    characters = FromDeviceCharset(characters);
  }
  TMessageRecord& message = MutableItem(textIndex).Message;
  std::string& line = message.Lines.at(Index(lineIndex));
  line = TrimTrailingSpaces(Cp850ToCp1252(characters));
  // A "?" the display really sent is counted on both sides; a surplus in the line comes from the
  // conversion. The mark stays when the text's other line converts without loss.
  if (std::count(line.begin(), line.end(), '?') !=
      std::count(characters.begin(), characters.end(), '?')) {
    LostCharacters.set(Index(textIndex));
  }
  // Drops the kinds of the trailing spaces just trimmed.
  attributes.resize(line.size());
  message.Attributes.at(Index(lineIndex)) = std::move(attributes);
}

std::string TTdTexts::GetEditLine(int textIndex, int lineIndex) const {
  const TMessageRecord& message = Items(textIndex).Message;
  const std::string& attributes = message.Attributes.at(Index(lineIndex));
  const std::string characters = Cp1252ToCp850(message.Lines.at(Index(lineIndex)));
  std::string edit;
  // Room for the longest result, an escape mark before each character.
  edit.reserve(characters.size() * 2);
  for (std::size_t i = 0; i < characters.size(); ++i) {
    // A missing attribute becomes 0, which matches neither escape, so the character is handled as
    // normal here, whereas GetDisplayLine raises an error for it.
    const auto attribute = i < attributes.size() ? static_cast<unsigned char>(attributes[i]) : 0;
    const char c = characters[i];
    // The variable "#" and the normal one share a branch body on purpose: see below.
    // NOLINTNEXTLINE(bugprone-branch-clone)
    if (attribute == kVariableAttribute) {
      edit += '#';
    } else if (attribute == kTimeDateAttribute) {
      edit += '^';
    } else if (c == '#') {
      // "##" reads back as a variable-kind "#", which the display is sent as the very
      // byte of a normal "#", so the line the display shows stays the same.
      edit += '#';
    } else if (c == '^') {
      // The edit form has no way to write a normal "^": alone it would take the next
      // character with it. It is left out, and the file writer names such texts.
      continue;
    }
    edit += c;
  }
  return edit;
}

bool TTdTexts::GetPrint(int textIndex) const {
  return (TextFlags.at(Index(textIndex)) & kFlagPrint) != 0;
}

void TTdTexts::SetPrint(int textIndex, bool on) {
  std::uint8_t& flags = TextFlags.at(Index(textIndex));
  // Touches the print bit alone: 131 with print switched off becomes 130, so the alarm and base
  // bits stay.
  flags = static_cast<std::uint8_t>(on ? flags | kFlagPrint : flags & ~kFlagPrint);
}

bool TTdTexts::GetAlarm(int textIndex) const {
  return (TextFlags.at(Index(textIndex)) & kFlagAlarm) != 0;
}

void TTdTexts::SetAlarm(int textIndex, bool on) {
  std::uint8_t& flags = TextFlags.at(Index(textIndex));
  flags = static_cast<std::uint8_t>(on ? flags | kFlagAlarm : flags & ~kFlagAlarm);
}

bool TTdTexts::LoadFromFile(const std::filesystem::path& fileName) {
  return LoadTextFile(*this, fileName, m_ui, m_catalog);
}

bool TTdTexts::SaveToFile(const std::filesystem::path& fileName) {
  return SaveTextFile(*this, fileName, m_ui, m_catalog);
}

void TTdTexts::AddText(std::string_view editText) {
  // Tested before anything is changed, so a refused text leaves the collection as it was.
  if (m_count >= kMaxTexts) {
    throw TextRangeError(m_catalog.Lookup("sToManyTexts"));
  }
  // Lines are stored only when a carriage return is met, so the added one stores the last line.
  // For a text of one line, the second stays empty from the Clear below.
  const std::string text = Cp850ToCp1252(editText) + '\r';
  TMessageRecord& message = MutableItem(m_count).Message;
  // The new text replaces whatever an earlier SetText left at this place.
  MutableItem(m_count).Clear();
  std::string characters;
  std::string attributes;
  std::size_t lineIndex = 0;
  for (std::size_t i = 0; i < text.size() && lineIndex < kLinesPerText; ++i) {
    const char c = text[i];
    if (c == '\r') {
      // The width limits the characters without their escapes: "#1#2" counts as two.
      std::string line =
          TrimTrailingSpaces(FitToWidth(static_cast<int>(StoredWidth(LineWidth)), characters));
      attributes.resize(line.size());
      message.Lines[lineIndex] = std::move(line);
      message.Attributes[lineIndex] = std::move(attributes);
      characters.clear();
      // A moved-from string has no specified content, so it is emptied before the next line is
      // gathered.
      attributes.clear();
      ++lineIndex;
    } else if (c == '#' || c == '^') {
      // The escape takes the next character even when it is a line break.
      const char next = i + 1 < text.size() ? text[++i] : '\0';
      const bool variable = c == '#' && (next == '#' || IsHexDigit(next));
      const bool timeDate = c == '^' && (next == '^' || IsDigit(next));
      // A pair that is no valid escape is dropped whole: "#A" adds a variable 'A', but "#G" and
      // "^A" add nothing.
      if (variable || timeDate) {
        characters += next;
        attributes += AttributeOf(variable ? ckVariable : ckTimeDate);
      }
    } else {
      characters += c;
      attributes += AttributeOf(ckNormal);
    }
  }
  // Raised last, as m_count names the place being filled until then.
  ++m_count;
}

void TTdTexts::Clear() {
  Setup.assign(kSetupLength, ' ');
  SetupFromDisplay = false;
  // Font 5 lies above the national fonts, so display lines skip the placeholder swap until another
  // font is set.
  SetSetupValue(kSetupFont, '5');
  SetSetupValue(kSetupLightLevel, '4');
  SetSetupValue(kSetupKeyFeedback, '1');
  SetSetupValue(kSetupTextFeedback, '1');
  TextFlags.fill(kFlagBase);
  // Passing LineWidth back keeps the width; the one-argument form would put the default product's
  // own in its place.
  SetProduct(kDefaultProductIndex, LineWidth);
  LostCharacters.reset();
  NotLoaded.clear();
  ReaderChanges = {};
  for (TTdMessageType& item : m_items) {
    item.Clear();
  }
  m_count = 0;
}

std::string TTdTexts::GetFlagMarks(int textIndex) const {
  const TProductRecord& product = ProductRecord(ProductIndex);
  std::string marks;
  // A flag the product lacks gives no mark but stays set in TextFlags, so it shows again under a
  // product that has it.
  if (product.HasPrint && GetPrint(textIndex)) {
    marks += Utf8ToCp1252(m_catalog.Lookup("sPrintToggle"));
  }
  if (product.HasAlarm && GetAlarm(textIndex)) {
    marks += Utf8ToCp1252(m_catalog.Lookup("sTextAlarmToggle"));
  }
  return marks;
}

std::string TTdTexts::GetFlagCaption(int textIndex) const {
  std::string caption;
  // Unlike the marks, the caption ignores the product. With print alone it begins with the
  // carriage return.
  if (GetAlarm(textIndex)) {
    caption += m_catalog.Lookup("sAlarm");
  }
  if (GetPrint(textIndex)) {
    caption += '\r' + m_catalog.Lookup("sPrint");
  }
  return caption;
}

} // namespace dz
