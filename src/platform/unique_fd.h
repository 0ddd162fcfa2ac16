#pragma once

// Owns a POSIX file descriptor and closes it on every path out of a scope.

#include <unistd.h>

#include <utility>

namespace dz {

class UniqueFd {
public:
  UniqueFd() = default;
  explicit UniqueFd(int fd) : m_fd(fd) {}
  ~UniqueFd() { Reset(); }
  UniqueFd(UniqueFd&& other) noexcept : m_fd(std::exchange(other.m_fd, -1)) {}
  UniqueFd& operator=(UniqueFd&& other) noexcept {
    if (this != &other) {
      Reset();
      m_fd = std::exchange(other.m_fd, -1);
    }
    return *this;
  }
  UniqueFd(const UniqueFd&) = delete;
  UniqueFd& operator=(const UniqueFd&) = delete;

  [[nodiscard]] int Get() const { return m_fd; }
  [[nodiscard]] bool Valid() const { return m_fd >= 0; }
  // Closes now and tells whether the close succeeded (write errors can surface here).
  bool Close() { return ::close(std::exchange(m_fd, -1)) == 0; }
  // Closes the held descriptor, if any, and takes `fd` in its place.
  void Reset(int fd = -1) {
    if (m_fd >= 0) {
      ::close(m_fd);
    }
    m_fd = fd;
  }
  // Hands the descriptor to a new owner; this one then holds none.
  [[nodiscard]] int Release() { return std::exchange(m_fd, -1); }

private:
  int m_fd = -1;
};

} // namespace dz
