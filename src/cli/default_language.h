#pragma once

#include <string>

namespace dz {

// The language the settings store names, "English" when it names none or cannot be read.
// The tool only reads the store; it never writes defaults back.
std::string DefaultLanguage();

} // namespace dz
