#pragma once

#include <string>

namespace dz {

// The language the settings store names, setting::kDefaultLanguage when it names none or
// cannot be read.
// Only reads the store; never writes defaults back, as the programs that run without the
// window (the command-line tool, the PDF export) must not change the settings.
std::string DefaultLanguage();

} // namespace dz
