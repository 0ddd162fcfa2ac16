/*
 * Keeps a process's unsaved texts on disk as a pair of files, and finds the pairs that ended
 * processes left behind. The ".about" file is what makes a pair count: Write creates it after the
 * texts, Remove deletes it first, and Abandoned searches for it alone. An interruption between the
 * two steps of a first write or a removal thus leaves at most texts that are never offered. The
 * process number in the file names ties a pair to its owner.
 */
#include "texts/recovery_store.h"

#include "platform/leftover_files.h"
#include "platform/replacing_file.h"
#include "texts/text_file.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <system_error>

namespace dz {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kPrefix = "recovery-";
constexpr std::string_view kAboutExtension = ".about";
constexpr std::string_view kEditedKey = "edited=";
constexpr std::string_view kFileKey = "file=";

Recovery Named(const fs::path& folder, pid_t pid) {
  const std::string stem = std::string{kPrefix} + std::to_string(pid);
  Recovery recovery;
  recovery.texts = folder / (stem + ".txt");
  recovery.about = folder / (stem + std::string{kAboutExtension});
  return recovery;
}

// The time first, then the file name to the end, so that no byte of a name can end it.
std::string AboutText(std::string_view fileName, std::time_t editedAt) {
  std::string text{kEditedKey};
  text.append(std::to_string(editedAt)).append("\n").append(kFileKey).append(fileName);
  return text;
}

// Reads back what AboutText wrote: "edited=1700\nfile=/a/b.txt" gives 1700 and "/a/b.txt". A file
// that cannot be opened yields empty text and fails the first check.
bool ReadAbout(Recovery& recovery) {
  std::ifstream in(recovery.about, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  const std::string text = bytes.str();
  const std::size_t lineEnd = text.find('\n');
  if (text.rfind(kEditedKey, 0) != 0 || lineEnd == std::string::npos ||
      text.compare(lineEnd + 1, kFileKey.size(), kFileKey) != 0) {
    return false;
  }
  long long edited = 0;
  const char* first = text.data() + kEditedKey.size();
  const auto [end, error] = std::from_chars(first, text.data() + lineEnd, edited);
  // The number has to fill the line up to the newline, so "12x" or an empty value is rejected.
  if (error != std::errc{} || end != text.data() + lineEnd) {
    return false;
  }
  recovery.editedAt = static_cast<std::time_t>(edited);
  recovery.fileName = text.substr(lineEnd + 1 + kFileKey.size());
  return true;
}

// "recovery-412.about" gives 412. Prefix and extension cannot overlap, as the prefix has no dot,
// so the length computed for the digits never goes below zero.
std::optional<pid_t> PidOf(std::string_view name) {
  if (name.substr(0, kPrefix.size()) != kPrefix || name.size() <= kAboutExtension.size() ||
      name.substr(name.size() - kAboutExtension.size()) != kAboutExtension) {
    return std::nullopt;
  }
  const std::string_view digits =
      name.substr(kPrefix.size(), name.size() - kPrefix.size() - kAboutExtension.size());
  pid_t pid = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), pid);
  if (error != std::errc{} || end != digits.data() + digits.size() || pid <= 0) {
    return std::nullopt;
  }
  return pid;
}

} // namespace

// The catalog is kept by reference and has to outlive the store.
RecoveryStore::RecoveryStore(fs::path folder, const NationalStringList& catalog, pid_t owner)
    : m_folder(std::move(folder)), m_catalog(catalog), m_owner(owner) {}

Recovery RecoveryStore::Own() const {
  return Named(m_folder, m_owner);
}

std::optional<std::string> RecoveryStore::Write(const TTdAbstractTexts& texts,
                                                std::string_view fileName,
                                                std::time_t editedAt) const {
  if (m_folder.empty()) {
    return std::string{"no state folder"};
  }
  std::error_code error;
  fs::create_directories(m_folder.parent_path(), error);
  // Unsaved texts are nobody else's business.
  if (::mkdir(m_folder.c_str(), 0700) != 0) {
    // Saved at once, since the is_directory call may change errno.
    const int reason = errno;
    if (!fs::is_directory(m_folder, error)) {
      return std::system_category().message(reason);
    }
  }
  const Recovery own = Own();
  if (auto failure = WriteTextFileCopy(texts, own.texts, m_catalog)) {
    return failure;
  }
  if (const std::error_code written =
          ReplaceFileContents(own.about, AboutText(fileName, editedAt), 0600)) {
    return written.message();
  }
  return std::nullopt;
}

void RecoveryStore::RemoveOwn() const {
  // With an empty folder the names would be relative and point into the working directory.
  if (!m_folder.empty()) {
    Remove(Own());
  }
}

void RecoveryStore::Remove(const Recovery& recovery) {
  // The description first: texts without it are never offered.
  std::error_code ignored;
  fs::remove(recovery.about, ignored);
  fs::remove(recovery.texts, ignored);
}

std::vector<Recovery> RecoveryStore::Abandoned() const {
  std::vector<Recovery> found;
  std::error_code error;
  if (m_folder.empty()) {
    return found;
  }
  // A folder that cannot be opened leaves the iterator at its end, so the result is simply empty.
  for (fs::directory_iterator it(m_folder, error), end; !error && it != end; it.increment(error)) {
    const auto pid = PidOf(it->path().filename().string());
    struct stat status {};
    // Skips other files, this process's own recovery, files that vanished since the listing, and
    // those whose owner is not reported gone.
    if (!pid || *pid == m_owner || ::stat(it->path().c_str(), &status) != 0 ||
        !OwnerGone(*pid, status.st_mtime)) {
      continue;
    }
    Recovery recovery = Named(m_folder, *pid);
    // Both halves are needed: a readable description and an existing texts file.
    if (ReadAbout(recovery) && fs::is_regular_file(recovery.texts, error)) {
      found.push_back(std::move(recovery));
    }
  }
  std::sort(found.begin(), found.end(),
            [](const Recovery& a, const Recovery& b) { return a.editedAt > b.editedAt; });
  return found;
}

} // namespace dz
