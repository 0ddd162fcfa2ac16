#pragma once

// Strict UTF-8 validation, for files that must be UTF-8 and are refused otherwise.

#include <cstddef>
#include <optional>
#include <string_view>

namespace dz {

// The offset of the first byte that does not begin a well-formed UTF-8 sequence
// (overlong forms, surrogates and code points above U+10FFFF count as malformed), or
// nothing when every byte is part of one.
std::optional<std::size_t> FirstInvalidUtf8(std::string_view text);

} // namespace dz
