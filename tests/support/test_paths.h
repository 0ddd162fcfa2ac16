#pragma once

#include <filesystem>

namespace dz::test {

// The repository's root, for fixtures checked in beside the tests.
std::filesystem::path SourceDir();

// The folder that holds every built executable and the message file copied beside them.
std::filesystem::path BinDir();

// A fresh, empty folder for one test, removed again when the returned object dies.
class TempDir {
public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::filesystem::path& Path() const { return m_path; }

private:
  std::filesystem::path m_path;
};

} // namespace dz::test
