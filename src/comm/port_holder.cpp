/*
 * Finds the process that keeps a device file busy by comparing file system and inode numbers
 * instead of paths, so a symbolic link leads to the same holder as the device itself.
 * FindPortHolder tries the lock table first and then walks the open descriptors of the other
 * processes, and Named turns the process number into a program name. What cannot be read counts as
 * not found.
 */
#include "comm/port_holder.h"

#include <charconv>
#include <dirent.h>
#include <fstream>
#include <sstream>
#include <string_view>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace dz {
namespace {

bool SameFile(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

std::optional<PortHolder> Named(const std::string& procRoot, int pid) {
  std::ifstream comm{procRoot + "/" + std::to_string(pid) + "/comm"};
  std::string program;
  if (!std::getline(comm, program) || program.empty()) {
    return std::nullopt; // gone since, or not ours to see
  }
  return PortHolder{program, pid};
}

// A lock line reads "1: FLOCK  ADVISORY  WRITE 4711 00:19:6 0 EOF", the device numbers
// in hexadecimal; a waiting lock carries "->" after the number and holds nothing.
std::optional<int> LockerOf(const std::string& procRoot, const struct stat& device) {
  std::ifstream locks{procRoot + "/locks"};
  std::string line;
  while (std::getline(locks, line)) {
    std::istringstream fields{line};
    std::string number;
    std::string kind;
    std::string advisory;
    std::string mode;
    int pid = 0;
    std::string file;
    // In a waiting line the arrow lands in `kind` and the later fields move by one, so `pid` meets
    // the mode word and fails as well.
    if (!(fields >> number >> kind >> advisory >> mode >> pid >> file) || kind == "->") {
      continue;
    }
    unsigned major = 0;
    unsigned minor = 0;
    unsigned long inode = 0;
    char colon1 = 0;
    char colon2 = 0;
    std::istringstream parts{file};
    // The base changes on the way: "00:19:6" gives major 0, minor 25 and inode 6.
    parts >> std::hex >> major >> colon1 >> minor >> colon2 >> std::dec >> inode;
    // The lock table shows the file system the device node lies on, hence st_dev and not the
    // device's own number in st_rdev.
    if (parts && major == ::major(device.st_dev) && minor == ::minor(device.st_dev) &&
        inode == device.st_ino) {
      return pid;
    }
  }
  return std::nullopt;
}

bool HoldsOpen(const std::string& fdDir, const struct stat& device) {
  DIR* dir = ::opendir(fdDir.c_str());
  if (dir == nullptr) {
    return false;
  }
  bool holds = false;
  while (const dirent* entry = ::readdir(dir)) {
    struct stat open {};
    // stat follows the descriptor's link to the open file. A descriptor closed in the meantime
    // fails here and is passed over.
    if (entry->d_name[0] != '.' && ::stat((fdDir + "/" + entry->d_name).c_str(), &open) == 0 &&
        SameFile(open, device)) {
      holds = true;
      break;
    }
  }
  ::closedir(dir);
  return holds;
}

// Descriptors of this program are no other program's hold.
std::optional<int> OtherOpener(const std::string& procRoot, const struct stat& device) {
  DIR* dir = ::opendir(procRoot.c_str());
  if (dir == nullptr) {
    return std::nullopt;
  }
  std::optional<int> found;
  const int self = static_cast<int>(::getpid());
  while (const dirent* entry = ::readdir(dir)) {
    const std::string_view name{entry->d_name};
    int pid = 0;
    // The name must be a number to its very end: "4711" is a process, while "self" and "locks" are
    // skipped.
    const auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), pid);
    if (error != std::errc{} || end != name.data() + name.size() || pid == self) {
      continue;
    }
    if (HoldsOpen(procRoot + "/" + std::string{name} + "/fd", device)) {
      found = pid;
      break;
    }
  }
  ::closedir(dir);
  return found;
}

} // namespace

std::optional<PortHolder> FindPortHolder(const std::string& device, const std::string& procRoot) {
  struct stat info {};
  if (device.empty() || ::stat(device.c_str(), &info) != 0) {
    return std::nullopt;
  }
  if (const std::optional<int> locker = LockerOf(procRoot, info)) {
    // A locker that cannot be named does not end the search: it may have exited, or the table may
    // show -1 for a lock that belongs to an open file description. The descriptors are then
    // searched instead.
    if (std::optional<PortHolder> holder = Named(procRoot, *locker)) {
      return holder;
    }
  }
  if (const std::optional<int> opener = OtherOpener(procRoot, info)) {
    return Named(procRoot, *opener);
  }
  return std::nullopt;
}

} // namespace dz
