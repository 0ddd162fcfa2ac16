#pragma once

// Mounts for fault-injection tests: a small file system that fills up, and a folder that
// no one may write to, root included. They are made in a mount namespace of this process
// alone, so nothing leaks to the machine even when a test dies half-way, and processes
// the test starts see them too. Where the process may not mount (no privilege, a
// container that forbids it) a mount is unavailable and the test skips.

#include <cstddef>
#include <filesystem>
#include <string>

namespace dz::test {

// A memory file system of `bytes` and room for `files` files and folders (its own root
// counts), mounted on `folder` (which must exist) for the object's lifetime.
class SmallFileSystem {
public:
  SmallFileSystem(const std::filesystem::path& folder, std::size_t bytes, std::size_t files = 1000);
  ~SmallFileSystem();
  SmallFileSystem(const SmallFileSystem&) = delete;
  SmallFileSystem& operator=(const SmallFileSystem&) = delete;

  bool Available() const { return m_mounted; }
  // Why not, for the skip message.
  const std::string& Reason() const { return m_reason; }

  // Fills the free room with a file named "filler" until `leave` bytes or fewer are left
  // (the file system counts in pages); deleting that file frees the room again.
  void Fill(std::size_t leave = 0) const;
  std::size_t FreeBytes() const;

private:
  std::filesystem::path m_folder;
  bool m_mounted = false;
  std::string m_reason;
};

// `folder` made read-only for the object's lifetime: a read-only bind mount of itself,
// which stops root as well. A process that is not root gets permission bits instead when
// it cannot mount.
class ReadOnlyFolder {
public:
  explicit ReadOnlyFolder(const std::filesystem::path& folder);
  ~ReadOnlyFolder();
  ReadOnlyFolder(const ReadOnlyFolder&) = delete;
  ReadOnlyFolder& operator=(const ReadOnlyFolder&) = delete;

  bool Available() const { return m_mounted || m_chmodded; }
  const std::string& Reason() const { return m_reason; }

private:
  std::filesystem::path m_folder;
  bool m_mounted = false;
  bool m_chmodded = false;
  std::string m_reason;
};

} // namespace dz::test
