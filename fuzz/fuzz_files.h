#pragma once

// What the fuzz targets that read files share: a private scratch folder for the run and
// the catalog shipped with the program.

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

namespace dz::fuzz {

// Stops the run with a message: a finding.
[[noreturn]] inline void Finding(std::string_view what) {
  std::fprintf(stderr, "FINDING: %.*s\n", static_cast<int>(what.size()), what.data());
  std::abort();
}

// A folder of its own for one fuzzing process, removed when the process ends. It lies in
// memory where the system offers that, since saving flushes every file to the disk.
class ScratchDir {
public:
  ScratchDir() {
    std::error_code error;
    const std::filesystem::path base = std::filesystem::is_directory("/dev/shm", error)
                                           ? std::filesystem::path("/dev/shm")
                                           : std::filesystem::temp_directory_path();
    std::string name = (base / "dizazuz-fuzz-XXXXXX").string();
    if (mkdtemp(name.data()) == nullptr) {
      std::perror("mkdtemp");
      std::abort();
    }
    m_path = name;
  }
  ~ScratchDir() {
    std::error_code ignored;
    std::filesystem::remove_all(m_path, ignored);
  }
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;

  std::filesystem::path File(std::string_view name) const { return m_path / name; }

private:
  std::filesystem::path m_path;
};

inline void WriteFile(const std::filesystem::path& file, std::string_view bytes) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) {
    std::perror("writing a scratch file");
    std::abort();
  }
}

inline std::string ReadFile(const std::filesystem::path& file) {
  std::error_code error;
  std::string bytes(std::filesystem::file_size(file, error), '\0');
  std::ifstream in(file, std::ios::binary);
  if (error || !in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()))) {
    Finding("a file written by the program cannot be read back");
  }
  return bytes;
}

inline std::filesystem::path ShippedCatalog() {
  return std::filesystem::path(DIZAZUZ_SOURCE_DIR) / "data" / "DIZAZUZ.MSG";
}

} // namespace dz::fuzz
