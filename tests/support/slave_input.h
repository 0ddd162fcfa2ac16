#pragma once

// The count of bytes waiting at a pseudo-terminal's slave, seen through a descriptor of
// our own that never reads, so a paced clock can follow what the tool under test receives.

#include "platform/unique_fd.h"

#include <fcntl.h>
#include <sys/ioctl.h>

#include <string>

namespace dz::test {

class SlaveInput {
public:
  explicit SlaveInput(const std::string& path)
      : m_fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY)) {}
  int Waiting() const {
    int waiting = 0;
    return ::ioctl(m_fd.Get(), FIONREAD, &waiting) == 0 ? waiting : 0;
  }

private:
  UniqueFd m_fd;
};

} // namespace dz::test
