// The recovery folder as anyone able to write to it could leave it: files, FIFOs and links
// under recovery and leftover-copy names, with any bytes. The layout of an input: a byte
// with the number of entries, then per entry a byte choosing its kind and name, the name's
// digits as a field and its contents as a field.
// - Looking for recoveries and leftover copies never blocks, crashes or reads without end.
// - Only regular files of this user are offered, with a file name no longer than a
//   description may be.
// - Every file passed over is named in a note.

#include "fuzz_files.h"
#include "fuzz_input.h"
#include "language/national_strings.h"
#include "platform/leftover_files.h"
#include "texts/recovery_store.h"

#include <sys/stat.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using dz::fuzz::Finding;

std::string EntryName(std::uint8_t kind, const std::string& digits) {
  switch (kind % 4) {
  case 0:
    return "recovery-" + digits + ".about";
  case 1:
    return "recovery-" + digits + ".txt";
  case 2:
    return ".f.txt~dizazuz-old-" + digits + "-abcdef";
  default:
    return digits;
  }
}

void Plant(const fs::path& file, std::uint8_t kind, const std::string& bytes) {
  std::error_code ignored;
  switch ((kind / 4) % 4) {
  case 1:
    ::mkfifo(file.c_str(), 0600);
    return;
  case 2:
    fs::create_symlink("/dev/zero", file, ignored);
    return;
  case 3:
    fs::create_directory(file, ignored);
    return;
  default:
    dz::fuzz::WriteFile(file, bytes);
  }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static dz::fuzz::ScratchDir dir;
  static const dz::NationalStringList catalog;
  dz::fuzz::FuzzInput input(data, size);
  const fs::path folder = dir.File("state");
  std::error_code ignored;
  fs::remove_all(folder, ignored);
  fs::create_directory(folder);
  const int entries = input.Byte() % 6;
  for (int i = 0; i < entries; ++i) {
    const std::uint8_t kind = input.Byte();
    std::string digits = input.Field();
    const std::string bytes = input.Field();
    const std::string name = EntryName(kind, digits);
    std::error_code taken;
    constexpr std::size_t kLongestName = 255; // what a Linux file system takes
    if (name.empty() || name.size() > kLongestName || name == "." || name == ".." ||
        name.find('/') != std::string::npos || name.find('\0') != std::string::npos ||
        fs::exists(fs::symlink_status(folder / name, taken))) {
      continue;
    }
    Plant(folder / name, kind, bytes);
  }

  std::vector<std::string> skipped;
  const std::vector<dz::Recovery> found =
      dz::RecoveryStore(folder, catalog, ::getpid()).Abandoned(&skipped);
  for (const dz::Recovery& recovery : found) {
    struct stat status {};
    if (::lstat(recovery.about.c_str(), &status) != 0 || !S_ISREG(status.st_mode) ||
        ::lstat(recovery.texts.c_str(), &status) != 0 || !S_ISREG(status.st_mode)) {
      Finding("a recovery was offered that is no regular file");
    }
    if (recovery.fileName.size() > 64 * 1024) {
      Finding("a recovery's file name is longer than its description may be");
    }
  }
  for (const std::string& note : skipped) {
    if (note.rfind(folder.string(), 0) != 0) {
      Finding("a note does not name the file it passed over");
    }
  }
  if (const auto copy = dz::FindLeftoverCopy(folder / "f.txt")) {
    struct stat status {};
    if (::lstat(copy->c_str(), &status) != 0 || !S_ISREG(status.st_mode)) {
      Finding("a leftover copy was offered that is no regular file");
    }
  }
  return 0;
}
