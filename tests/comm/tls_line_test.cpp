// TLS ports named and carried: the settings a URL holds after "?", and what the network
// line says when the server on the far end of a socket pair answers a TLS client with
// something other than TLS, or a plain client with TLS. The line's clock is fake, so the
// open's deadline costs no real time. The certificate checks run against ser2net
// (tests/cli/tls_process_test.cpp).

#include "comm/com_port.h"
#include "comm/network_line.h"
#include "comm/network_port.h"
#include "comm/tls_settings.h"
#include "support/fake_ticks.h"

#include <gtest/gtest.h>

#include <sys/socket.h>

namespace dz {
namespace {

// Scheme and pin are matched in any letter case, while the host keeps its capitals. The query's
// values are percent-decoded, so "%20" in the CA path comes out as a space.
TEST(TlsSettings, UrlsCarryTheirSettingsAndTellWhatIsWrong) {
  std::string error;
  // The 62 letters and "b0" make up the 64 hex digits a SHA-256 pin needs. Their capitals, and
  // those of "SHA256:", come back in lower case, so pins compare as plain text.
  const auto port = ParseNetworkPort(
      "socket+tls://Display-7:4002?ca=/etc/ca%20files/ca.pem&pin=SHA256:" + std::string(62, 'A') +
          "b0&cert=c.pem&key=k.pem",
      error);
  ASSERT_TRUE(port) << error;
  EXPECT_TRUE(port->tls);
  EXPECT_EQ(port->kind, NetworkPort::Kind::Raw);
  EXPECT_EQ(port->url, "socket+tls://Display-7:4002");
  EXPECT_EQ(port->host, "Display-7");
  EXPECT_EQ(port->tlsSettings.caFile, "/etc/ca files/ca.pem");
  EXPECT_EQ(port->tlsSettings.pin, "sha256:" + std::string(62, 'a') + "b0");
  EXPECT_EQ(port->tlsSettings.keyFile, "k.pem");
  const auto rfc2217 = ParseNetworkPort("RFC2217+TLS://[::1]:4001", error);
  ASSERT_TRUE(rfc2217) << error;
  EXPECT_EQ(rfc2217->kind, NetworkPort::Kind::Rfc2217);
  EXPECT_TRUE(rfc2217->tls && rfc2217->tlsSettings.Empty());

  // Each message is only a fragment of the full error. An empty value, an unknown key and a
  // cut-off escape ("%2") all get the same hint at the allowed settings. The last row has a good
  // setting but no port number, which must still be refused.
  const struct {
    const char* url;
    const char* error;
  } wrong[] = {
      {"socket://h:1?ca=x", "only a TLS port"},
      {"socket+tls://h:1?ca=", "takes ca=FILE"},
      {"socket+tls://h:1?password=x", "takes ca=FILE"},
      {"socket+tls://h:1?ca=a%2", "takes ca=FILE"},
      {"socket+tls://h:1?pin=sha256:abc", "64 hex digits"},
      {"socket+tls://h:1?pin=md5:00", "64 hex digits"},
      {"socket+tls://h:1?cert=c.pem", "needs its key"},
      {"socket+tls://h?ca=x", "followed by a TCP port"},
  };
  for (const auto& [url, message] : wrong) {
    SCOPED_TRACE(url);
    // Cleared so that a message left by the row before cannot satisfy this one.
    error.clear();
    EXPECT_FALSE(ParseNetworkPort(url, error));
    EXPECT_NE(error.find(message), std::string::npos) << error;
  }
}

TEST(TlsSettings, GivenSettingsFillOnlyWhatTheUrlLeavesOpenAndSurviveEncoding) {
  // The CA path is full of characters that have a meaning in a URL (& # ? = % and space). It only
  // survives if WithTlsSettings escapes what ParseNetworkPort decodes.
  const TlsSettings given{
      .caFile = "/a&b/c#d?e f=g%.pem", .pin = "", .certFile = "given.pem", .keyFile = "given.key"};
  std::string error;
  const auto port =
      ParseNetworkPort(WithTlsSettings("socket+tls://h:1?cert=own.pem&key=own.key", given), error);
  ASSERT_TRUE(port) << error;
  EXPECT_EQ(port->tlsSettings.caFile, given.caFile);
  // The URL's own certificate and key win over the given ones; only the CA file, which the URL
  // leaves open, is filled in.
  EXPECT_EQ(port->tlsSettings.certFile, "own.pem");
  EXPECT_EQ(port->tlsSettings.keyFile, "own.key");
  // With nothing to add, not even a bare "?" is appended.
  EXPECT_EQ(WithTlsSettings("socket+tls://h:1", TlsSettings{}), "socket+tls://h:1");
}

struct SocketPair {
  UniqueFd line;
  UniqueFd server;
  SocketPair() {
    // If socketpair fails, both ends stay -1 and no stray descriptor number is handed on.
    int ends[2] = {-1, -1};
    EXPECT_EQ(socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends), 0);
    line.Reset(ends[0]);
    server.Reset(ends[1]);
  }
};

NetworkPort PortOf(const std::string& url) {
  std::string error;
  std::optional<NetworkPort> port = ParseNetworkPort(url, error);
  // EXPECT rather than ASSERT, because ASSERT cannot be used in a function that returns a value. A
  // bad URL therefore fails the test but still yields a default port.
  EXPECT_TRUE(port) << error;
  return port.value_or(NetworkPort{});
}

// The open's message when the server sends `bytes`, then closes or keeps quiet.
std::string OpenMessage(const std::string& url, std::string_view bytes, bool closes) {
  SocketPair pair;
  // The bytes wait in the socket's buffer before the client exists, so no server thread is needed.
  EXPECT_EQ(::send(pair.server.Get(), bytes.data(), bytes.size(), MSG_NOSIGNAL),
            static_cast<ssize_t>(bytes.size()));
  if (closes) {
    // Ends only the server's sending side: the client reads the bytes and then the end of the
    // stream, but can still write its own handshake.
    shutdown(pair.server.Get(), SHUT_WR);
  }
  test::FakeTicks ticks;
  TComPort settings{ticks};
  settings.SetBaudRate(TBaudRate::br1200);
  try {
    NetworkLine line{PortOf(url), std::move(pair.line), ticks};
    line.ApplySettings(settings);
  } catch (const EComPort& error) {
    return error.what();
  }
  // Holds none of the expected fragments, so a line that opens by mistake fails the test.
  return "opened";
}

TEST(TlsLine, AServerThatDoesNotSpeakTlsIsToldByWhatItSends) {
  const std::string tls = "socket+tls://127.0.0.1:4001?pin=sha256:" + std::string(64, '0');
  // The rows starting with 0x15 are TLS alert records: type, two version bytes, a length of 2,
  // then level 2 (fatal) and the alert's number, such as 0x28 = 40 or 0xee = 238. They state their
  // size, 7, because a plain literal would end at its first zero byte.
  const struct {
    std::string url;
    std::string bytes;
    bool closes;
    const char* message;
  } cases[] = {
      {tls, "", false, "no TLS answer in time; the server may not speak TLS on this port"},
      {tls, "", true, "ended the connection in the TLS handshake"},
      {tls, "\xff\xfb\x2c\xff\xfb\x03", false,
       "does not speak TLS on this port (it speaks telnet)"},
      {tls, "\x02\x05\x83\x00\x03", false, "does not speak TLS on this port; for a plain port"},
      {tls, std::string("\x15\x03\x03\x00\x02\x02\x28", 7), true,
       "the server refused the TLS connection"},
      {tls, std::string("\x15\x03\x03\x00\x02\x02\xee", 7), true, "(alert 238)"},
      {"socket://127.0.0.1:4001", std::string("\x15\x03\x03\x00\x02\x02\x0a", 7), true,
       "the server answers in TLS on this port; for a TLS port use rfc2217+tls://"},
      {"rfc2217://127.0.0.1:4001", std::string("\x15\x03\x01\x00\x02\x02\x46", 7), true,
       "the server answers in TLS on this port"},
  };
  for (const auto& [url, bytes, closes, message] : cases) {
    SCOPED_TRACE(url + " " + message);
    const std::string said = OpenMessage(url, bytes, closes);
    // The message names the port without its query, so the pin given above must not show up
    // between the parentheses.
    EXPECT_NE(said.find("(" + std::string(WithoutQuery(url)) + ": "), std::string::npos) << said;
    EXPECT_NE(said.find(message), std::string::npos) << said;
  }
}

} // namespace
} // namespace dz
