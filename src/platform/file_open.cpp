#include "platform/file_open.h"

#include <fcntl.h>
#include <sys/stat.h>

namespace dz {

int OpenForReading(const std::filesystem::path& file) {
#ifdef _WIN32
  return ::_wopen(file.c_str(), _O_RDONLY | _O_BINARY | _O_NOINHERIT);
#else
  return ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
#endif
}

int CreateNewPrivateFile(const std::filesystem::path& file) {
#ifdef _WIN32
  // The user's own folders already keep others out; there is no mode to give.
  return ::_wopen(file.c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY | _O_NOINHERIT,
                  _S_IREAD | _S_IWRITE);
#else
  return ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
#endif
}

} // namespace dz
