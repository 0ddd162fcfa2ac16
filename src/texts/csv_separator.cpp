/*
 * Maps the three separators to their characters and names, and picks one from a file's header or
 * from the settings store. The kNames table drives the name lookups and the header count, and
 * comma is the fallback throughout.
 */
#include "texts/csv_separator.h"

#include "common/strings.h"
#include "platform/settings_store.h"

#include <array>
#include <utility>

namespace dz {
namespace {

// The order matters: the first entry is the fallback name and wins a tie in SeparatorOfHeader.
constexpr std::array<std::pair<CsvSeparator, std::string_view>, 3> kNames{{
    {CsvSeparator::Comma, "comma"},
    {CsvSeparator::Semicolon, "semicolon"},
    {CsvSeparator::Tab, "tab"},
}};

} // namespace

char SeparatorCharacter(CsvSeparator separator) {
  switch (separator) {
  case CsvSeparator::Semicolon:
    return ';';
  case CsvSeparator::Tab:
    return '\t';
  case CsvSeparator::Comma:
    break;
  }
  return ',';
}

std::string_view SeparatorName(CsvSeparator separator) {
  for (const auto& [value, name] : kNames) {
    if (value == separator) {
      return name;
    }
  }
  return kNames[0].second;
}

// Letter case is ignored for ASCII, so "TAB" names the tab.
std::optional<CsvSeparator> SeparatorNamed(std::string_view name) {
  const std::string upper = UpperCaseAscii(name);
  for (const auto& [value, known] : kNames) {
    if (upper == UpperCaseAscii(known)) {
      return value;
    }
  }
  return std::nullopt;
}

CsvSeparator SeparatorOfHeader(std::string_view bytes) {
  std::array<int, kNames.size()> counts{};
  bool quoted = false;
  for (const char c : bytes) {
    // A doubled quote flips the state twice and so leaves it unchanged. In Text;"a,b,c";Print the
    // two semicolons count and the commas do not.
    if (c == '"') {
      quoted = !quoted;
    } else if (!quoted && (c == '\n' || c == '\r')) {
      break;
    } else if (!quoted) {
      for (std::size_t i = 0; i < kNames.size(); ++i) {
        counts[i] += c == SeparatorCharacter(kNames[i].first) ? 1 : 0;
      }
    }
  }
  std::size_t best = 0;
  for (std::size_t i = 1; i < counts.size(); ++i) {
    // Strictly greater, so equal counts, including all zero, keep the earlier entry.
    if (counts[i] > counts[best]) {
      best = i;
    }
  }
  return kNames[best].first;
}

CsvSeparator SavedCsvSeparator() {
  try {
    // A missing value becomes an empty name, which matches no entry and so ends as a comma, like
    // an unknown name.
    const TnRegistry registry;
    return SeparatorNamed(registry.ReadString(setting::kCsvSeparator).value_or(""))
        .value_or(CsvSeparator::Comma);
  } catch (const SettingsError&) {
    return CsvSeparator::Comma;
  }
}

} // namespace dz
