#include "platform/file_open.h"

#include <fcntl.h>

namespace dz {

int OpenForReading(const std::filesystem::path& file) {
#ifdef _WIN32
  return ::_wopen(file.c_str(), _O_RDONLY | _O_BINARY | _O_NOINHERIT);
#else
  return ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
#endif
}

} // namespace dz
