/*
 * Holds the part of the text collection that needs neither digit codes nor files: copying whole
 * contents, storing lines and records, reading setup characters and swapping national letters for
 * placeholders. The font character in Setup steers that swap, so the same bytes translate
 * differently once the setup changes. SetLine and SetText leave each attribute string as long as
 * its line, while SetContent stores records just as given.
 */
#include "texts/td_abstract_texts.h"

#include "common/strings.h"

#include <algorithm>

namespace dz {
namespace {

// Order matters: the character at one index here pairs with the same index in each row below, so a
// row needs six characters.
constexpr std::string_view kPlaceholders = "}][{|\\";

// The code page 850 letters that the placeholders show on the seven-bit fonts 1 to 4.
constexpr std::array<std::string_view, 4> kNationalLetters{
    "\x86\x8F\x92\x91\x9B\x9D", // 1 Danish: å Å Æ æ ø Ø
    "}][{|\\",                  // 2 UK English: the placeholders themselves
    "\x86\x8F\x8E\x84\x94\x99", // 3 Swedish: å Å Ä ä ö Ö
    "\x81\x9A\x8E\x84\x94\x99", // 4 German: ü Ü Ä ä ö Ö
};

constexpr int kLastNationalFont = 4;

// Every character of `s` found in `from` replaced by the one at the same place in `to`.
std::string Translate(std::string_view s, std::string_view from, std::string_view to) {
  std::string result{s};
  for (char& c : result) {
    // Each character is looked up once, before it is overwritten, so a replacement is not replaced
    // again.
    const auto at = from.find(c);
    if (at != std::string_view::npos) {
      c = to[at];
    }
  }
  return result;
}

// Needs a font of 1 to 4, as the index is not checked. Both callers return early for higher fonts,
// and NationalSetIndex gives at least 1.
std::string_view NationalLetters(int font) {
  return kNationalLetters[static_cast<std::size_t>(font - 1)];
}

} // namespace

TextsContent TTdAbstractTexts::Content() const {
  TextsContent content{ProductIndex, LineWidth, Setup, SetupFromDisplay, TextFlags, {}, m_count};
  for (std::size_t i = 0; i < m_items.size(); ++i) {
    content.messages[i] = m_items[i].Message;
  }
  return content;
}

void TTdAbstractTexts::SetContent(const TextsContent& content) {
  // The saved width goes in with the product, so a width other than the model's own is restored
  // too.
  SetProduct(content.productIndex, content.lineWidth);
  Setup = content.setup;
  SetupFromDisplay = content.setupFromDisplay;
  TextFlags = content.textFlags;
  for (std::size_t i = 0; i < m_items.size(); ++i) {
    m_items[i].Message = content.messages[i];
  }
  m_count = content.count;
}

std::string TTdAbstractTexts::GetLine(int textIndex, int lineIndex) const {
  return Items(textIndex).Message.Lines.at(Index(lineIndex));
}

void TTdAbstractTexts::SetLine(int textIndex, int lineIndex, std::string_view text) {
  TMessageRecord& message = MutableItem(textIndex).Message;
  std::string& line = message.Lines.at(Index(lineIndex));
  line = text.substr(0, kMaxLineLength);
  // Sized from the cut line, not from `text`, so both strings stay equally long; the old kinds are
  // dropped.
  message.Attributes.at(Index(lineIndex)).assign(line.size(), AttributeOf(ckNormal));
}

TMessageRecord FittedToWidth(const TMessageRecord& record, std::int32_t lineWidth) {
  TMessageRecord copy = record;
  const auto width =
      static_cast<std::size_t>(std::clamp<std::int32_t>(lineWidth, 0, kMaxLineLength));
  for (std::size_t line = 0; line < kLinesPerText; ++line) {
    copy.Lines[line] = TrimTrailingSpaces(std::string_view{copy.Lines[line]}.substr(0, width));
    std::string& attributes = copy.Attributes[line];
    // Added positions get a space, which the next step turns into the normal kind: a line of 5
    // with 3 attributes ends with two normal ones.
    attributes.resize(copy.Lines[line].size(), ' ');
    std::replace(attributes.begin(), attributes.end(), ' ', AttributeOf(ckNormal));
  }
  return copy;
}

void TTdAbstractTexts::SetText(int textIndex, const TMessageRecord& record) {
  MutableItem(textIndex).Message = FittedToWidth(record, LineWidth);
}

int TTdAbstractTexts::NationalSetIndex() const {
  const auto font = static_cast<unsigned char>(SetupValue(kSetupFont));
  // '5' gives 5 and ':' gives 10; a space or '0' falls back to 1.
  return font > '0' ? font - '0' : 1;
}

std::string TTdAbstractTexts::ToDeviceCharset(std::string_view s) const {
  const int font = NationalSetIndex();
  if (font > kLastNationalFont) {
    return std::string{s};
  }
  return Translate(s, NationalLetters(font), kPlaceholders);
}

std::string TTdAbstractTexts::FromDeviceCharset(std::string_view s) const {
  const int font = NationalSetIndex();
  if (font > kLastNationalFont) {
    return std::string{s};
  }
  return Translate(s, kPlaceholders, NationalLetters(font));
}

char TTdAbstractTexts::SetupValue(int position) const {
  const auto index = static_cast<std::size_t>(position - 1);
  return position >= 1 && index < Setup.size() ? Setup[index] : ' ';
}

void TTdAbstractTexts::SetSetupValue(int position, char value) {
  if (position < 1 || static_cast<std::size_t>(position) > kSetupLength) {
    return;
  }
  const auto index = static_cast<std::size_t>(position - 1);
  // A short setup grows just far enough: setting position 7 of a one-character setup leaves spaces
  // at 2 to 6.
  if (Setup.size() <= index) {
    Setup.resize(index + 1, ' ');
  }
  Setup[index] = value;
}

std::string MergedSetup(std::string_view displaySetup, std::string_view ownSetup) {
  std::string merged{displaySetup.substr(0, kSetupLength)};
  merged.resize(kSetupLength, ' ');
  for (const int position : kFileSetupPositions) {
    const auto index = static_cast<std::size_t>(position - 1);
    // Where the own setup is too short, a space replaces the display's value instead of letting it
    // through.
    merged[index] = index < ownSetup.size() ? ownSetup[index] : ' ';
  }
  return merged;
}

int TextsHoldingSomething(const TextsContent& content) {
  int count = 0;
  for (const TMessageRecord& message : content.messages) {
    // A text counts once whether one line or both are filled. Only length is tested, so a line of
    // spaces counts.
    count += message.Lines[0].empty() && message.Lines[1].empty() ? 0 : 1;
  }
  return count;
}

} // namespace dz
