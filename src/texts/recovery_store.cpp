/*
 * Keeps a process's unsaved texts on disk and finds those left by processes that are gone. A
 * recovery is a pair of files named after a process id: the texts, and a small description with
 * the time of the edit, the edited file's identity and its name. Abandoned searches for
 * descriptions and reaches the texts only through them, so writing and removing order their steps
 * around the description. AboutText and ParseAbout must agree on the keys and their order.
 */
#include "texts/recovery_store.h"
#include "common/quoted_input.h"

#include "platform/leftover_files.h"
#include "platform/own_files.h"
#include "platform/replacing_file.h"
#include "platform/state_folder.h"
#include "texts/text_file.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <system_error>

namespace dz {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kPrefix = "recovery-";
constexpr std::string_view kAboutExtension = ".about";
constexpr std::string_view kEditedKey = "edited=";
constexpr std::string_view kSeenKey = "seen=";
constexpr std::string_view kFileKey = "file=";
// A file name and a few numbers: a larger description is none of ours.
constexpr off_t kMaxAboutBytes = off_t{64} * 1024;

// PidOf has to undo the description's name formed here: 412 gives recovery-412.about, from which
// it reads 412.
Recovery Named(const fs::path& folder, pid_t pid) {
  const std::string stem = std::string{kPrefix} + std::to_string(pid);
  Recovery recovery;
  recovery.texts = folder / (stem + ".txt");
  recovery.about = folder / (stem + std::string{kAboutExtension});
  return recovery;
}

// The time first, then what the file was as the window last saw it, then the file name to
// the end, so that no byte of a name can end it.
std::string AboutText(std::string_view fileName, std::time_t editedAt,
                      const std::optional<FileIdentity>& seen) {
  std::string text{kEditedKey};
  text.append(std::to_string(editedAt)).append("\n");
  if (seen) {
    text.append(kSeenKey)
        .append(std::to_string(seen->device))
        .append(" ")
        .append(std::to_string(seen->inode))
        .append(" ")
        .append(std::to_string(seen->size))
        .append(" ")
        .append(std::to_string(seen->modifiedNs))
        .append(" ")
        .append(std::to_string(seen->hash))
        .append("\n");
  }
  return text.append(kFileKey).append(fileName);
}

// Takes one number and at most one space off the front: "12 34" gives 12 and leaves "34". A second
// space makes the next number fail, since from_chars skips no blanks; a number too large for its
// type fails as well.
template <typename Number> bool ParseNumber(std::string_view& text, Number& value) {
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc{}) {
    return false;
  }
  text.remove_prefix(static_cast<std::size_t>(end - text.data()));
  if (!text.empty() && text.front() == ' ') {
    text.remove_prefix(1);
  }
  return true;
}

std::optional<FileIdentity> ParseSeen(std::string_view line) {
  FileIdentity seen;
  std::uint64_t device = 0;
  std::uint64_t inode = 0;
  long long size = 0;
  // The order is the one AboutText writes, and nothing may be left over, so neither four numbers
  // nor six pass.
  if (!ParseNumber(line, device) || !ParseNumber(line, inode) || !ParseNumber(line, size) ||
      !ParseNumber(line, seen.modifiedNs) || !ParseNumber(line, seen.hash) || !line.empty() ||
      size < 0) {
    return std::nullopt;
  }
  seen.device = static_cast<dev_t>(device);
  seen.inode = static_cast<ino_t>(inode);
  seen.size = static_cast<off_t>(size);
  return seen;
}

// Takes the next line of `text` when it starts with `key`.
std::optional<std::string_view> Line(std::string_view& text, std::string_view key) {
  // `text` moves on only on success, so a caller can try an optional key and then the next one. A
  // line without its line break counts as missing.
  const std::size_t end = text.find('\n');
  if (!text.starts_with(key) || end == std::string_view::npos) {
    return std::nullopt;
  }
  const std::string_view line = text.substr(key.size(), end - key.size());
  text.remove_prefix(end + 1);
  return line;
}

// On false `recovery` may already be partly filled, so the caller has to drop it.
bool ParseAbout(std::string_view text, Recovery& recovery) {
  const auto edited = Line(text, kEditedKey);
  long long editedAt = 0;
  std::string_view digits = edited.value_or("");
  if (!edited || !ParseNumber(digits, editedAt) || !digits.empty()) {
    return false;
  }
  // Older recovery files have no identity line.
  if (const auto seen = Line(text, kSeenKey)) {
    // A broken identity line spoils the whole description; only its absence is accepted.
    recovery.seen = ParseSeen(*seen);
    if (!recovery.seen) {
      return false;
    }
  }
  if (!text.starts_with(kFileKey)) {
    return false;
  }
  recovery.editedAt = static_cast<std::time_t>(editedAt);
  recovery.fileName = std::string{text.substr(kFileKey.size())};
  return true;
}

