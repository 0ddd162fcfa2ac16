#include "support/ser2net_server.h"

#include "platform/unique_fd.h"

#include <algorithm>
#include <arpa/inet.h>
#include <array>
#include <chrono>
#include <fstream>
#include <netinet/in.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace dz::test {
namespace {

constexpr const char* kSer2net = "/usr/sbin/ser2net";

sockaddr_in Loopback(int port) {
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<std::uint16_t>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  return address;
}

// Whether something listens on `port`: a plain bind to it then fails.
bool Listening(int port) {
  const UniqueFd probe{::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0)};
  const sockaddr_in address = Loopback(port);
  // NOLINTNEXTLINE(cppcoreguidelines-pro-type-reinterpret-cast): the socket API's own cast
  return bind(probe.Get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0;
}

} // namespace

int FreeLoopbackPort() {
  const UniqueFd probe{::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0)};
  sockaddr_in address = Loopback(0);
  socklen_t size = sizeof address;
  // NOLINTBEGIN(cppcoreguidelines-pro-type-reinterpret-cast): the socket API's own casts
  if (bind(probe.Get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
      getsockname(probe.Get(), reinterpret_cast<sockaddr*>(&address), &size) != 0) {
    return 0;
  }
  // NOLINTEND(cppcoreguidelines-pro-type-reinterpret-cast)
  return ntohs(address.sin_port);
}

bool AllListening(std::span<const int> ports) {
  const auto all = [ports] { return std::ranges::all_of(ports, Listening); };
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!all() && std::chrono::steady_clock::now() < until) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return all();
}

bool Ser2netServer::Installed() {
  return access(kSer2net, X_OK) == 0;
}

Ser2netServer::Ser2netServer(const std::string& device, bool tls) {
  if (tls && !MakeCertificate()) {
    return; // not running; the test says so
  }
  // A port found free can be taken by another test's server before ser2net binds it, as
  // suites run side by side; a few fresh sets of ports make that race harmless.
  for (int attempt = 0; attempt < 3 && !m_running; ++attempt) {
    m_tlsRfc2217 = tls ? FreeLoopbackPort() : 0;
    m_tlsRaw = tls ? FreeLoopbackPort() : 0;
    m_running = StartOn(device, FreeLoopbackPort(), FreeLoopbackPort());
  }
}

bool Ser2netServer::MakeCertificate() {
  Child openssl{{"/usr/bin/openssl", "req", "-x509", "-newkey", "ec", "-pkeyopt",
                 "ec_paramgen_curve:prime256v1", "-nodes", "-keyout", KeyFile(), "-out",
                 CertificateFile(), "-subj", "/CN=127.0.0.1", "-days", "2"}};
  return openssl.Wait() == 0;
}

bool Ser2netServer::StartOn(const std::string& device, int rfc2217, int raw) {
  m_process.reset();
  m_rfc2217 = rfc2217;
  m_raw = raw;
  const bool tls = m_tlsRfc2217 != 0;
  if (m_rfc2217 == 0 || m_raw == 0 || m_rfc2217 == m_raw ||
      (tls && (m_tlsRaw == 0 || m_tlsRfc2217 == m_tlsRaw))) {
    return false;
  }
  const auto config = m_dir.Path() / "ser2net.yaml";
  {
    std::ofstream out{config};
    out << "%YAML 1.1\n---\n"
        << "connection: &rfc2217\n"
        << "  accepter: telnet(rfc2217),tcp,127.0.0.1," << m_rfc2217 << "\n"
        << "  connector: serialdev," << device << ",9600n81,local\n"
        << "connection: &raw\n"
        << "  accepter: tcp,127.0.0.1," << m_raw << "\n"
        << "  connector: serialdev," << device << ",1200e81,local\n";
    if (tls) {
      const std::string ssl = "ssl(key=" + KeyFile() + ",cert=" + CertificateFile() + ")";
      out << "connection: &tlsrfc2217\n"
          << "  accepter: telnet(rfc2217)," << ssl << ",tcp,127.0.0.1," << m_tlsRfc2217 << "\n"
          << "  connector: serialdev," << device << ",9600n81,local\n"
          << "connection: &tlsraw\n"
          << "  accepter: " << ssl << ",tcp,127.0.0.1," << m_tlsRaw << "\n"
          << "  connector: serialdev," << device << ",1200e81,local\n";
    }
  }
  // -n: stay in the foreground, so the object's process is the server; -u: no lock files
  // under /var/lock.
  m_process = std::make_unique<Child>(std::vector<std::string>{
      kSer2net, "-n", "-u", "-c", config.string(), "-P", (m_dir.Path() / "pid").string()});
  return tls ? AllListening(std::array{m_rfc2217, m_raw, m_tlsRfc2217, m_tlsRaw})
             : AllListening(std::array{m_rfc2217, m_raw});
}

std::string Ser2netServer::Log() const {
  return m_process ? m_process->Out() + m_process->Err() : std::string{};
}

void Ser2netServer::Kill() {
  m_process.reset(); // the child's end kills and reaps it
}

} // namespace dz::test
