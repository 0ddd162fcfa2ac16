#pragma once

// Takes a fuzz input apart into the values one run needs. Every value is read from the
// front; an exhausted input gives zeros and empty strings, so any byte string is a valid
// input and a mutation changes the values it touches rather than the whole layout.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace dz::fuzz {

class FuzzInput {
public:
  FuzzInput(const std::uint8_t* data, std::size_t size)
      : m_rest(reinterpret_cast<const char*>(data), size) {}

  std::uint8_t Byte() {
    if (m_rest.empty()) {
      return 0;
    }
    const auto value = static_cast<std::uint8_t>(m_rest.front());
    m_rest.remove_prefix(1);
    return value;
  }

  // Eight bytes, most significant first.
  std::int64_t Integer() {
    std::uint64_t value = 0;
    for (int i = 0; i < 8; ++i) {
      value = (value << 8) | Byte();
    }
    return static_cast<std::int64_t>(value);
  }

  // A string led by its length byte.
  std::string Field() {
    const std::size_t length = Byte();
    const std::string_view field = m_rest.substr(0, length);
    m_rest.remove_prefix(field.size());
    return std::string{field};
  }

  // Everything not taken yet.
  std::string_view Rest() const { return m_rest; }
  bool Empty() const { return m_rest.empty(); }

private:
  std::string_view m_rest;
};

} // namespace dz::fuzz
