/*
 * Gives tests the source and binary folders fixed at build time, and ties a uniquely named
 * temporary folder to an object's lifetime.
 */
#include "support/test_paths.h"

#include <cstdlib>
#include <stdexcept>
#include <string>
#include <system_error>

namespace dz::test {

std::filesystem::path SourceDir() {
  return DIZAZUZ_SOURCE_DIR;
}

std::filesystem::path BinDir() {
  return DIZAZUZ_BIN_DIR;
}

TempDir::TempDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "dizazuz-test-XXXXXX").string();
  // mkdtemp replaces the X's in place, so pattern then holds the real name.
  if (mkdtemp(pattern.data()) == nullptr) {
    throw std::runtime_error("cannot create a temporary folder");
  }
  m_path = pattern;
}

TempDir::~TempDir() {
  // With an error code, a failed removal cannot throw out of the destructor.
  std::error_code ignored;
  std::filesystem::remove_all(m_path, ignored);
}

} // namespace dz::test
