/*
 * Folds A to Z to lower case in the hash and the comparison alike, since unordered containers need
 * names that compare equal to hash equal.
 */
#include "language/case_insensitive.h"

#include <algorithm>

namespace dz {
namespace {

constexpr unsigned char Lower(char c) {
  const auto byte = static_cast<unsigned char>(c);
  // 'Q' becomes 'q'; digits, signs and bytes above 127 stay as they are.
  return byte >= 'A' && byte <= 'Z' ? static_cast<unsigned char>(byte - 'A' + 'a') : byte;
}

} // namespace

std::size_t CaseInsensitiveHash::operator()(std::string_view name) const noexcept {
  // FNV-1a over the lower-cased bytes.
  std::size_t hash = 14695981039346656037ULL;
  for (const char c : name) {
    hash = (hash ^ Lower(c)) * 1099511628211ULL;
  }
  return hash;
}

bool CaseInsensitiveEqual::operator()(std::string_view a, std::string_view b) const noexcept {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                    [](char x, char y) { return Lower(x) == Lower(y); });
}

} // namespace dz
