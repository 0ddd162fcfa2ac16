#include "language/default_language.h"

#include "platform/settings_store.h"

namespace dz {

std::string DefaultLanguage() {
  constexpr std::string_view kFallback = "English";
  try {
    const TnRegistry registry;
    const std::string language = registry.ReadString(setting::kLanguage).value_or("");
    return language.empty() ? std::string{kFallback} : language;
  } catch (const SettingsError&) {
    return std::string{kFallback};
  }
}

} // namespace dz
