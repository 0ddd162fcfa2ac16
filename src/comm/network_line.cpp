#include "comm/network_line.h"

#include "comm/com_port.h"
#include "comm/com_port_error.h"
#include "common/timeout.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <system_error>

namespace dz {
namespace {

// Received data beyond this stays in the socket until the port reads: a server that
// floods the line cannot make this client hold more.
constexpr std::size_t kMaxReceived = std::size_t{64} * 1024;
// WriteSome takes no more while this much waits for the socket.
constexpr std::size_t kMaxToServer = 4096;

using AddressList = std::unique_ptr<addrinfo, void (*)(addrinfo*)>;

// Milliseconds to sleep towards `deadline`, a wait of at most `limit` in all: never the
// wrapped difference of a deadline passed a moment ago.
std::uint32_t SleepTowards(const TTimeout& deadline, TickCounter& ticks, std::uint32_t limit) {
  return std::min(deadline.Deadline() - ticks.Now(), limit) + 1;
}

[[noreturn]] void RaiseConnectError(const NetworkPort& port, int code, const std::string& why) {
  throw EComPort(std::string(kOpenFailed) + std::to_string(code) + " (" + port.url + ": " + why +
                 ")");
}

std::string ConnectFailure(int code) {
  switch (code) {
  case ECONNREFUSED:
    return "connection refused; is the serial device server running, and is this its port?";
  case ETIMEDOUT:
    return "no answer within " + std::to_string(NetworkLine::kConnectMs / 1000) +
           " seconds; check the address and the network";
  default:
    return std::generic_category().message(code);
  }
}

} // namespace

NetworkLine::NetworkLine(NetworkPort port, TickSource& ticks)
    : m_port(std::move(port)), m_ticks(ticks) {
  Connect();
  if (m_port.kind == NetworkPort::Kind::Rfc2217) {
    m_rfc2217 = std::make_unique<Rfc2217Codec>(m_toServer, m_received);
    m_rfc2217->Start();
    Flush();
  }
}

NetworkLine::~NetworkLine() = default;

void NetworkLine::Connect() {
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  hints.ai_flags = AI_NUMERICSERV;
  addrinfo* found = nullptr;
  const int resolved = getaddrinfo(m_port.host.c_str(), m_port.service.c_str(), &hints, &found);
  const AddressList addresses{found, &freeaddrinfo};
  if (resolved != 0) {
    const int code = resolved == EAI_SYSTEM ? errno : EHOSTUNREACH;
    RaiseConnectError(m_port, code,
                      "the host " + m_port.host + " is not known (" + gai_strerror(resolved) +
                          "); check its name");
  }
  TTimeout deadline{m_ticks, kConnectMs};
  int failure = ECONNREFUSED;
  for (const addrinfo* address = addresses.get(); address != nullptr; address = address->ai_next) {
    UniqueFd socket{::socket(address->ai_family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC,
                             address->ai_protocol)};
    if (!socket.Valid()) {
      failure = errno;
      continue;
    }
    if (connect(socket.Get(), address->ai_addr, address->ai_addrlen) != 0 && errno != EINPROGRESS) {
      failure = errno;
      continue;
    }
    while (true) {
      pollfd ready{socket.Get(), POLLOUT, 0};
      if (poll(&ready, 1, 0) == 1) {
        socklen_t size = sizeof failure;
        getsockopt(socket.Get(), SOL_SOCKET, SO_ERROR, &failure, &size);
        break;
      }
      if (deadline.Expired()) {
        RaiseConnectError(m_port, ETIMEDOUT, ConnectFailure(ETIMEDOUT));
      }
      m_ticks.SleepUntilWritable(socket.Get(), SleepTowards(deadline, m_ticks, kConnectMs));
    }
    if (failure == 0) {
      // Requests and answers are a few bytes each: none may wait for more to fill a packet.
      const int on = 1;
      setsockopt(socket.Get(), IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
      m_socket = std::move(socket);
      return;
    }
  }
  RaiseConnectError(m_port, failure, ConnectFailure(failure));
}

void NetworkLine::ApplySettings(const TComPort& port) {
  if (!m_rfc2217) {
    return; // a raw port is set up on the server
  }
  WaitUntil([this] { return m_rfc2217->ComPortAnswered(); }, kOptionMs);
  if (!m_rfc2217->ComPortAnswered()) {
    throw EComPort(std::string(kSetStateFailed) + std::to_string(EPROTO) + " (" + m_port.url +
                   ": the server does not take up RFC 2217 (the COM port option); for a plain "
                   "TCP port of the server use socket://)");
  }
  m_rfc2217->RequestSettings(port);
  Flush();
  WaitUntil([this] { return m_rfc2217->SettingsAcknowledged(); }, kAnswerMs);
}

template <typename Done> void NetworkLine::WaitUntil(Done done, std::uint32_t ms) {
  TTimeout deadline{m_ticks, ms};
  while (true) {
    Pump();
    RaiseOnFault();
    if (done() || deadline.Expired()) {
      return;
    }
    m_ticks.SleepUntilReadable(m_socket.Get(), SleepTowards(deadline, m_ticks, ms));
  }
}

void NetworkLine::RaiseOnFault() {
  if (m_rfc2217 && !m_rfc2217->Fault().empty()) {
    throw EComPort(std::string(kSetStateFailed) + std::to_string(EPROTO) + " (" + m_port.url +
                   ": " + m_rfc2217->Fault() + ")");
  }
  if (m_closed || m_error != 0) {
    const int code = m_error != 0 ? m_error : EIO;
    RaiseComError(kSetStateFailed, code, Detail(code));
  }
}

void NetworkLine::Pump() {
  std::array<char, 4096> chunk{};
  while (!m_closed && m_error == 0 && m_received.size() < kMaxReceived) {
    const ssize_t got = ::recv(m_socket.Get(), chunk.data(), chunk.size(), MSG_DONTWAIT);
    if (got > 0) {
      const auto size = static_cast<std::size_t>(got);
      if (m_rfc2217) {
        m_rfc2217->Receive(chunk.data(), size);
      } else {
        m_received.append(chunk.data(), size);
      }
    } else if (got == 0) {
      m_closed = true;
    } else if (errno != EINTR) {
      if (errno != EAGAIN && errno != EWOULDBLOCK) {
        m_error = errno;
      }
      break;
    }
  }
  Flush(); // answers to the server's negotiation
}

void NetworkLine::Flush() {
  while (!m_toServer.empty() && m_error == 0) {
    const ssize_t sent =
        ::send(m_socket.Get(), m_toServer.data(), m_toServer.size(), MSG_DONTWAIT | MSG_NOSIGNAL);
    if (sent > 0) {
      m_toServer.erase(0, static_cast<std::size_t>(sent));
    } else if (sent < 0 && errno != EINTR) {
      if (errno != EAGAIN && errno != EWOULDBLOCK) {
        m_error = errno;
      }
      return;
    }
  }
}

ssize_t NetworkLine::ReadSome(char* dest, std::size_t size) {
  Pump();
  if (m_rfc2217 && !m_rfc2217->Fault().empty()) {
    errno = EPROTO;
    return -1;
  }
  if (!m_received.empty()) {
    const std::size_t count = std::min(size, m_received.size());
    std::memcpy(dest, m_received.data(), count);
    m_received.erase(0, count);
    return static_cast<ssize_t>(count);
  }
  if (m_error != 0) {
    errno = m_error;
    return -1;
  }
  if (m_closed) {
    return 0;
  }
  errno = EAGAIN;
  return -1;
}

ssize_t NetworkLine::WriteSome(const char* data, std::size_t size) {
  Flush();
  if (m_error != 0 || m_closed) {
    errno = m_error != 0 ? m_error : EPIPE;
    return -1;
  }
  if (m_toServer.size() >= kMaxToServer) {
    errno = EAGAIN;
    return -1;
  }
  const std::size_t count = std::min(size, kMaxToServer - m_toServer.size());
  if (m_rfc2217) {
    m_rfc2217->SendData(data, count);
  } else {
    m_toServer.append(data, count);
  }
  Flush();
  return static_cast<ssize_t>(count);
}

int NetworkLine::InputWaiting() {
  Pump();
  return static_cast<int>(m_received.size());
}

int NetworkLine::OutputQueued() {
  Flush();
  int unsent = 0;
  if (ioctl(m_socket.Get(), TIOCOUTQ, &unsent) != 0) {
    unsent = 0;
  }
  return static_cast<int>(m_toServer.size()) + unsent;
}

void NetworkLine::DiscardInput() {
  Pump();
  m_received.clear();
}

bool NetworkLine::Gone() {
  Pump();
  return m_closed || m_error != 0 || (m_rfc2217 && !m_rfc2217->Fault().empty());
}

std::string NetworkLine::Detail(int code) const {
  std::string why;
  if (m_rfc2217 && !m_rfc2217->Fault().empty()) {
    why = m_rfc2217->Fault();
  } else if (m_closed && m_error == 0) {
    why = "the server closed the connection";
  } else {
    why = "the connection was lost: " + std::generic_category().message(code);
  }
  return " (" + m_port.url + ": " + why + ")";
}

} // namespace dz
