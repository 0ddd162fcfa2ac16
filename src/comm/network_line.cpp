#include "comm/network_line.h"

#include "comm/tls_probe.h"

#include "comm/com_port.h"
#include "comm/com_port_error.h"
#include "comm/line_timing.h"
#include "platform/socket_api.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>

#ifdef _WIN32
#include <ws2tcpip.h>
#else
#include <netdb.h>
#endif
#include <system_error>

namespace dz {
namespace {

// Received data beyond this stays in the socket until the port reads: a server that
// floods the line cannot make this client hold more.
constexpr std::size_t kMaxReceived = std::size_t{64} * 1024;
// WriteSome takes no more while this much waits for the socket.
constexpr std::size_t kMaxToServer = 4096;
// What a device server holds for its serial line is not known; ser2net and the usual
// boxes take more than one of the display's frames. A write waits for the line only
// beyond this, so that a long write takes its line time as on a local port while a frame
// followed by the display's answer costs no more than the answer's wait.
constexpr std::size_t kServerBufferBytes = 256;

// Milliseconds to sleep towards `deadline`, a wait of at most `limit` in all: never the
// wrapped difference of a deadline passed a moment ago.
std::uint32_t SleepTowards(const TTimeout& deadline, TickCounter& ticks, std::uint32_t limit) {
  return std::min(deadline.Deadline() - ticks.Now(), limit) + 1;
}

[[noreturn]] void RaiseConnectError(const NetworkPort& port, int code, const std::string& why) {
  throw EComPort(std::string(kOpenFailed) + std::to_string(code) + " (" + port.ShownUrl() + ": " +
                 why + ")");
}

std::string ConnectFailure(int code) {
  switch (code) {
  case ECONNREFUSED:
    return "connection refused; is the serial device server running, and is this its port?";
  case ECONNRESET:
    return "the server reset the connection";
  case ETIMEDOUT:
    return "no answer within " + std::to_string(NetworkLine::kConnectMs / 1000) +
           " seconds; check the address and the network";
  default:
    return std::generic_category().message(code);
  }
}

} // namespace

NetworkLine::NetworkLine(NetworkPort port, TickSource& ticks, NameResolver& resolver)
    : m_port(std::move(port)), m_ticks(ticks), m_opening(std::in_place, ticks, kConnectMs) {
  Connect(resolver);
  StartTls();
  StartConversation();
}

NetworkLine::NetworkLine(NetworkPort port, UniqueSocket connected, TickSource& ticks)
    : m_port(std::move(port)), m_ticks(ticks), m_opening(std::in_place, ticks, kConnectMs),
      m_socket(std::move(connected)) {
  StartTls();
  StartConversation();
}

NetworkLine::~NetworkLine() = default;

// The handshake and the check of the server's certificate, under the open's deadline: one
// read of the socket per wake-up.
void NetworkLine::StartTls() {
  if (!m_port.tls) {
    return;
  }
  try {
    m_tls = std::make_unique<TlsChannel>(m_port.tlsSettings, m_port.host);
  } catch (const TlsFailure& failure) {
    RaiseConnectError(m_port, EACCES, failure.what());
  }
  while (true) {
    bool done = false;
    try {
      done = m_tls->Handshake();
    } catch (const TlsFailure& failure) {
      Flush(); // the alert that tells the server why
      RaiseConnectError(m_port, EPROTO, failure.what());
    }
    Flush();
    if (done) {
      return;
    }
    if (m_closed || m_error != 0) {
      RaiseConnectError(m_port, m_error != 0 ? m_error : ECONNRESET, m_tls->EndedInHandshake(true));
    }
    if (OpenTimeLeft() == 0) {
      RaiseConnectError(m_port, ETIMEDOUT, m_tls->EndedInHandshake(false));
    }
    m_ticks.SleepWaiting(
        [&](std::uint32_t ms) { WaitForSocket(m_socket.Get(), SocketEvent::Readable, ms); },
        SleepTowards(*m_opening, m_ticks, kConnectMs));
    ReceiveInHandshake();
  }
}

void NetworkLine::ReceiveInHandshake() {
  std::array<char, 4096> chunk{};
  const ssize_t got = ReceiveSome(m_socket.Get(), chunk.data(), chunk.size());
  if (got > 0) {
    m_tls->Feed(chunk.data(), static_cast<std::size_t>(got));
  } else if (got == 0) {
    m_closed = true;
  } else if (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) {
    m_error = errno;
  }
}

void NetworkLine::StartConversation() {
  if (m_port.kind == NetworkPort::Kind::Rfc2217) {
    m_rfc2217 = std::make_unique<Rfc2217Codec>(ClearToServer(), m_received);
    m_rfc2217->Start();
    Flush();
  }
}

std::uint32_t NetworkLine::OpenTimeLeft() {
  if (!m_opening || m_opening->Expired()) {
    return 0;
  }
  return m_opening->Deadline() - m_ticks.Now();
}

ResolvedName NetworkLine::Resolve(NameResolver& resolver) {
  const std::unique_ptr<NameLookup> lookup = resolver.Lookup(m_port.host, m_port.service);
  std::optional<ResolvedName> name;
  while (!(name = lookup->Answer())) {
    if (m_opening->Expired()) {
      RaiseConnectError(m_port, ETIMEDOUT,
                        "the name " + m_port.ShownHost() + " was not looked up within " +
                            std::to_string(kConnectMs / 1000) +
                            " seconds; check the name and the name server");
    }
    m_ticks.SleepWaiting([&](std::uint32_t ms) { lookup->WaitReady(ms); },
                         SleepTowards(*m_opening, m_ticks, kConnectMs));
  }
  if (name->error != 0 || name->addresses.empty()) {
    const int code = name->systemError != 0 ? name->systemError : EHOSTUNREACH;
    const char* why = name->error != 0 ? gai_strerror(name->error) : "it has no address";
    RaiseConnectError(m_port, code,
                      "the host " + m_port.ShownHost() + " is not known (" + why +
                          "); check its name");
  }
  return std::move(*name);
}

// Every address gets an equal share of what is left of the open's time, so that one that
// swallows the attempt leaves time for the next.
void NetworkLine::Connect(NameResolver& resolver) {
  const ResolvedName name = Resolve(resolver);
  int failure = ECONNREFUSED;
  const std::size_t count = name.addresses.size();
  for (std::size_t i = 0; i < count; ++i) {
    const auto share = static_cast<std::uint32_t>(OpenTimeLeft() / (count - i));
    UniqueSocket socket = TryAddress(name.addresses[i], share, failure);
    if (socket.Valid()) {
      // Requests and answers are a few bytes each: none may wait for more to fill a packet.
      SetNoDelay(socket.Get());
      m_socket = std::move(socket);
      return;
    }
  }
  RaiseConnectError(m_port, failure, ConnectFailure(failure));
}

UniqueSocket NetworkLine::TryAddress(const SocketAddress& address, std::uint32_t shareMs,
                                     int& failure) {
  UniqueSocket socket{OpenStreamSocket(address.family, address.protocol)};
  if (!socket.Valid()) {
    failure = errno;
    return {};
  }
  if (!StartConnect(socket.Get(), address.address.data(), address.size)) {
    failure = errno;
    return {};
  }
  TTimeout share{m_ticks, shareMs};
  while (true) {
    if (const std::optional<int> error = ConnectResult(socket.Get())) {
      if (*error == 0) {
        return socket;
      }
      failure = *error;
      return {};
    }
    if (share.Expired()) {
      failure = ETIMEDOUT;
      return {};
    }
    m_ticks.SleepWaiting(
        [&](std::uint32_t ms) { WaitForSocket(socket.Get(), SocketEvent::Writable, ms); },
        SleepTowards(share, m_ticks, shareMs));
  }
}

void NetworkLine::ApplySettings(const TComPort& port) {
  m_byteUs = ByteTimeUs(port);
  if (!m_rfc2217) {
    Pump(); // a raw port is set up on the server; a busy one may have closed at once
    RaiseOnFault();
    m_opening.reset();
    return;
  }
  WaitUntil([this] { return m_rfc2217->ComPortAnswered(); }, kOptionMs);
  if (!m_rfc2217->ComPortAnswered()) {
    throw EComPort(std::string(kSetStateFailed) + std::to_string(EPROTO) + " (" +
                   m_port.ShownUrl() +
                   ": the server does not take up RFC 2217 (the COM port option); for a plain "
                   "TCP port of the server use socket://)");
  }
  m_rfc2217->RequestSettings(port);
  Flush();
  WaitUntil([this] { return m_rfc2217->SettingsAcknowledged(); }, kAnswerMs);
  RaiseOnOtherSettings();
  m_opening.reset();
}

void NetworkLine::RaiseOnOtherSettings() const {
  const std::string set = m_rfc2217->SettingsDifference();
  if (!set.empty()) {
    throw EComPort(std::string(kSetStateFailed) + std::to_string(EINVAL) + " (" +
                   m_port.ShownUrl() + ": the server set its line to " + set + ", not to the " +
                   m_rfc2217->SettingsAsked() + " asked for)");
  }
}

template <typename Done> void NetworkLine::WaitUntil(Done done, std::uint32_t ms) {
  const std::uint32_t limit = m_opening ? std::min(ms, OpenTimeLeft()) : ms;
  TTimeout deadline{m_ticks, limit};
  while (true) {
    Pump(&deadline);
    RaiseOnFault();
    if (done() || deadline.Expired()) {
      return;
    }
    m_ticks.SleepWaiting(
        [&](std::uint32_t wait) { WaitForSocket(m_socket.Get(), SocketEvent::Readable, wait); },
        SleepTowards(deadline, m_ticks, limit));
  }
}

void NetworkLine::RaiseOnFault() {
  if (m_tls && !m_tls->Fault().empty()) {
    throw EComPort(std::string(kOpenFailed) + std::to_string(EPROTO) + " (" + m_port.ShownUrl() +
                   ": " + m_tls->Fault() + ")");
  }
  if (m_rfc2217 && !m_rfc2217->Fault().empty()) {
    throw EComPort(std::string(kSetStateFailed) + std::to_string(EPROTO) + " (" +
                   m_port.ShownUrl() + ": " + m_rfc2217->Fault() + ")");
  }
  if (m_closed || m_error != 0) {
    // Before the server has said anything of RFC 2217, an end of the connection is most
    // likely a server that serves one client per port and has one already.
    if (m_opening && (!m_rfc2217 || !m_rfc2217->ComPortAnswered())) {
      RaiseGoneAtOnce();
    }
    const int code = m_error != 0 ? m_error : EIO;
    RaiseComError(kSetStateFailed, code, Detail(code));
  }
}

void NetworkLine::RaiseGoneAtOnce() const {
  const bool reset = m_error == ECONNRESET;
  const int code = m_error != 0 && !reset ? m_error : EBUSY;
  if (const std::string why = EndedWhy(); !why.empty()) {
    throw EComPort(std::string(kOpenFailed) + std::to_string(EPROTO) + " (" + m_port.ShownUrl() +
                   ": " + why + ")");
  }
  throw EComPort(std::string(kOpenFailed) + std::to_string(code) + " (" + m_port.ShownUrl() +
                 ": the server " + (reset ? "reset" : "closed") +
                 " the connection at once; it may be busy with another client of this port" +
                 MaybeTls(", or, if") + ")");
}

// A TLS server ends a plain client's connection without a word: a plain connection that
// ended before the server sent anything may have met one.
std::string NetworkLine::MaybeTls(std::string_view lead) const {
  return m_tls || !m_firstBytes.empty()
             ? std::string()
             : std::string(lead) + " this port speaks TLS, use rfc2217+tls:// or socket+tls://";
}

// Why the server ended the connection, where its bytes tell: a TLS server that a plain
// client spoke to answers with a TLS alert, and one that wanted a client certificate
// ends the session it has just made.
std::string NetworkLine::EndedWhy() const {
  if (m_tls) {
    return m_tls->EndedAfterHandshake();
  }
  if (BeginsTlsRecord(m_firstBytes)) {
    return std::string(kTlsAnswerOnPlainPort);
  }
  // A server that dropped the client without a word is asked, on a connection of its own,
  // whether it speaks TLS; one that sent data may be a plain server of a display, which
  // must not get the greeting. The probe runs on the system's clock: the line's clock may
  // be one that asks this line how it fares.
  if (m_firstBytes.empty()) {
    if (!m_answersTls) {
      m_answersTls = AnswersTls(m_port, SystemTicks());
    }
    if (*m_answersTls) {
      return std::string(kTlsAnswerOnPlainPort);
    }
  }
  return {};
}

bool NetworkLine::Healthy() const {
  return !m_closed && m_error == 0 && (!m_rfc2217 || m_rfc2217->Fault().empty()) &&
         (!m_tls || m_tls->Fault().empty());
}

// A bounded amount of work per wake-up, whatever the server sends: the bytes taken in are
// counted whether they are data or telnet commands, answers go out as they arise rather
// than piling up, and a fault in the conversation ends the reading at once.
void NetworkLine::Pump(TTimeout* deadline) {
  std::array<char, 4096> chunk{};
  std::size_t taken = 0;
  if (m_tls && Healthy()) {
    DrainTls();
  }
  while (Healthy() && m_received.size() < kMaxReceived && taken < kMaxBytesPerWake) {
    const ssize_t got = ReceiveSome(m_socket.Get(), chunk.data(), chunk.size());
    if (got > 0) {
      const auto size = static_cast<std::size_t>(got);
      taken += size;
      TakeIn(chunk.data(), size);
      if (deadline != nullptr && deadline->Expired()) {
        break;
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
  Flush();
}

// The server's bytes: over TLS, the data they carry once a record is whole.
void NetworkLine::TakeIn(const char* data, std::size_t size) {
  if (!m_tls) {
    m_firstBytes.append(data, std::min(size, 3 - std::min(m_firstBytes.size(), std::size_t{3})));
    TakeData(data, size);
    return;
  }
  m_tls->Feed(data, size);
  DrainTls();
}

// The data of the records the session holds whole: the handshake's last flight may bring
// the first of them, which the socket will not announce again.
void NetworkLine::DrainTls() {
  std::array<char, 4096> clear{};
  while (true) {
    const ssize_t got = m_tls->Read(clear.data(), clear.size());
    if (got > 0) {
      TakeData(clear.data(), static_cast<std::size_t>(got));
    } else {
      m_closed = m_closed || got == 0;
      return;
    }
  }
}

void NetworkLine::TakeData(const char* data, std::size_t size) {
  const std::size_t before = m_received.size();
  if (m_rfc2217) {
    m_rfc2217->Receive(data, size);
    Flush(); // answers to the server's negotiation
  } else {
    m_received.append(data, size);
  }
  if (m_received.size() != before) {
    LineAnswered();
  }
}

void NetworkLine::Flush() {
  if (m_tls && !m_clearToServer.empty()) {
    m_tls->Write(m_clearToServer.data(), m_clearToServer.size());
    m_clearToServer.clear();
  }
  if (m_tls && !m_tls->Outgoing().empty()) {
    m_toServer += m_tls->Outgoing();
    m_tls->Outgoing().clear();
  }
  while (!m_toServer.empty() && m_error == 0) {
    const ssize_t sent = SendSome(m_socket.Get(), m_toServer.data(), m_toServer.size());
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
  if ((m_rfc2217 && !m_rfc2217->Fault().empty()) || (m_tls && !m_tls->Fault().empty())) {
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
    ClearToServer().append(data, count);
  }
  NoteSent(count);
  Flush();
  return static_cast<ssize_t>(count);
}

// The server's serial line takes the data at the port's rate, one byte after another.
void NetworkLine::NoteSent(std::size_t count) {
  const std::uint32_t now = m_ticks.Now();
  const bool busy = static_cast<std::int32_t>(m_lineClear - now) > 0;
  const std::uint64_t us = std::uint64_t{count} * m_byteUs + m_lineCarryUs;
  m_lineCarryUs = static_cast<unsigned>(us % 1000);
  m_lineClear = (busy ? m_lineClear : now) + static_cast<std::uint32_t>(us / 1000);
}

// The display answers only what it has received: whatever was sent before its answer has
// left the server's line, however fast the server took it.
void NetworkLine::LineAnswered() {
  m_lineClear = m_ticks.Now();
  m_lineCarryUs = 0;
}

std::size_t NetworkLine::LineBacklog() {
  const auto ahead = static_cast<std::int32_t>(m_lineClear - m_ticks.Now());
  if (ahead <= 0 || m_byteUs == 0) {
    return 0;
  }
  return static_cast<std::size_t>(std::uint64_t(ahead) * 1000 / m_byteUs);
}

int NetworkLine::InputWaiting() {
  Pump();
  return static_cast<int>(m_received.size());
}

int NetworkLine::OutputQueued() {
  Flush();
  const std::size_t backlog = LineBacklog();
  const std::size_t held = backlog > kServerBufferBytes ? backlog - kServerBufferBytes : 0;
  return static_cast<int>(m_toServer.size() + held);
}

void NetworkLine::DiscardInput() {
  Pump();
  m_received.clear();
}

bool NetworkLine::Gone() {
  Pump();
  return !Healthy();
}

void NetworkLine::WaitReadable(std::optional<std::uint32_t> ms) {
  WaitForSocket(m_socket.Get(), SocketEvent::Readable, ms);
}

void NetworkLine::WaitWritable(std::optional<std::uint32_t> ms) {
  WaitForSocket(m_socket.Get(), SocketEvent::Writable, ms);
}

void NetworkLine::TraceNegotiation(const std::function<void(std::string_view)>& note) {
  if (m_rfc2217) {
    note("telnet -> offered at the connect: WILL COM-PORT-OPTION, WILL and DO BINARY, WILL and "
         "DO SUPPRESS-GO-AHEAD");
    m_rfc2217->TraceTo(note);
  }
}

std::string NetworkLine::Detail(int code) const {
  std::string why;
  if (m_tls && !m_tls->Fault().empty()) {
    why = m_tls->Fault();
  } else if (m_rfc2217 && !m_rfc2217->Fault().empty()) {
    why = m_rfc2217->Fault();
  } else if (const std::string ended = (m_closed || m_error != 0) ? EndedWhy() : std::string();
             !ended.empty()) {
    why = ended;
  } else if (m_error == ECONNRESET || (m_error == 0 && code == ECONNRESET)) {
    why = "the server reset the connection";
  } else if (m_closed && m_error == 0) {
    why = "the server closed the connection" + MaybeTls(" before it sent anything; if");
  } else {
    why = "the connection was lost: " + std::generic_category().message(code);
  }
  return " (" + m_port.ShownUrl() + ": " + why + ")";
}

} // namespace dz
