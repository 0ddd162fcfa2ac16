/*
 * Turns setup characters and the print and alarm flags of a text into words for a reader. Font and
 * light values index fixed lists, while the yes, no, alarm and print words come from the catalog
 * through CaptionLabel, which strips the caption marks. No state is kept between calls.
 */
#include "texts/setup_words.h"

#include "common/strings.h"
#include "language/national_strings.h"
#include "texts/td_abstract_texts.h"

#include <array>

namespace dz {
namespace {

constexpr std::array<std::string_view, 10> kFontNames{
    "1. Danish",        "2. UK English",       "3. Swedish",       "4. German",
    "5. Danish CP850",  "6. UK English CP850", "7. Swedish CP850", "8. German CP850",
    "9. Swiss/1 CP850", "10. French CP850"};
constexpr std::array<std::string_view, 4> kLightLevels{"20 %", "40 %", "60 %", "100 %"};

template <std::size_t N>
std::string ListItem(const std::array<std::string_view, N>& items, char value) {
  // Values count from '1', so '1' gives index 0 and ':', the character after '9', gives 9, the
  // tenth font. A space gives -17 and is returned as it stands.
  const int index = value - '1';
  return index >= 0 && index < static_cast<int>(N)
             ? std::string{items[static_cast<std::size_t>(index)]}
             : std::string(1, value);
}

} // namespace

std::string CaptionLabel(std::string_view key, const NationalStringList& catalog) {
  std::string label = catalog.Lookup(key);
  std::erase(label, '&');
  // Trimmed before the colon test, so "Print: " still loses its colon; the second trim takes
  // spaces that stood before the colon.
  label = TrimTrailingSpaces(label);
  if (!label.empty() && label.back() == ':') {
    label.pop_back();
  }
  return TrimTrailingSpaces(label);
}

std::span<const std::string_view> SetupFontNames() {
  return kFontNames;
}

std::string SetupFontName(char font) {
  return ListItem(kFontNames, font);
}

std::string SetupLightLevel(char level) {
  return ListItem(kLightLevels, level);
}

std::string SetupYesNo(char value, const NationalStringList& catalog) {
  if (value == '0' || value == '1') {
    return CaptionLabel(value == '1' ? "sYes" : "sNo", catalog);
  }
  return std::string(1, value);
}

std::string SwitchWords(const TTdAbstractTexts& texts, int textIndex,
                        const NationalStringList& catalog) {
  std::string switches;
  if (texts.GetAlarm(textIndex)) {
    switches = CaptionLabel("sAlarm", catalog);
  }
  if (texts.GetPrint(textIndex)) {
    switches += (switches.empty() ? "" : ", ") + CaptionLabel("sPrint", catalog);
  }
  return switches;
}

} // namespace dz
