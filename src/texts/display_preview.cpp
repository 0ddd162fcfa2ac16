/*
 * Builds the two preview lines of a text by walking its characters beside their attributes. The
 * attribute picks the source of each output character: the clock reading through TimeDateDigit,
 * the variable sample, or the stored character through DrawnCharacter. The overload taking a text
 * number only fetches the stored message and calls the other.
 */
#include "texts/display_preview.h"

#include "platform/code_pages.h"
#include "texts/td_abstract_texts.h"

namespace dz {
namespace {

constexpr int kDigitsPerField = 2;
constexpr int kYearDigits = 100;
constexpr int kBase = 10;

char DigitOf(int value) {
  return static_cast<char>('0' + value % kBase);
}

// A normal character as the display draws it: on fonts 1 to 4 a national letter goes as its
// placeholder, and a placeholder is drawn as that font's letter.
std::string DrawnCharacter(const TTdAbstractTexts& texts, char stored) {
  // The round trip through the device character set applies the font's substitutions; a plain code
  // page conversion would show the stored character instead.
  const std::string device = texts.ToDeviceCharset(Cp1252ToCp850(std::string(1, stored)));
  return Cp850ToUtf8(texts.FromDeviceCharset(device));
}

} // namespace

char TimeDateDigit(char code, const PreviewTime& time) {
  if (code < '0' || code > '9') {
    return code; // no clock field: the display shows its own idea of it
  }
  const int index = code - '0';
  const std::array<int, 5> fields{time.minute, time.hour, time.day, time.month,
                                  time.year % kYearDigits};
  // Each field owns two codes, ones at the even and tens at the odd. Code '3' at hour 17 gives
  // index 3, field 1 and 17 / 10, so '1'; code '8' in 2024 gives '4'.
  const int value = fields[static_cast<std::size_t>(index / kDigitsPerField)];
  return DigitOf(index % kDigitsPerField == 0 ? value : value / kBase);
}

std::array<std::string, 2> DisplayPreview(const TTdAbstractTexts& texts, int textIndex,
                                          const PreviewTime& time, VariableSample sample) {
  return DisplayPreview(texts, texts.Items(textIndex).Message, time, sample);
}

std::array<std::string, 2> DisplayPreview(const TTdAbstractTexts& texts,
                                          const TMessageRecord& message, const PreviewTime& time,
                                          VariableSample sample) {
  std::array<std::string, 2> shown;
  // Declared outside the line loop so that counting runs on from the first line into the second.
  int variables = 0;
  for (std::size_t line = 0; line < kLinesPerText; ++line) {
    const std::string& characters = message.Lines[line];
    const std::string& attributes = message.Attributes[line];
    for (std::size_t i = 0; i < characters.size(); ++i) {
      const char attribute = i < attributes.size() ? attributes[i] : AttributeOf(ckNormal);
      if (attribute == AttributeOf(ckTimeDate)) {
        shown[line] += TimeDateDigit(characters[i], time);
      } else if (attribute == AttributeOf(ckVariable)) {
        ++variables;
        // DigitOf keeps the last decimal digit, so the tenth variable shows 0 and the eleventh 1.
        shown[line] += sample == VariableSample::Zeros ? '0' : DigitOf(variables);
      } else {
        shown[line] += DrawnCharacter(texts, characters[i]);
      }
    }
  }
  return shown;
}

} // namespace dz
