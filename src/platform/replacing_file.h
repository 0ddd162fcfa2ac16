#pragma once

// The one way files are replaced on disk, so a crash or a failed write never leaves a file
// half-written. The bytes go to a hidden new file in the target's folder, are flushed, and
// the new file is renamed over the old one, whose owner, group and permission bits it takes;
// the folder is flushed too, so the rename survives a power loss. A symbolic link keeps
// pointing at the file it names, which is written instead. A file with other hard links,
// whose owner a new file cannot take, or whose folder takes no new file, is written in
// place after a copy of it is on the disk, beside it or else in the state folder; the copy
// goes once the new bytes are on the disk, is copied back at once if writing fails, and
// is left for FindLeftoverCopy when the process dies half-way. A file no copy can be made
// of is not touched. A device is written in place, as it has no folder entry to replace.
// A symbolic link that the kernel's protection of shared folders would not follow for this
// user is refused, and nothing is written.
// The writer's files carry the target's name and the saving process, so a save removes
// the new files its killed predecessors left and nothing else.

#include "platform/followed_links.h"
#include "platform/unique_fd.h"

#include <sys/stat.h>
#include <sys/types.h>

#include <filesystem>
#include <optional>
#include <string_view>
#include <system_error>

namespace dz {

// How the permissions of the old file and its folder decide.
enum class WriteRule {
  // Always through a new file, failing where the folder cannot take one: the program's own
  // small files (settings), which must never be left half-written.
  Replace,
  // As a plain rewrite would: a read-only file is refused, and a writable file in a folder
  // that takes no new file is rewritten in place. The user's documents.
  AsPlainRewrite,
  // The program's own files in its own folder (recovery files): always a new file with
  // the given mode, put in place of whatever is at the name, a link included.
  OwnFile,
};

// The file a chain of symbolic links ends at, resolved as the kernel does (each link's
// target taken from the folder the link really is in), even when that file does not exist
// yet, so writing through a dangling link creates the file it names. The folder part comes
// back without links; a path whose folder does not exist keeps its unresolved rest. A link
// the kernel's protection would refuse ends the resolution there (see FollowLinks).
[[nodiscard]] std::filesystem::path FileBehindLinks(const std::filesystem::path& path);

class ReplacingFileWriter {
public:
  ReplacingFileWriter() = default;
  // An uncommitted new file is removed; the old file stays as it was.
  ~ReplacingFileWriter();
  ReplacingFileWriter(const ReplacingFileWriter&) = delete;
  ReplacingFileWriter& operator=(const ReplacingFileWriter&) = delete;

  // False when the target cannot be written: a folder that does not exist, a file without
  // write permission, a name that is a folder, a link planted by another user. A file that does not
  // exist yet gets `newFileMode` less the process's umask.
  [[nodiscard]] bool Open(const std::filesystem::path& target,
                          WriteRule rule = WriteRule::AsPlainRewrite, mode_t newFileMode = 0666);
  // Whether Open failed because the file system has no room for a new file; the old file
  // is then left alone rather than rewritten in place.
  [[nodiscard]] bool OutOfRoom() const { return m_outOfRoom; }
  [[nodiscard]] bool Write(std::string_view bytes);
  // Flushes, closes and puts the new file in place of the old one.
  [[nodiscard]] bool Commit();
  // Why the last step failed.
  [[nodiscard]] std::error_code Error() const { return m_error; }
  // After a failure: whether the target is a file that existed and still holds its old
  // bytes, untouched or put back from the copy.
  [[nodiscard]] bool OldFileIntact() const { return m_existed && m_regular && !m_touched; }
  // After a failure whose old bytes could not be put back: the copy that holds them.
  [[nodiscard]] const std::filesystem::path& OldBytesKeptIn() const { return m_keptCopy; }
  // After Open failed: the link it refused to follow, if that was why.
  [[nodiscard]] const std::optional<RefusedLink>& Refused() const { return m_refused; }

private:
  bool OpenTemporary(const struct stat* old, mode_t newFileMode);
  bool OpenOwn(const std::filesystem::path& target, mode_t newFileMode);
  bool OpenInPlaceAfterCopy();
  void RestoreFromCopy();
  bool OpenInPlace();
  bool Fail();
  bool FailInPlace();

  UniqueFd m_fd;
  std::filesystem::path m_target;
  std::filesystem::path m_temporary; // empty when writing in place
  std::filesystem::path m_copy;      // the old bytes while writing in place after a copy
  std::filesystem::path m_keptCopy;  // the old bytes when they could not be put back
  bool m_regular = true;
  bool m_existed = false;
  bool m_touched = false; // the target no longer holds its old bytes
  bool m_outOfRoom = false;
  std::error_code m_error;
  std::optional<RefusedLink> m_refused;
};

// Writes `content` as the whole of `target`, never in place of a regular file. Returns the
// reason on failure; the old file is then untouched and no temporary file is left.
[[nodiscard]] std::error_code ReplaceFileContents(const std::filesystem::path& target,
                                                  std::string_view content, mode_t newFileMode,
                                                  WriteRule rule = WriteRule::Replace);

} // namespace dz
