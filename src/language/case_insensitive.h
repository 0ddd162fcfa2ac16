#pragma once

// Hashing and comparing names without regard to ASCII letter case, for maps that are
// looked up by std::string_view without building a string.

#include <cstddef>
#include <string_view>

namespace dz {

struct CaseInsensitiveHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view name) const noexcept;
};

struct CaseInsensitiveEqual {
  using is_transparent = void;
  bool operator()(std::string_view a, std::string_view b) const noexcept;
};

} // namespace dz
