#pragma once

// The display setup and the switches in the words a person reads: the same words wherever
// the texts are shown outside the window's own controls (the command-line tool's listing,
// the printed pages). Labels come from the catalog; the font list and light levels are the
// properties page's fixed items.

#include <span>
#include <string>
#include <string_view>

namespace dz {

class NationalStringList;
class TTdAbstractTexts;

// A window caption as a label: without its accelerator mark and closing colon.
std::string CaptionLabel(std::string_view key, const NationalStringList& catalog);

// The ten display fonts as the properties page lists them, font "1" first.
std::span<const std::string_view> SetupFontNames();

// A setup value as the properties page names it; a value outside its list as it stands.
std::string SetupFontName(char font);
std::string SetupLightLevel(char level);
std::string SetupYesNo(char value, const NationalStringList& catalog);

// "Alarm, Print", or the one that is on, or nothing.
std::string SwitchWords(const TTdAbstractTexts& texts, int textIndex,
                        const NationalStringList& catalog);

} // namespace dz
