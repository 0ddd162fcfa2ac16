/*
 * Reads the language from the settings, with one fallback for a missing value, an empty value and
 * a SettingsError.
 */
#include "language/default_language.h"

#include "platform/settings_store.h"

namespace dz {

std::string DefaultLanguage() {
  try {
    const TnRegistry registry;
    const std::string language = registry.ReadString(setting::kLanguage).value_or("");
    return language.empty() ? std::string{setting::kDefaultLanguage} : language;
  } catch (const SettingsError&) {
    return std::string{setting::kDefaultLanguage};
  }
}

} // namespace dz
