#include "support/test_paths.h"

#include <cstdlib>
#include <random>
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
#ifdef _WIN32
  // No mkdtemp there: a new folder under a random name, which create_directory makes only
  // when nothing has that name yet.
  std::random_device random;
  for (int attempt = 0; attempt < 100; ++attempt) {
    const std::filesystem::path candidate =
        std::filesystem::temp_directory_path() / ("dizazuz-test-" + std::to_string(random()));
    std::error_code error;
    if (std::filesystem::create_directory(candidate, error)) {
      m_path = candidate;
      return;
    }
  }
  throw std::runtime_error("cannot create a temporary folder");
#else
  std::string pattern = (std::filesystem::temp_directory_path() / "dizazuz-test-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) {
    throw std::runtime_error("cannot create a temporary folder");
  }
  m_path = pattern;
#endif
}

TempDir::~TempDir() {
  // With an error code, a failed removal cannot throw out of the destructor.
  std::error_code ignored;
  std::filesystem::remove_all(m_path, ignored);
}

} // namespace dz::test
