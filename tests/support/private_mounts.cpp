/*
 * Sets up a small tmpfs or a read-only bind mount for the lifetime of an object. Both constructors
 * first call EnterPrivateMounts, since a mount made before it would land in the machine's own
 * namespace. A failure is kept as text in m_reason rather than thrown, and each destructor undoes
 * only what its constructor recorded as done.
 */
#include "support/private_mounts.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <vector>

namespace dz::test {
namespace {

std::string Failed(const char* what) {
  return std::string(what) + ": " + std::strerror(errno);
}

// Moves this process into a mount namespace of its own, once; later mounts stay in it.
// Gives an empty string on success, else why not.
const std::string& EnterPrivateMounts() {
  // A static initialiser runs once per process, so a failure is remembered too and later objects
  // report the same reason without another try.
  static const std::string reason = [] {
    if (::unshare(CLONE_NEWNS) != 0) {
      return Failed("unshare(CLONE_NEWNS)");
    }
    // Without this the mounts would still propagate back to the machine's namespace.
    if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
      return Failed("making the mounts private");
    }
    return std::string{};
  }();
  return reason;
}

} // namespace

SmallFileSystem::SmallFileSystem(const std::filesystem::path& folder, std::size_t bytes,
                                 std::size_t files)
    : m_folder(folder) {
  m_reason = EnterPrivateMounts();
  if (!m_reason.empty()) {
    return;
  }
  const std::string options =
      "size=" + std::to_string(bytes) + ",nr_inodes=" + std::to_string(files) + ",mode=0777";
  m_mounted =
      ::mount("dizazuz-test", folder.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, options.c_str()) == 0;
  if (!m_mounted) {
    m_reason = Failed("mounting a tmpfs");
  }
}

SmallFileSystem::~SmallFileSystem() {
  if (m_mounted) {
    ::umount2(m_folder.c_str(), MNT_DETACH);
  }
}

std::size_t SmallFileSystem::FreeBytes() const {
  struct statvfs status {};
  if (::statvfs(m_folder.c_str(), &status) != 0) {
    // A failed query counts as no room, which also ends the loop in Fill.
    return 0;
  }
  return static_cast<std::size_t>(status.f_bavail) * status.f_frsize;
}

void SmallFileSystem::Fill(std::size_t leave) const {
  const int fd = ::open((m_folder / "filler").c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
  if (fd < 0) {
    return;
  }
  const std::vector<char> page(4096, 'x');
  while (FreeBytes() > leave) {
    // The file system gives out whole pages: with 8192 bytes free and 5000 to leave, writing 3192
    // bytes to an empty filler takes a full page, and 4096 bytes remain.
    const std::size_t chunk = std::min(page.size(), FreeBytes() - leave);
    if (::write(fd, page.data(), chunk) <= 0) {
      break;
    }
  }
  ::close(fd);
}

ReadOnlyFolder::ReadOnlyFolder(const std::filesystem::path& folder) : m_folder(folder) {
  m_reason = EnterPrivateMounts();
  if (m_reason.empty()) {
    // Linux ignores MS_RDONLY when a bind mount is first made, so the folder is bound onto itself
    // and then remounted read-only. If the second step fails, the still writable bind is taken
    // away again.
    m_mounted = ::mount(folder.c_str(), folder.c_str(), nullptr, MS_BIND, nullptr) == 0;
    if (m_mounted &&
        ::mount(nullptr, folder.c_str(), nullptr, MS_BIND | MS_REMOUNT | MS_RDONLY, nullptr) != 0) {
      m_reason = Failed("remounting read-only");
      ::umount2(folder.c_str(), MNT_DETACH);
      m_mounted = false;
    } else if (!m_mounted) {
      m_reason = Failed("bind mount");
    }
  }
  // Permission bits do not stop root, so this fallback is for other users only. m_reason stays
  // filled although Available() may now be true.
  if (!m_mounted && ::geteuid() != 0) {
    m_chmodded = ::chmod(folder.c_str(), 0555) == 0;
  }
}

ReadOnlyFolder::~ReadOnlyFolder() {
  if (m_mounted) {
    ::umount2(m_folder.c_str(), MNT_DETACH);
  }
  if (m_chmodded) {
    ::chmod(m_folder.c_str(), 0755);
  }
}

} // namespace dz::test
