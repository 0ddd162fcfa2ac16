/*
 * Runs non-blocking stream sockets on plain POSIX calls. After StartConnect, ConnectResult is
 * asked until it has an answer, with WaitForSocket to block in between. Nothing is stored here;
 * apart from ConnectResult's return value, failures are left in errno.
 */
#include "platform/socket_api.h"

#include "platform/fd_wait.h"

#include <cerrno>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace dz {

void CloseSocket(int socket) {
  ::close(socket);
}

void StartSockets() {}

int OpenStreamSocket(int family, int protocol) {
  return ::socket(family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, protocol);
}

bool StartConnect(int socket, const void* address, std::size_t size) {
  // NOLINTNEXTLINE(cppcoreguidelines-pro-type-reinterpret-cast): the socket API's own cast
  const auto* target = reinterpret_cast<const sockaddr*>(address);
  return connect(socket, target, static_cast<socklen_t>(size)) == 0 || errno == EINPROGRESS;
}

std::optional<int> ConnectResult(int socket) {
  pollfd ready{socket, POLLOUT, 0};
  // The zero timeout makes this a check, not a wait. A poll that itself fails also counts as still
  // under way.
  if (poll(&ready, 1, 0) != 1) {
    return std::nullopt;
  }
  int error = 0;
  socklen_t size = sizeof error;
  // Reading SO_ERROR also clears it, so a connect failure is reported only once.
  getsockopt(socket, SOL_SOCKET, SO_ERROR, &error, &size);
  return error;
}

void SetNoDelay(int socket) {
  const int on = 1;
  setsockopt(socket, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
}

ssize_t ReceiveSome(int socket, char* dest, std::size_t size) {
  return ::recv(socket, dest, size, MSG_DONTWAIT);
}

ssize_t SendSome(int socket, const char* data, std::size_t size) {
  // Without MSG_NOSIGNAL, sending to a closed peer would raise SIGPIPE, which ends the process by
  // default; with it the call fails with EPIPE.
  return ::send(socket, data, size, MSG_DONTWAIT | MSG_NOSIGNAL);
}

void WaitForSocket(int socket, SocketEvent event, std::optional<std::uint32_t> ms) {
  WaitForFd(socket, event == SocketEvent::Readable ? FdEvent::Readable : FdEvent::Writable, ms);
}

} // namespace dz