std::optional<pid_t> PidOf(std::string_view name) {
  // The prefix ends in "-" and the extension begins with ".", so they cannot overlap, and a name
  // with both is long enough for the subtraction below.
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

RecoveryStore::RecoveryStore(fs::path folder, const NationalStringList& catalog, pid_t owner)
    : m_folder(std::move(folder)), m_catalog(catalog), m_owner(owner) {}

// The names depend on the owner's process id alone, so a later Write replaces the earlier pair.
Recovery RecoveryStore::Own() const {
  return Named(m_folder, m_owner);
}

std::optional<std::string> RecoveryStore::Write(const TTdAbstractTexts& texts,
                                                std::string_view fileName, std::time_t editedAt,
                                                const std::optional<FileIdentity>& seen) const {
  if (m_folder.empty()) {
    return std::string{"no state folder"};
  }
  // Unsaved texts are nobody else's business.
  if (auto refused = MadePrivateFolder(m_folder)) {
    return refused;
  }
  const Recovery own = Own();
  // The texts go first, so a first recovery that stops between the two steps leaves no description
  // without its texts.
  if (auto failure = WriteTextFileCopy(texts, own.texts, m_catalog)) {
    return failure;
  }
  if (const std::error_code written = ReplaceFileContents(
          own.about, AboutText(fileName, editedAt, seen), 0600, WriteRule::OwnFile)) {
    return written.message();
  }
  return std::nullopt;
}

void RecoveryStore::RemoveOwn() const {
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

std::vector<Recovery> RecoveryStore::Abandoned(std::vector<std::string>* skipped) const {
  std::vector<Recovery> found;
  std::error_code error;
  if (m_folder.empty()) {
    return found;
  }
  const auto skip = [skipped](const fs::path& file, const std::string& why) {
    if (skipped != nullptr) {
      skipped->push_back(QuotedPath(file) + ": " + why);
    }
  };
  // A folder that cannot be opened gives an empty list; an error midway ends the scan but keeps
  // what was found.
  for (fs::directory_iterator it(m_folder, error), end; !error && it != end; it.increment(error)) {
    const auto pid = PidOf(it->path().filename().string());
    if (!pid || *pid == m_owner) {
      continue;
    }
    Recovery recovery = Named(m_folder, *pid);
    std::string why;
    const std::optional<OwnFile> about = OpenOwnFile(recovery.about, kMaxAboutBytes, &why);
    if (!about) {
      skip(recovery.about, why);
      continue;
    }
    // Tested before the description is read. A recovery whose owner still runs is passed over
    // without a report, as nothing is wrong with it.
    if (!OwnerGone(*pid, about->modified)) {
      continue;
    }
    const std::optional<std::string> text = ReadOwnFile(recovery.about, kMaxAboutBytes, &why);
    if (!text || !ParseAbout(*text, recovery)) {
      skip(recovery.about, text ? std::string{"not a recovery description"} : why);
      continue;
    }
    // Tests only that the texts can be opened; their contents are not read here.
    if (!OpenOwnFile(recovery.texts, kMaxOwnFileSize, &why)) {
      skip(recovery.texts, why);
      continue;
    }
    found.push_back(std::move(recovery));
  }
  // The latest edit comes first.
  std::sort(found.begin(), found.end(),
            [](const Recovery& a, const Recovery& b) { return a.editedAt > b.editedAt; });
  return found;
}

// Only names the folders, without creating or checking them. The file /a/b.txt adds one inside /a;
// a relative or empty name adds none, and the list may end up empty.
std::vector<fs::path> RecoveryFolders(const fs::path& stateFolder, std::string_view fileName) {
  std::vector<fs::path> folders;
  if (!stateFolder.empty()) {
    folders.push_back(stateFolder);
  }
  const fs::path file{fileName};
  if (file.is_absolute() && file.has_parent_path()) {
    folders.push_back(file.parent_path() / ".dizazuz-recovery");
  }
  // The XDG rules ignore a relative value, as they do for the state folder.
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  // An unset variable is null and must be caught before a path is made of it; an empty value is
  // not absolute and drops out too.
  if (runtime != nullptr && fs::path(runtime).is_absolute()) {
    folders.push_back(fs::path(runtime) / "dizazuz");
  }
  return folders;
}

} // namespace dz
