#pragma once

// The names of the spreadsheet file's columns and setting rows, shared by its writer and
// its reader. They are the format's own words, the same in every interface language.

#include "texts/td_abstract_texts.h"

#include <array>
#include <string_view>

namespace dz::csv {

enum Column : std::size_t { kText, kLine1, kLine2, kAlarm, kPrint, kColumnCount };
inline constexpr std::array<std::string_view, kColumnCount> kColumnNames{"Text", "Line 1", "Line 2",
                                                                         "Alarm", "Print"};

enum Setting : std::size_t {
  kProduct,
  kFont,
  kLightLevel,
  kKeyFeedback,
  kTextFeedback,
  kSettingCount
};
inline constexpr std::array<std::string_view, kSettingCount> kSettingNames{
    "Product", "Font", "Light level", "Key feedback", "Text feedback"};
// The setup position of each setting but the product, and the characters it may hold.
inline constexpr std::array<int, kSettingCount> kSetupPositions{
    0, kSetupFont, kSetupLightLevel, kSetupKeyFeedback, kSetupTextFeedback};
inline constexpr std::array<std::string_view, kSettingCount> kSetupAllowed{"", "123456789:", "1234",
                                                                           "01", "01"};

inline constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
inline constexpr std::string_view kRowEnd = "\r\n";
inline constexpr std::string_view kOn = "1";
inline constexpr std::string_view kOff = "0";

// Font 10 is ":" in the setup; a spreadsheet shows it as the number a user knows.
inline constexpr std::string_view kFontTenName = "10";
inline constexpr char kFontTenValue = ':';

} // namespace dz::csv
