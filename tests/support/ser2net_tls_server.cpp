/*
 * Runs one ser2net process that offers a serial device on several loopback ports, each with a
 * different certificate set-up, so that a client's TLS checks can be tried against good and bad
 * servers. The constructor first makes keys, certificates and pins in the temporary folder, then
 * writes a configuration naming them and starts the server. A Port value is the index that ties
 * together an accepter, its entry in m_ports and its URL.
 */
#include "support/ser2net_tls_server.h"

#include "support/ser2net_server.h"

#include <fstream>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace dz::test {
namespace {

namespace fs = std::filesystem;

constexpr const char* kSer2net = "/usr/sbin/ser2net";
constexpr const char* kCerttool = "/usr/bin/certtool";
constexpr const char* kOpenssl = "/usr/bin/openssl";
// The common name ser2net takes as the client's user name, and looks up in its authdir.
constexpr const char* kClientName = "display-client";

// One certificate to make. The fields are file stems: `key` names the private key, which several
// certificates may share, and `tmpl` the certtool template.
struct Made {
  const char* name;
  const char* signer; // the CA's file stem, or nullptr for a self-signed CA
  const char* key;
  const char* tmpl;
};

constexpr const char* kServer = "tls_www_server\nsigning_key\nencryption_key\n";

} // namespace

bool Ser2netTlsServer::Installed() {
  return access(kSer2net, X_OK) == 0 && access(kCerttool, X_OK) == 0 && access(kOpenssl, X_OK) == 0;
}

// Works in dependency order: keys, certificates, the client's authdir, then the pins. The first
// failing command ends it with false, and the constructor then starts no server.
bool Ser2netTlsServer::MakeCertificates() {
  const fs::path& dir = m_dir.Path();
  // Output is kept only for commands that fail, so Log() can show why no server came up.
  const auto run = [this](std::vector<std::string> args) {
    Child child{std::move(args)};
    const bool ok = child.Wait() == 0;
    if (!ok) {
      m_log += child.Out() + child.Err();
    }
    return ok;
  };
  for (const char* key : {"ca", "other-ca", "server", "client"}) {
    if (!run({kCerttool, "--generate-privkey", "--key-type=ecdsa", "--outfile",
              (dir / (std::string(key) + ".key")).string()})) {
      return false;
    }
  }
  const std::string ca = "ca\ncert_signing_key\nexpiration_days = 30\n";
  const std::string good = std::string("cn = \"127.0.0.1\"\nip_address = \"127.0.0.1\"\n") +
                           kServer + "expiration_days = 30\n";
  // The order matters: each CA stands before the certificates it signs, because signing loads the
  // CA's finished .pem. Each bad server certificate departs from "good" in one respect: its
  // validity period, its host name or its signer. All four use the same server key, so the key
  // itself never explains a different result.
  const std::vector<std::pair<Made, std::string>> made{
      {{"ca", nullptr, "ca", "ca"}, "cn = \"Display test CA\"\n" + ca},
      {{"other-ca", nullptr, "other-ca", "other-ca"}, "cn = \"Another CA\"\n" + ca},
      {{"good", "ca", "server", "good"}, good},
      {{"expired", "ca", "server", "expired"},
       std::string("cn = \"127.0.0.1\"\nip_address = \"127.0.0.1\"\n") + kServer +
           "activation_date = \"2020-01-01 00:00:00\"\n"
           "expiration_date = \"2020-02-01 00:00:00\"\n"},
      {{"other-host", "ca", "server", "other-host"},
       std::string("cn = \"display.example\"\ndns_name = \"display.example\"\n") + kServer +
           "expiration_days = 30\n"},
      {{"other-signer", "other-ca", "server", "other-signer"}, good},
      {{"client", "ca", "client", "client"},
       std::string("cn = \"") + kClientName +
           "\"\ntls_www_client\nsigning_key\nexpiration_days = 30\n"},
  };
  for (const auto& [what, text] : made) {
    const fs::path tmpl = dir / (std::string(what.tmpl) + ".tmpl");
    std::ofstream{tmpl} << text;
    std::vector<std::string> args{
        kCerttool,
        what.signer == nullptr ? "--generate-self-signed" : "--generate-certificate",
        "--load-privkey",
        (dir / (std::string(what.key) + ".key")).string(),
        "--template",
        tmpl.string(),
        "--outfile",
        (dir / (std::string(what.name) + ".pem")).string()};
    // A signed certificate needs both the CA's certificate and its private key; a self-signed one
    // needs only the key already given.
    if (what.signer != nullptr) {
      args.insert(args.end(),
                  {"--load-ca-certificate", (dir / (std::string(what.signer) + ".pem")).string(),
                   "--load-ca-privkey", (dir / (std::string(what.signer) + ".key")).string()});
    }
    if (!run(std::move(args))) {
      return false;
    }
  }
  // ser2net takes a client whose certificate its user's allowed_certs can verify.
  const fs::path allowed = dir / "auth" / kClientName / "allowed_certs";
  fs::create_directories(allowed);
  fs::copy_file(dir / "ca.pem", allowed / "ca.pem");
  // OpenSSL finds CAs in a folder by hash-named links, which rehash creates, so the copy must come
  // first.
  if (!run({kOpenssl, "rehash", allowed.string()})) {
    return false;
  }
  for (const auto& [file, pin] :
       {std::pair{"good.pem", &m_pin}, std::pair{"expired.pem", &m_expiredPin}}) {
    Child fingerprint{
        {kOpenssl, "x509", "-noout", "-fingerprint", "-sha256", "-in", (dir / file).string()}};
    if (fingerprint.Wait() != 0) {
      return false;
    }
    // Takes what lies between the first '=' and the end of the line: "x=AB:CD\n" has them at 1 and
    // 7, so 5 characters from position 2 give "sha256:AB:CD".
    const std::string& out = fingerprint.Out();
    *pin = "sha256:" + out.substr(out.find('=') + 1, out.find('\n') - out.find('=') - 1);
  }
  // Leaves the client's private key readable and writable by its owner alone.
  chmod(ClientKey().c_str(), 0600);
  return true;
}

