#pragma once

// Conversions between the program's UTF-8 and the two 8-bit code pages whose bytes are
// observable: 1252 (the message file, the collection's stored lines, the text file's
// header) and 850 (text lines in files and everything on the serial line). Bytes
// 0x00-0x7F are the same in all three. Every byte value converts; a character that the
// target code page lacks becomes "?".

#include <string>
#include <string_view>

namespace dz {

std::string Cp1252ToUtf8(std::string_view text);
// Each malformed UTF-8 sequence becomes one "?".
std::string Utf8ToCp1252(std::string_view text);

std::string Cp1252ToCp850(std::string_view text);
std::string Cp850ToCp1252(std::string_view text);
char Cp1252ToCp850(char c);
char Cp850ToCp1252(char c);

std::string Cp850ToUtf8(std::string_view text);
// Each malformed UTF-8 sequence becomes one "?".
std::string Utf8ToCp850(std::string_view text);

// Whether every character of `utf8` is in both code pages, so a text keeps it from the
// window (1252) to the display (850) and back; "€" is in 1252 only, "█" in 850 only.
bool InBothCodePages(std::string_view utf8);

} // namespace dz
