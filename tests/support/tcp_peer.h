#pragma once

// A scripted TCP server on 127.0.0.1 for tests of a network client: it accepts one
// connection, sends its script at once and keeps what the client sends, on a thread of
// its own, until the object goes.

#include "platform/unique_fd.h"

#include <atomic>
#include <mutex>
#include <string>
#include <thread>

namespace dz::test {

class TcpPeer {
public:
  explicit TcpPeer(std::string script);
  ~TcpPeer();
  TcpPeer(const TcpPeer&) = delete;
  TcpPeer& operator=(const TcpPeer&) = delete;

  int Port() const { return m_port; }
  // What the client has sent so far.
  std::string Received() const;

private:
  void Serve();

  std::string m_script;
  UniqueFd m_listener;
  int m_port = 0;
  std::atomic<bool> m_stop{false};
  mutable std::mutex m_mutex;
  std::string m_received;
  std::thread m_thread;
};

} // namespace dz::test
