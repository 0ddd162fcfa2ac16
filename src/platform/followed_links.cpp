/*
 * Walks a path one part at a time, with a queue of parts still to visit and a current folder that
 * holds no links. A link's target goes to the front of the queue, so its parts are walked before
 * what followed the link. The walk ends when the queue is empty, at a part that cannot be
 * examined, after too many links, or at a link whose ownership rules it out. That last result can
 * then be turned into an error code that carries the owner's number.
 */
#include "platform/followed_links.h"

#include <array>
#include <deque>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace dz {
namespace {

namespace fs = std::filesystem;

// Linux gives up on a chain of links this long too.
constexpr int kMaxLinkHops = 40;

// In a folder of mode 1777 owned by user 0, user 1000 follows links of 1000 and 0 but not of 1001.
// A folder of mode 0755 lets all links through.
bool KernelFollows(const struct stat& link, const struct stat& folder) {
  const bool shared = (folder.st_mode & S_ISVTX) != 0 && (folder.st_mode & S_IWOTH) != 0;
  return !shared || link.st_uid == ::geteuid() || link.st_uid == folder.st_uid;
}

std::string UserName(uid_t uid) {
  struct passwd entry {};
  struct passwd* found = nullptr;
  std::array<char, 4096> buffer{};
  if (::getpwuid_r(uid, &entry, buffer.data(), buffer.size(), &found) == 0 && found != nullptr) {
    return found->pw_name;
  }
  return std::to_string(uid);
}

// The parts are gathered first because pushing each to the front would reverse them: "/a/b" before
// a pending "c" gives a, b, c. The root is dropped here, so the caller has to set it.
void Prepend(std::deque<fs::path>& pending, const fs::path& path) {
  std::deque<fs::path> parts;
  for (const fs::path& part : path.relative_path()) {
    parts.push_back(part);
  }
  pending.insert(pending.begin(), parts.begin(), parts.end());
}

fs::path Joined(fs::path path, const std::deque<fs::path>& rest) {
  for (const fs::path& part : rest) {
    path /= part;
  }
  return path;
}

} // namespace

FollowedPath FollowLinks(const fs::path& path) {
  std::error_code error;
  fs::path current = path.is_absolute() ? path.root_path() : fs::current_path(error);
  if (error) {
    return {path, std::nullopt};
  }
  std::deque<fs::path> pending;
  Prepend(pending, path);
  int hops = 0;
  while (!pending.empty()) {
    const fs::path part = pending.front();
    pending.pop_front();
    if (part.empty() || part == ".") {
      continue;
    }
    if (part == "..") {
      current = current.parent_path(); // `current` has no links, so this is where ".." leads
      continue;
    }
    const fs::path next = current / part;
    struct stat link {};
    if (::lstat(next.c_str(), &link) != 0) {
      // Missing: the file a save creates, or a folder that opening reports.
      return {Joined(next, pending), std::nullopt};
    }
    if (!S_ISLNK(link.st_mode)) {
      current = next;
      continue;
    }
    struct stat folder {};
    if (::stat(current.c_str(), &folder) == 0 && !KernelFollows(link, folder)) {
      return {next, RefusedLink{next, link.st_uid, UserName(link.st_uid)}};
    }
    const fs::path target = fs::read_symlink(next, error);
    // The count runs over the whole walk, not one chain, so the 41st link ends it.
    if (error || ++hops > kMaxLinkHops) {
      return {Joined(next, pending), std::nullopt}; // opening it reports the loop
    }
    // A relative target is taken from the folder holding the link, which `current` still is:
    // "/a/l" pointing to "../b" leads to "/b".
    if (target.is_absolute()) {
      current = target.root_path();
    }
    Prepend(pending, target);
  }
  return {current, std::nullopt};
}

namespace {

// The error's value is the link owner's user number, so its text can name them.
class RefusedLinkCategory final : public std::error_category {
public:
  [[nodiscard]] const char* name() const noexcept override { return "refused link"; }
  [[nodiscard]] std::string message(int owner) const override {
    return "a symbolic link of the user " + UserName(static_cast<uid_t>(owner)) +
           " in a folder that others may write to, which is not followed";
  }
  [[nodiscard]] std::error_condition
  default_error_condition(int /*owner*/) const noexcept override {
    // Lets a caller compare the code with std::errc::permission_denied without knowing this
    // category.
    return std::errc::permission_denied;
  }
};

} // namespace

std::error_code RefusedLinkError(const RefusedLink& refused) {
  // An error_code keeps only a pointer to its category, and categories compare by address, so
  // there must be one object that outlives the call.
  static const RefusedLinkCategory category;
  return {static_cast<int>(refused.owner), category};
}

} // namespace dz
