/*
 * Binds a listening socket to a port the kernel picks, then runs one thread that polls the
 * listener while there is no client and the client once there is one. The script goes out right
 * after the accept, and what arrives is appended to a string that the thread and Received() share
 * under a mutex. The destructor sets the stop flag and joins, so the thread never outlives the
 * members it uses.
 */
#include "support/tcp_peer.h"

#include <arpa/inet.h>
#include <array>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace dz::test {

TcpPeer::TcpPeer(std::string script)
    : m_script(std::move(script)), m_listener(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0)) {
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t size = sizeof address;
  // NOLINTBEGIN(cppcoreguidelines-pro-type-reinterpret-cast): the socket API's own casts
  if (bind(m_listener.Get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0 &&
      listen(m_listener.Get(), 1) == 0 &&
      getsockname(m_listener.Get(), reinterpret_cast<sockaddr*>(&address), &size) == 0) {
    // Port() stays 0 when binding, listening or reading the address back failed.
    m_port = ntohs(address.sin_port);
  }
  // NOLINTEND(cppcoreguidelines-pro-type-reinterpret-cast)
  m_thread = std::thread([this] { Serve(); });
}

TcpPeer::~TcpPeer() {
  m_stop = true;
  m_thread.join();
}

std::string TcpPeer::Received() const {
  const std::lock_guard lock{m_mutex};
  return m_received;
}

void TcpPeer::Serve() {
  UniqueFd client;
  while (!m_stop) {
    pollfd ready{client.Valid() ? client.Get() : m_listener.Get(), POLLIN, 0};
    // The 20 ms timeout bounds how long the destructor waits for the loop to see m_stop.
    if (poll(&ready, 1, 20) <= 0) {
      continue;
    }
    if (!client.Valid()) {
      client.Reset(accept4(m_listener.Get(), nullptr, nullptr, SOCK_CLOEXEC));
      if (client.Valid() &&
          ::send(client.Get(), m_script.data(), m_script.size(), MSG_NOSIGNAL) < 0) {
        client.Reset();
      }
      continue;
    }
    std::array<char, 512> chunk{};
    const ssize_t got = ::recv(client.Get(), chunk.data(), chunk.size(), 0);
    if (got <= 0) {
      // Back to polling the listener, so a later client is accepted and gets the script again.
      client.Reset();
      continue;
    }
    const std::lock_guard lock{m_mutex};
    m_received.append(chunk.data(), static_cast<std::size_t>(got));
  }
}

} // namespace dz::test
