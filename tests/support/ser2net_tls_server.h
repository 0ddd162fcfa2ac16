#pragma once

// Debian's ser2net for tests of TLS: certificates made for the test by certtool (a CA, a
// server certificate for 127.0.0.1, an expired one, one for another host, one from
// another CA, and a client certificate), and one ser2net on 127.0.0.1 serving one device
// on a TCP port for each of them, and on a plain one. The device's line is 1200e81 on
// every raw port; the RFC 2217 port starts it at 9600n81 for the client to set. The
// process is killed when the object goes.

#include "support/child_process.h"
#include "support/test_paths.h"

#include <array>
#include <filesystem>
#include <memory>
#include <string>

namespace dz::test {

class Ser2netTlsServer {
public:
  enum class Port {
    Good,        // socket+tls, the CA's certificate for 127.0.0.1
    GoodRfc2217, // rfc2217+tls, the same certificate
    Expired,     // socket+tls, the CA's certificate for 127.0.0.1, expired
    OtherHost,   // socket+tls, the CA's certificate for another host name
    OtherCa,     // socket+tls, a certificate for 127.0.0.1 from a CA the client does not know
    ClientAuth,  // socket+tls, the good certificate; asks for the client's
    Plain,       // socket://, no TLS
  };
  static constexpr std::size_t kPorts = 7;

  // Whether ser2net, certtool and openssl are installed (tests skip without them).
  static bool Installed();

  explicit Ser2netTlsServer(const std::string& device);

  // False when the certificates could not be made or ser2net did not come up; Log() says
  // why.
  bool Running() const { return m_running; }
  std::string Log() const;

  // The port's URL, without settings.
  std::string Url(Port port) const;
  std::filesystem::path CaFile() const { return m_dir.Path() / "ca.pem"; }
  std::filesystem::path ClientCert() const { return m_dir.Path() / "client.pem"; }
  std::filesystem::path ClientKey() const { return m_dir.Path() / "client.key"; }
  // The good certificate's fingerprint as a pin, as openssl prints it ("sha256:AB:CD:...").
  std::string GoodPin() const { return m_pin; }
  // The expired certificate's.
  std::string ExpiredPin() const { return m_expiredPin; }

private:
  bool MakeCertificates();
  std::string ConfigText(const std::string& device) const;

  TempDir m_dir;
  std::array<int, kPorts> m_ports{};
  std::string m_pin;
  std::string m_expiredPin;
  std::string m_log;
  std::unique_ptr<class Child> m_process; // "class": test helpers named Child hide it
  bool m_running = false;
};

} // namespace dz::test
