#pragma once

// A port on a serial device server as the port's byte line: a TCP connection, plain
// (socket://) or speaking RFC 2217 (rfc2217://), either of them also over TLS
// (tls_channel.h), whose received data is gathered here so that the port can count it
// like a terminal's input queue.
//
// The server is not trusted: each wake-up takes in a bounded number of bytes, telnet
// commands included, and what this side holds for the port and for the server stays
// bounded whatever the server sends. The open (name lookup, every address, the TLS
// handshake, the telnet negotiation and the line settings) runs under one deadline.

#include "comm/byte_line.h"
#include "comm/network_port.h"
#include "comm/network_port_resolver.h"
#include "comm/rfc2217_codec.h"
#include "comm/tls_channel.h"
#include "common/timeout.h"
#include "platform/socket_api.h"
#include "platform/tick_source.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace dz {

// What a plain port's failure says when the server answered in TLS.
inline constexpr std::string_view kTlsAnswerOnPlainPort =
    "the server answers in TLS on this port; for a TLS port use rfc2217+tls:// or socket+tls://";

class NetworkLine : public ByteLine {
public:
  // The longest an open may take, from the name lookup to the server's answers to the line
  // settings.
  static constexpr std::uint32_t kConnectMs = 5000;
  // The longest wait for the server's answers to the line settings (a server that gives
  // none, as ser2net for a line without modem control, is then taken at its word).
  static constexpr std::uint32_t kAnswerMs = 500;
  // The longest wait for the server to take up RFC 2217 at all.
  static constexpr std::uint32_t kOptionMs = 2000;
  // Received bytes, telnet commands included, taken in at one wake-up.
  static constexpr std::size_t kMaxBytesPerWake = std::size_t{64} * 1024;

  // Looks the name up through `resolver` and connects, on the calling thread. Raises
  // "Unable to open com port: " with the address and the reason.
  NetworkLine(NetworkPort port, TickSource& ticks, NameResolver& resolver = SystemResolver());
  // Takes over a connection already made to the server.
  NetworkLine(NetworkPort port, UniqueSocket connected, TickSource& ticks);
  ~NetworkLine() override;
  NetworkLine(const NetworkLine&) = delete;
  NetworkLine& operator=(const NetworkLine&) = delete;

  // Sets the server's line and checks its answers. The first call ends the open: it also
  // falls under the open's deadline.
  void ApplySettings(const TComPort& port) override;
  ssize_t ReadSome(char* dest, std::size_t size) override;
  ssize_t WriteSome(const char* data, std::size_t size) override;
  int InputWaiting() override;
  // Bytes not yet taken by the socket, and those the server's serial line cannot have
  // sent yet beyond what a server buffers (see network_line.cpp).
  int OutputQueued() override;
  void DiscardInput() override;
  bool Gone() override;
  void WaitReadable(std::optional<std::uint32_t> ms) override;
  void WaitWritable(std::optional<std::uint32_t> ms) override;
  [[nodiscard]] std::string Detail(int code) const override;

  // Where the telnet negotiation is told for a protocol trace, from now on; the offers made
  // at the connect are told at once.
  void TraceNegotiation(const std::function<void(std::string_view)>& note);

  // Bytes held here for the port and for the server.
  [[nodiscard]] std::size_t BufferedBytes() const {
    return m_received.size() + m_toServer.size() + m_clearToServer.size() +
           (m_tls ? m_tls->Held() : 0);
  }

private:
  ResolvedName Resolve(NameResolver& resolver);
  void Connect(NameResolver& resolver);
  UniqueSocket TryAddress(const SocketAddress& address, std::uint32_t shareMs, int& failure);
  void StartTls();
  void ReceiveInHandshake();
  void StartConversation();
  void TakeIn(const char* data, std::size_t size);
  void TakeData(const char* data, std::size_t size);
  [[nodiscard]] std::string& ClearToServer() { return m_tls ? m_clearToServer : m_toServer; }
  void DrainTls();
  [[nodiscard]] std::string EndedWhy() const;
  [[nodiscard]] std::string MaybeTls(std::string_view lead) const;
  [[nodiscard]] std::uint32_t OpenTimeLeft();
  void Pump(TTimeout* deadline = nullptr);
  void Flush();
  [[nodiscard]] bool Healthy() const;
  template <typename Done> void WaitUntil(Done done, std::uint32_t ms);
  void RaiseOnFault();
  [[noreturn]] void RaiseGoneAtOnce() const;
  void RaiseOnOtherSettings() const;
  void NoteSent(std::size_t count);
  void LineAnswered();
  [[nodiscard]] std::size_t LineBacklog();

  NetworkPort m_port;
  TickSource& m_ticks;
  std::optional<TTimeout> m_opening; // the open's deadline, until its settings are applied
  UniqueSocket m_socket;
  std::string m_received; // data not yet handed out
  std::string m_toServer; // bytes not yet taken by the socket
  std::unique_ptr<TlsChannel> m_tls;
  std::string m_clearToServer;              // over TLS: bytes for the server not yet encrypted
  std::string m_firstBytes;                 // the first bytes of a plain connection, to tell TLS by
  mutable std::optional<bool> m_answersTls; // a silent server's answer to a TLS greeting
  std::unique_ptr<Rfc2217Codec> m_rfc2217;
  bool m_closed = false;         // the server closed the connection
  int m_error = 0;               // the connection failed with this errno
  unsigned m_byteUs = 0;         // one byte's time on the server's serial line
  std::uint32_t m_lineClear = 0; // the tick by which the data sent so far has left it
  unsigned m_lineCarryUs = 0;    // the part of a millisecond not yet counted in that
};

} // namespace dz
