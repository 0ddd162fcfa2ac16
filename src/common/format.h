#pragma once

// The one formatter for catalog texts. Catalog texts come from a data file, so they are
// untrusted format strings: nothing here ever hands them to a printf-family function.
// Supported: %s, %d, %i, %u, %x, %X, %c with flags "-0+ #", a width and a precision
// (such as %.3d), and %%. Anything else, or a placeholder that does not match its
// argument, raises FormatError.

#include <initializer_list>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>

namespace dz {

using FormatArg = std::variant<long long, std::string>;

class FormatError : public std::runtime_error {
public:
  explicit FormatError(std::string_view formatText);
  // The offending format text, shown in place of the message it should have made.
  [[nodiscard]] const std::string& Format() const { return m_formatText; }

private:
  std::string m_formatText;
};

// Formats `format` with `args`; raises FormatError on any mismatch.
std::string FormatText(std::string_view format, std::span<const FormatArg> args);
std::string FormatText(std::string_view format, std::initializer_list<FormatArg> args);

// As FormatText, but a format that does not fit its arguments gives the format text
// itself: what every caller that only shows a message wants.
std::string FormatOrRaw(std::string_view format, std::initializer_list<FormatArg> args);

} // namespace dz
