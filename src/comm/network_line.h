#pragma once

// A port on a serial device server as the port's byte line: a TCP connection, plain
// (socket://) or speaking RFC 2217 (rfc2217://), whose received data is gathered here so
// that the port can count it like a terminal's input queue.

#include "comm/byte_line.h"
#include "comm/network_port.h"
#include "comm/rfc2217_codec.h"
#include "platform/tick_source.h"
#include "platform/unique_fd.h"

#include <memory>
#include <string>

namespace dz {

class NetworkLine : public ByteLine {
public:
  // The longest wait for a connection, and for the server's answers to the line settings
  // (a server that gives none, as ser2net for a line without modem control, is then
  // taken at its word).
  static constexpr std::uint32_t kConnectMs = 5000;
  static constexpr std::uint32_t kAnswerMs = 500;
  // The longest wait for the server to take up RFC 2217 at all.
  static constexpr std::uint32_t kOptionMs = 2000;

  // Resolves the name and connects, on the calling thread. Raises "Unable to open com
  // port: " with the address and the reason.
  NetworkLine(NetworkPort port, TickSource& ticks);
  ~NetworkLine() override;
  NetworkLine(const NetworkLine&) = delete;
  NetworkLine& operator=(const NetworkLine&) = delete;

  void ApplySettings(const TComPort& port) override;
  ssize_t ReadSome(char* dest, std::size_t size) override;
  ssize_t WriteSome(const char* data, std::size_t size) override;
  int InputWaiting() override;
  int OutputQueued() override;
  void DiscardInput() override;
  bool Gone() override;
  [[nodiscard]] int WaitFd() const override { return m_socket.Get(); }
  [[nodiscard]] std::string Detail(int code) const override;

private:
  void Connect();
  void Pump();
  void Flush();
  template <typename Done> void WaitUntil(Done done, std::uint32_t ms);
  void RaiseOnFault();

  NetworkPort m_port;
  TickSource& m_ticks;
  UniqueFd m_socket;
  std::string m_received; // data not yet handed out
  std::string m_toServer; // bytes not yet taken by the socket
  std::unique_ptr<Rfc2217Codec> m_rfc2217;
  bool m_closed = false; // the server closed the connection
  int m_error = 0;       // the connection failed with this errno
};

} // namespace dz
