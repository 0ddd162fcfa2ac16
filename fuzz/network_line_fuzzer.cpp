// Whatever bytes a serial device server sends, the network line answers within bounds: the
// open's settings end in success or a message, reading ends once the server's bytes are
// used up, and what the line holds never grows past its limits. The input's first byte
// chooses RFC 2217 or raw TCP, plain or over TLS, and whether the server closes after its
// bytes; the rest is what the server sends, laid into one end of a socket pair whose other
// end is the line's. Over TLS the bytes meet the handshake: the open ends in a message
// naming the server, never in a hang.
// The line's clock is fake, so its waits cost no real time.
// - No crash, no endless loop, no growth: the line's buffers stay within their limits.
// - Raw TCP hands out exactly the server's bytes, in order; RFC 2217 never hands out more
//   data than the server sent.

#include "comm/com_port.h"
#include "comm/network_line.h"
#include "comm/network_port.h"
#include "fuzz_files.h"
#include "fuzz_input.h"
#include "support/fake_ticks.h"

#include <cerrno>
#include <optional>
#include <sys/socket.h>

namespace {

using dz::fuzz::Finding;

// What fits into a socket pair's buffer while nobody reads it.
constexpr std::size_t kMaxServerBytes = std::size_t{96} * 1024;
// The line's own limits: received data and one chunk beyond, data and negotiation answers
// for the server.
constexpr std::size_t kMaxHeld = std::size_t{80} * 1024;

// A pin rather than the system's trust store: loading the store on every run would be
// most of the fuzzer's time, and no handshake of the fuzzer's bytes can reach the check.
const std::string kPin = "?pin=sha256:" + std::string(64, '0');

std::string UrlOf(bool rfc2217, bool tls) {
  return std::string(rfc2217 ? "rfc2217" : "socket") + (tls ? "+tls" : "") + "://127.0.0.1:4001";
}

dz::NetworkPort PortOf(bool rfc2217, bool tls) {
  std::string error;
  const auto port = dz::ParseNetworkPort(UrlOf(rfc2217, tls) + (tls ? kPin : ""), error);
  if (!port) {
    Finding("the port name does not parse: " + error);
  }
  return *port;
}

struct SocketPair {
  dz::UniqueFd line;
  dz::UniqueFd server;
  SocketPair() {
    int ends[2] = {-1, -1};
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0) {
      Finding("no socket pair");
    }
    line.Reset(ends[0]);
    server.Reset(ends[1]);
  }
};

void CheckHeld(const dz::NetworkLine& line) {
  if (line.BufferedBytes() > kMaxHeld) {
    Finding("the line holds " + std::to_string(line.BufferedBytes()) + " bytes");
  }
}

// Reads until the server's bytes are used up; the data handed out.
std::string Drain(dz::NetworkLine& line) {
  std::string data;
  char chunk[700];
  for (int round = 0; round < 4096; ++round) {
    const ssize_t got = line.ReadSome(chunk, sizeof chunk);
    CheckHeld(line);
    if (got > 0) {
      data.append(chunk, static_cast<std::size_t>(got));
    } else if (got == 0 || errno != EAGAIN) {
      return data;
    } else if (line.InputWaiting() == 0) {
      return data; // the server keeps its connection and has nothing more
    }
  }
  Finding("reading never ended");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  dz::fuzz::FuzzInput input(data, size);
  const std::uint8_t flags = input.Byte();
  const bool rfc2217 = (flags & 1U) == 0;
  const bool closes = (flags & 2U) != 0;
  const bool tls = (flags & 4U) != 0;
  const std::string_view sent = input.Rest().substr(0, kMaxServerBytes);

  SocketPair pair;
  for (std::size_t done = 0; done < sent.size();) {
    const ssize_t put = ::send(pair.server.Get(), sent.data() + done, sent.size() - done,
                               MSG_NOSIGNAL | MSG_DONTWAIT);
    if (put <= 0) {
      break; // the pair's buffer is full: the rest stays unsent
    }
    done += static_cast<std::size_t>(put);
  }
  if (closes) {
    shutdown(pair.server.Get(), SHUT_WR);
  }
  dz::test::FakeTicks ticks;
  dz::TComPort settings{ticks};
  settings.SetBaudRate(dz::TBaudRate::br1200);
  settings.Parity().SetBits(dz::TParityBits::prEven);
  const std::string named = "(" + UrlOf(rfc2217, tls) + ": ";
  std::optional<dz::NetworkLine> opened;
  try {
    opened.emplace(PortOf(rfc2217, tls), std::move(pair.line), ticks);
    opened->ApplySettings(settings);
  } catch (const dz::EComPort& error) {
    if (std::string_view(error.what()).find(named) == std::string::npos) {
      Finding(std::string("a failure does not name the server: ") + error.what());
    }
  }
  if (!opened) {
    return 0; // the handshake failed, as it must without a server's certificate
  }
  dz::NetworkLine& line = *opened;
  CheckHeld(line);
  std::ignore = line.WriteSome("\x02\xff\x03", 3);
  std::ignore = line.OutputQueued();
  const std::string received = Drain(line);
  if (!rfc2217 && !tls && std::string_view(received) != sent.substr(0, received.size())) {
    Finding("raw TCP handed out other bytes than the server sent");
  }
  if (received.size() > sent.size()) {
    Finding("more data handed out than the server sent");
  }
  line.DiscardInput();
  CheckHeld(line);
  return 0;
}
