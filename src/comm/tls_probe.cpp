#include "comm/tls_probe.h"

#include "comm/network_line.h"
#include "common/timeout.h"

#include <array>
#include <cerrno>
#include <exception>
#include <string>

namespace dz {

namespace {

// A TLS 1.2 ClientHello offering common suites, with the extensions that let an
// elliptic-curve suite be chosen; no session, no name. Any TLS server answers it with a
// ServerHello or an alert.
std::string ClientHello() {
  std::string body;
  body += "\x03\x03"; // TLS 1.2
  for (int i = 0; i < 32; ++i) {
    body += static_cast<char>(0x5A ^ i); // the random: anything will do for a probe
  }
  body += '\x00';                                                      // no session id
  body += std::string("\x00\x08\xc0\x2f\xc0\x2b\x00\x9c\x00\x2f", 10); // cipher suites
  body += std::string("\x01\x00", 2);                                  // compression: none
  const std::string extensions{
      "\x00\x0a\x00\x06\x00\x04\x00\x17\x00\x1d"  // supported groups: P-256, X25519
      "\x00\x0b\x00\x02\x01\x00"                  // EC point formats: uncompressed
      "\x00\x0d\x00\x06\x00\x04\x04\x01\x04\x03", // signatures: RSA and ECDSA with SHA-256
      26};
  body += static_cast<char>(extensions.size() >> 8U);
  body += static_cast<char>(extensions.size() & 0xFFU);
  body += extensions;
  std::string handshake{"\x01", 1};
  handshake += '\x00';
  handshake += static_cast<char>(body.size() >> 8U);
  handshake += static_cast<char>(body.size() & 0xFFU);
  handshake += body;
  std::string record{"\x16\x03\x01", 3};
  record += static_cast<char>(handshake.size() >> 8U);
  record += static_cast<char>(handshake.size() & 0xFFU);
  return record + handshake;
}

} // namespace

bool BeginsTlsRecord(std::string_view bytes) {
  return bytes.size() >= 3 && (bytes[0] == 0x15 || bytes[0] == 0x16) && bytes[1] == 0x03 &&
         static_cast<unsigned char>(bytes[2]) <= 0x04;
}

bool AnswersTls(NetworkPort port, TickSource& ticks, std::uint32_t ms) {
  port.kind = NetworkPort::Kind::Raw; // the greeting goes as it is, not inside telnet
  try {
    NetworkLine line{std::move(port), ticks};
    const std::string hello = ClientHello();
    std::size_t sent = 0;
    TTimeout deadline{ticks, ms};
    std::string answer;
    while (!deadline.Expired()) {
      if (sent < hello.size()) {
        const ssize_t done = line.WriteSome(hello.data() + sent, hello.size() - sent);
        sent += done > 0 ? static_cast<std::size_t>(done) : 0;
      }
      std::array<char, 16> chunk{};
      const ssize_t got = line.ReadSome(chunk.data(), chunk.size());
      if (got > 0) {
        answer.append(chunk.data(), static_cast<std::size_t>(got));
        if (answer.size() >= 3) {
          return BeginsTlsRecord(answer);
        }
      } else if (got == 0 || (got < 0 && errno != EAGAIN && errno != EINTR)) {
        return false;
      }
      ticks.SleepWaiting([&](std::uint32_t step) { line.WaitReadable(step); }, 20);
    }
  } catch (const std::exception&) {
    // Not reached, or not at all a server: no TLS either.
  }
  return false;
}

} // namespace dz
