#pragma once

// Non-blocking stream sockets on either system, for the lines to serial device servers.
// A socket is an int as on POSIX systems (Winsock's handles fit one), and failures set
// errno with the POSIX numbers, so that the line's logic and messages are the same.

#include "platform/unique_fd.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <sys/types.h>
#include <utility>

namespace dz {

enum class SocketEvent { Readable, Writable };

void CloseSocket(int socket);

#ifdef _WIN32
// Winsock's handles are closed by closesocket, not by the C library's close.
class UniqueSocket {
public:
  UniqueSocket() = default;
  explicit UniqueSocket(int socket) : m_socket(socket) {}
  ~UniqueSocket() { Reset(); }
  UniqueSocket(UniqueSocket&& other) noexcept : m_socket(std::exchange(other.m_socket, -1)) {}
  UniqueSocket& operator=(UniqueSocket&& other) noexcept {
    if (this != &other) {
      Reset(std::exchange(other.m_socket, -1));
    }
    return *this;
  }
  UniqueSocket(const UniqueSocket&) = delete;
  UniqueSocket& operator=(const UniqueSocket&) = delete;

  [[nodiscard]] int Get() const { return m_socket; }
  [[nodiscard]] bool Valid() const { return m_socket >= 0; }
  void Reset(int socket = -1) {
    if (m_socket >= 0) {
      CloseSocket(m_socket);
    }
    m_socket = socket;
  }
  [[nodiscard]] int Release() { return std::exchange(m_socket, -1); }

private:
  int m_socket = -1;
};
#else
using UniqueSocket = UniqueFd;
#endif

// Makes the system's socket library ready (Winsock wants to be started once); may be
// called any number of times, from any thread.
void StartSockets();
// A non-blocking stream socket, or -1 with errno set.
[[nodiscard]] int OpenStreamSocket(int family, int protocol);
// Starts connecting; false with errno set unless the connection is made or under way.
[[nodiscard]] bool StartConnect(int socket, const void* address, std::size_t size);
// Nothing while the connection is under way; then 0, or the errno it failed with.
[[nodiscard]] std::optional<int> ConnectResult(int socket);
// Small requests and answers must not wait for more to fill a packet.
void SetNoDelay(int socket);
// Never block: a count, 0 once the peer has closed, or -1 with errno set (EAGAIN: nothing
// now).
ssize_t ReceiveSome(int socket, char* dest, std::size_t size);
ssize_t SendSome(int socket, const char* data, std::size_t size);
// Blocks until `socket` is ready for `event`, has failed, or `ms` has passed (nothing: no
// limit).
void WaitForSocket(int socket, SocketEvent event, std::optional<std::uint32_t> ms);

} // namespace dz
