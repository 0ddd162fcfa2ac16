#pragma once

// Qt's own words in the interface language: the file and print dialogs' buttons and labels,
// and the key names that menus show beside their items ("Strg+S" in German). They come
// from Qt's translations (Debian's qt6-translations-l10n), not from the catalog; the
// catalog's "sLocaleName" says which of them a language takes.
//
// Installing or removing Qt's translator makes Qt send every window a LanguageChange
// event, which is what lets a window that is open follow a language switch.

#include <string_view>

namespace dz {

class NationalStringList;

// Installs Qt's translation for the catalog's language in the running application, in
// place of the one installed before; removes it for a language Qt has none for, which then
// keeps Qt's English. Returns whether Qt's words now come from a translation.
bool FollowInterfaceLanguage(const NationalStringList& catalog);

} // namespace dz
