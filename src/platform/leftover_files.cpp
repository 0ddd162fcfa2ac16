#include "platform/leftover_files.h"

#include "platform/own_files.h"
#include "platform/replacing_file.h"
#include "platform/state_folder.h"

#include <cerrno>
#include <charconv>
#include <csignal>
#include <cstdint>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace dz {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kMark = "~dizazuz-";
constexpr std::string_view kRandom = "XXXXXX";

// FNV-1a: stable across runs and builds, unlike std::hash.
std::string PathHash(const std::string& path) {
  constexpr std::uint64_t kOffset = 14695981039346656037ULL;
  constexpr std::uint64_t kPrime = 1099511628211ULL;
  std::uint64_t hash = kOffset;
  for (const char c : path) {
    hash = (hash ^ static_cast<unsigned char>(c)) * kPrime;
  }
  constexpr std::string_view kDigits = "0123456789abcdef";
  std::string text(16, '0');
  // Filled from the last digit backwards, lowest four bits first; leading zeros stay, so the text
  // has 16 digits for every hash.
  for (auto it = text.rbegin(); it != text.rend(); ++it, hash >>= 4U) {
    *it = kDigits[hash & 0xFU];
  }
  return text;
}

// The part of a writer file's name before the process number.
std::string Prefix(const fs::path& target, WriterFile kind, bool inStateFolder) {
  std::string prefix = inStateFolder ? PathHash(target.string()) + "-" : std::string{"."};
  prefix.append(target.filename().string()).append(kMark);
  prefix.append(kind == WriterFile::NewBytes ? "new-" : "old-");
  return prefix;
}

// The process that made `name`, when it is a writer file with `prefix`.
std::optional<pid_t> OwnerOf(std::string_view name, std::string_view prefix) {
  if (name.substr(0, prefix.size()) != prefix) {
    return std::nullopt;
  }
  name.remove_prefix(prefix.size());
  pid_t pid = 0;
  const auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), pid);
  const std::string_view rest{end, static_cast<std::size_t>(name.data() + name.size() - end)};
  // For "4711-a8Xk2q" the number is 4711 and the rest has 7 characters, the dash and the six that
  // mkostemp filled in. Zero and negative numbers must not pass, as kill takes them for process
  // groups rather than one process.
  if (error != std::errc{} || pid <= 0 || rest.size() != kRandom.size() + 1 || rest[0] != '-') {
    return std::nullopt;
  }
  return pid;
}

// When a process started, from the kernel's own count; nothing when it cannot be read.
std::optional<std::time_t> StartTime(pid_t pid) {
  std::ifstream statFile("/proc/" + std::to_string(pid) + "/stat");
  std::string stat;
  std::getline(statFile, stat);
  // The process name stands in parentheses and may hold blanks and parentheses itself, so fields
  // are counted from the last one.
  const std::size_t nameEnd = stat.rfind(')');
  if (nameEnd == std::string::npos) {
    return std::nullopt;
  }
  // The fields after the name start with the third; the start time is the 22nd.
  std::istringstream fields(stat.substr(nameEnd + 1));
  std::string field;
  constexpr int kStartField = 22 - 2;
  for (int n = 0; n < kStartField && fields >> field; ++n) {
  }
  unsigned long long ticks = 0;
  std::ifstream bootFile("/proc/stat");
  std::string key;
  long long boot = -1;
  while (bootFile >> key) {
    if (key == "btime" && bootFile >> boot) {
      break;
    }
  }
  const long perSecond = ::sysconf(_SC_CLK_TCK);
  if (!(std::istringstream(field) >> ticks) || boot < 0 || perSecond <= 0) {
    return std::nullopt;
  }
  // The start time counts clock ticks since boot, and btime is the boot in seconds since the
  // epoch. With a boot at 1000, 250 ticks at 100 per second give 1002.
  return static_cast<std::time_t>(boot + static_cast<long long>(ticks) / perSecond);
}

// A killed process stays a zombie until its parent collects it, and a start right after
// the kill must not take it for a process still at work.
bool IsZombie(pid_t pid) {
  std::ifstream statFile("/proc/" + std::to_string(pid) + "/stat");
  std::string stat;
  std::getline(statFile, stat);
  const std::size_t nameEnd = stat.rfind(')');
  if (nameEnd == std::string::npos || nameEnd + 2 >= stat.size()) {
    return false;
  }
  const char state = stat[nameEnd + 2];
  return state == 'Z' || state == 'X';
}

struct Found {
  fs::path path;
  std::time_t madeAt = 0;
};

// The writer files in `folder` with `prefix` whose saving process is gone.
std::vector<Found> Abandoned(const fs::path& folder, const std::string& prefix) {
  std::vector<Found> found;
  std::error_code error;
  for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    const std::string name = it->path().filename().string();
    const auto owner = OwnerOf(name, prefix);
    if (!owner) {
      continue;
    }
    // Anyone who may write to the folder can make a file with such a name.
    const std::optional<OwnFile> own = OpenOwnFile(it->path());
    if (own && OwnerGone(*owner, own->modified)) {
      found.push_back({it->path(), own->modified});
    }
  }
  return found;
}

} // namespace

std::string WriterFileTemplate(const fs::path& target, WriterFile kind,
                               const fs::path& stateFolder) {
  const bool inState = !stateFolder.empty();
  std::string name =
      ((inState ? stateFolder : target.parent_path()) / Prefix(target, kind, inState)).string();
  return name.append(std::to_string(::getpid())).append("-").append(kRandom);
}

bool OwnerGone(pid_t pid, std::time_t madeAt) {
  if ((::kill(pid, 0) != 0 && errno == ESRCH) || IsZombie(pid)) {
    return true;
  }
  // A second of slack: the start time is counted in whole seconds.
  const auto started = StartTime(pid);
  return started && *started > madeAt + 1;
}

std::optional<fs::path> FindLeftoverCopy(const fs::path& target) {
  // The name in the state folder hashes the whole path, so a copy is found only under the same
  // spelling of it that WriterFileTemplate was given.
  const fs::path file = FileBehindLinks(fs::absolute(target));
  std::vector<Found> found =
      Abandoned(file.parent_path(), Prefix(file, WriterFile::OldBytes, false));
  if (const fs::path state = StateFolder(); !state.empty()) {
    std::vector<Found> more = Abandoned(state, Prefix(file, WriterFile::OldBytes, true));
    found.insert(found.end(), more.begin(), more.end());
  }
  const Found* newest = nullptr;
  for (const Found& each : found) {
    if (newest == nullptr || each.madeAt > newest->madeAt) {
      newest = &each;
    }
  }
  return newest != nullptr ? std::optional<fs::path>(newest->path) : std::nullopt;
}

std::error_code RestoreLeftoverCopy(const fs::path& copy, const fs::path& target) {
  // An empty copy is a whole one too: the file was empty before the save.
  const std::optional<std::string> bytes = ReadOwnFile(copy);
  if (!bytes) {
    return std::make_error_code(std::errc::permission_denied);
  }
  ReplacingFileWriter writer;
  if (!writer.Open(target) || !writer.Write(*bytes) || !writer.Commit()) {
    return writer.Error();
  }
  std::error_code error;
  fs::remove(copy, error);
  return error;
}

void RemoveStaleTemporaries(const fs::path& target) {
  for (const Found& each :
       Abandoned(target.parent_path(), Prefix(target, WriterFile::NewBytes, false))) {
    std::error_code error;
    // A failed removal is ignored; the file stays and can be found again by a later call.
    fs::remove(each.path, error);
  }
}

} // namespace dz
