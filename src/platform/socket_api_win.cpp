// Winsock behind the POSIX-shaped socket calls: its error numbers become the errno values
// the line's messages and rules speak of.

#include "platform/socket_api.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <mutex>

#include <winsock2.h>
#include <ws2tcpip.h>

namespace dz {
namespace {

// Codes without a case become EIO, so WSAENOTCONN, for one, reaches the caller as EIO.
int ErrnoOf(int error) {
  switch (error) {
  case WSAEWOULDBLOCK:
    return EAGAIN;
  case WSAEINPROGRESS:
  case WSAEALREADY:
    return EINPROGRESS;
  case WSAECONNREFUSED:
    return ECONNREFUSED;
  case WSAECONNRESET:
    return ECONNRESET;
  case WSAECONNABORTED:
    return ECONNABORTED;
  case WSAETIMEDOUT:
    return ETIMEDOUT;
  case WSAEHOSTUNREACH:
    return EHOSTUNREACH;
  case WSAENETUNREACH:
    return ENETUNREACH;
  case WSAEADDRNOTAVAIL:
    return EADDRNOTAVAIL;
  case WSAEINTR:
    return EINTR;
  default:
    return EIO;
  }
}

// Sets errno from Winsock's last error and gives the failed call's result back.
int Failed() {
  // Winsock keeps its own last error and leaves errno alone, so this must run before another
  // Winsock call can replace that error.
  errno = ErrnoOf(WSAGetLastError());
  return -1;
}

SOCKET AsSocket(int socket) {
  return static_cast<SOCKET>(socket);
}

} // namespace

void CloseSocket(int socket) {
  closesocket(AsSocket(socket));
}

void StartSockets() {
  static std::once_flag started;
  // Threads that arrive during the first call wait here until WSAStartup has returned, so none
  // goes on to open a socket too early.
  std::call_once(started, [] {
    WSADATA data{};
    WSAStartup(MAKEWORD(2, 2), &data); // never cleaned up: the process's end does that
  });
}

int OpenStreamSocket(int family, int protocol) {
  StartSockets();
  const SOCKET made = WSASocketW(family, SOCK_STREAM, protocol, nullptr, 0,
                                 WSA_FLAG_OVERLAPPED | WSA_FLAG_NO_HANDLE_INHERIT);
  if (made == INVALID_SOCKET) {
    return Failed();
  }
  u_long nonBlocking = 1;
  if (ioctlsocket(made, static_cast<long>(FIONBIO), &nonBlocking) != 0) {
    // The error is taken before closesocket, which may set a new last error and hide why
    // ioctlsocket failed.
    const int result = Failed();
    closesocket(made);
    return result;
  }
  return static_cast<int>(made);
}

bool StartConnect(int socket, const void* address, std::size_t size) {
  // NOLINTNEXTLINE(cppcoreguidelines-pro-type-reinterpret-cast): the socket API's own cast
  const auto* target = reinterpret_cast<const sockaddr*>(address);
  if (connect(AsSocket(socket), target, static_cast<int>(size)) == 0) {
    return true;
  }
  const int error = WSAGetLastError();
  // Winsock reports a non-blocking connect under way as WSAEWOULDBLOCK. ErrnoOf would make that
  // EAGAIN, so it is recognised before any translation.
  if (error == WSAEWOULDBLOCK || error == WSAEINPROGRESS) {
    return true;
  }
  errno = ErrnoOf(error);
  return false;
}

std::optional<int> ConnectResult(int socket) {
  WSAPOLLFD ready{AsSocket(socket), POLLOUT, 0};
  if (WSAPoll(&ready, 1, 0) != 1) {
    return std::nullopt;
  }
  int error = 0;
  int size = sizeof error;
  getsockopt(AsSocket(socket), SOL_SOCKET, SO_ERROR, reinterpret_cast<char*>(&error), &size);
  // The poll can flag a failure while SO_ERROR still reads 0. Without this the caller would get 0
  // and take the connection as made.
  if (error == 0 && (ready.revents & (POLLERR | POLLHUP)) != 0) {
    error = WSAECONNREFUSED;
  }
  // Zero must bypass ErrnoOf, whose default case would turn success into EIO.
  return error == 0 ? 0 : ErrnoOf(error);
}

void SetNoDelay(int socket) {
  const BOOL on = TRUE;
  setsockopt(AsSocket(socket), IPPROTO_TCP, TCP_NODELAY, reinterpret_cast<const char*>(&on),
             sizeof on);
}

ssize_t ReceiveSome(int socket, char* dest, std::size_t size) {
  // recv takes an int length, so a larger size is cut to INT_MAX instead of turning negative in
  // the cast. The caller may get fewer bytes than it asked for in any case.
  const int got =
      recv(AsSocket(socket), dest, static_cast<int>(std::min<std::size_t>(size, INT_MAX)), 0);
  return got == SOCKET_ERROR ? Failed() : got;
}

ssize_t SendSome(int socket, const char* data, std::size_t size) {
  // The count sent may be less than `size`, also because of the INT_MAX limit; the caller has to
  // send the rest.
  const int sent =
      send(AsSocket(socket), data, static_cast<int>(std::min<std::size_t>(size, INT_MAX)), 0);
  return sent == SOCKET_ERROR ? Failed() : sent;
}

void WaitForSocket(int socket, SocketEvent event, std::optional<std::uint32_t> ms) {
  WSAPOLLFD ready{AsSocket(socket),
                  static_cast<short>(event == SocketEvent::Readable ? POLLRDNORM : POLLWRNORM), 0};
  // A negative timeout means no limit, so large values are capped: 3000000000 ms waits at most
  // 2147483647 ms instead of for ever. The outcome is not returned, so the caller learns it from
  // its next socket call.
  WSAPoll(&ready, 1, ms ? static_cast<INT>(std::min<std::uint32_t>(*ms, INT_MAX)) : -1);
}

} // namespace dz
