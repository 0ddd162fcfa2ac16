#pragma once

// Debian's ser2net for tests: started on 127.0.0.1 with a configuration of the test's own,
// serving one device on two TCP ports, one speaking RFC 2217 and one raw. The device
// starts at 9600n81 on the RFC 2217 port, so a client that gets a 1200-baud display to
// answer set the rate itself; the raw port sets 1200e81, as a raw client cannot. The
// process is killed when the object goes.

#include "support/child_process.h"
#include "support/test_paths.h"

#include <memory>
#include <span>
#include <string>

namespace dz::test {

// A TCP port on 127.0.0.1 that nothing listened on a moment ago.
int FreeLoopbackPort();

// Waits up to ten seconds for something to listen on each of `ports` on 127.0.0.1.
bool AllListening(std::span<const int> ports);

class Ser2netServer {
public:
  // Whether ser2net is installed (tests skip without it).
  static bool Installed();

  // With `tls`, two more ports speak TLS with a certificate made for the run by openssl:
  // one RFC 2217 inside TLS, one raw TCP inside TLS.
  explicit Ser2netServer(const std::string& device, bool tls = false);

  // False when ser2net did not come up; Log() says why.
  bool Running() const { return m_running; }
  std::string Log() const;

  std::string Rfc2217Url() const { return "rfc2217://127.0.0.1:" + std::to_string(m_rfc2217); }
  std::string RawUrl() const { return "socket://127.0.0.1:" + std::to_string(m_raw); }
  // The TLS ports named as plain ones, as a user who does not know they are TLS would.
  std::string TlsRfc2217AsPlainUrl() const {
    return "rfc2217://127.0.0.1:" + std::to_string(m_tlsRfc2217);
  }
  std::string TlsRawAsPlainUrl() const { return "socket://127.0.0.1:" + std::to_string(m_tlsRaw); }

  // Kills the server at once, as pulling the network cable of a device server would end
  // every connection.
  void Kill();

private:
  bool StartOn(const std::string& device, int rfc2217, int raw);
  bool MakeCertificate();
  std::string KeyFile() const { return (m_dir.Path() / "key.pem").string(); }
  std::string CertificateFile() const { return (m_dir.Path() / "cert.pem").string(); }

  TempDir m_dir;
  int m_rfc2217 = 0;
  int m_raw = 0;
  int m_tlsRfc2217 = 0;
  int m_tlsRaw = 0;
  std::unique_ptr<class Child> m_process; // "class": test helpers named Child hide it
  bool m_running = false;
};

} // namespace dz::test