std::string Ser2netTlsServer::ConfigText(const std::string& device) const {
  const fs::path& dir = m_dir.Path();
  // The result ends in a comma because the accepter is a chain read from the outside in, and
  // "tcp,..." always follows. `more` adds options inside the parentheses.
  const auto ssl = [&dir](const char* cert, const std::string& more = {}) {
    return "ssl(key=" + (dir / "server.key").string() + ",cert=" + (dir / cert).string() + more +
           "),";
  };
  // Entry i belongs to the Port whose value is i, so a change of order here must match the enum.
  // The empty last entry leaves bare TCP without TLS.
  const std::array<std::string, kPorts> accepters{
      ssl("good.pem"),
      "telnet(rfc2217)," + ssl("good.pem"),
      ssl("expired.pem"),
      ssl("other-host.pem"),
      ssl("other-signer.pem"),
      ssl("good.pem", ",CA=" + CaFile().string() + ",clientauth"),
      "",
  };
  std::string text = "%YAML 1.1\n---\n";
  for (std::size_t i = 0; i < kPorts; ++i) {
    // Only the RFC 2217 port starts at 9600n81, as its client can set the rate itself; the others
    // are fixed at 1200e81.
    const bool rfc2217 = static_cast<Port>(i) == Port::GoodRfc2217;
    text += "connection: &port" + std::to_string(i) + "\n  accepter: " + accepters.at(i) +
            "tcp,127.0.0.1," + std::to_string(m_ports.at(i)) + "\n  connector: serialdev," +
            device + (rfc2217 ? ",9600n81" : ",1200e81") + ",local\n";
    // The authdir is where ser2net looks up allowed_certs under the client's common name.
    if (static_cast<Port>(i) == Port::ClientAuth) {
      text += "  options:\n    authdir: " + (dir / "auth").string() + "\n";
    }
  }
  return text;
}

Ser2netTlsServer::Ser2netTlsServer(const std::string& device) {
  if (!MakeCertificates()) {
    return;
  }
  // A port found free can be taken by another test's server before ser2net binds it, as
  // suites run side by side: a few fresh sets of ports make that race harmless.
  for (int attempt = 0; attempt < 3 && !m_running; ++attempt) {
    // Ends the server of a failed attempt before new ports are drawn and the configuration is
    // overwritten. The certificates are kept, since they don't depend on the ports.
    m_process.reset();
    for (int& port : m_ports) {
      port = FreeLoopbackPort();
    }
    const fs::path config = m_dir.Path() / "ser2net.yaml";
    std::ofstream{config} << ConfigText(device);
    // -n: stay in the foreground, so the object's process is the server; -u: no lock
    // files under /var/lock.
    m_process = std::make_unique<Child>(std::vector<std::string>{
        kSer2net, "-n", "-u", "-c", config.string(), "-P", (m_dir.Path() / "pid").string()});
    // Succeeds only once every port is taken; otherwise the next attempt starts after the wait of
    // up to ten seconds.
    m_running = AllListening(m_ports);
  }
}

std::string Ser2netTlsServer::Log() const {
  // Joins the output of failed certificate commands with that of the latest server process, if one
  // was started.
  return m_log + (m_process ? m_process->Out() + m_process->Err() : std::string{});
}

// The scheme tells the client whether to use TLS, so it must agree with the accepter that
// ConfigText gives the same port.
std::string Ser2netTlsServer::Url(Port port) const {
  const char* scheme = port == Port::GoodRfc2217 ? "rfc2217+tls://"
                       : port == Port::Plain     ? "socket://"
                                                 : "socket+tls://";
  return scheme + std::string("127.0.0.1:") +
         std::to_string(m_ports.at(static_cast<std::size_t>(port)));
}

} // namespace dz::test
