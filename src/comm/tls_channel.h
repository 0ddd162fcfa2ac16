#pragma once

// A TLS client session held in memory: the ciphertext the server sends is fed in, the
// ciphertext for the server is taken out, and the data goes in and out in the clear. It
// touches no socket, so any byte line can carry it (network_line.cpp carries it over a
// TCP connection), and it does no waiting of its own: whoever carries it waits.
//
// The server is trusted by a CA file, the system's trust store or a pinned certificate
// fingerprint (tls_settings.h); its dates are checked, and its host name against its
// certificate unless the certificate is pinned. The causes in TlsFailure are sentences for the
// user.

#include "comm/tls_settings.h"

#include <cstddef>
#include <memory>
#include <stdexcept>
#include <string>
#include <sys/types.h>

namespace dz {

class TlsFailure : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

class TlsChannel {
public:
  // Loads the trust and the client's certificate. Raises TlsFailure when a file cannot be
  // used, a private key's file can be read by other users among them.
  TlsChannel(const TlsSettings& settings, const std::string& host);
  ~TlsChannel();
  TlsChannel(const TlsChannel&) = delete;
  TlsChannel& operator=(const TlsChannel&) = delete;

  // Ciphertext that came from the server.
  void Feed(const char* data, std::size_t size);
  // Ciphertext to send to the server; the carrier takes what it sends out of it.
  std::string& Outgoing() { return m_outgoing; }

  // Goes on with the handshake on what was fed: true once the server is verified. Raises
  // TlsFailure with the cause.
  bool Handshake();
  // The cause when the connection ends before the handshake is done (`closed`) or the
  // open's time runs out in it.
  [[nodiscard]] std::string EndedInHandshake(bool closed) const;

  // Data received: a count; 0 once the server has ended the session; -1 for nothing now.
  // A fault ends the session with Fault() set.
  ssize_t Read(char* dest, std::size_t size);
  // Data for the server, encrypted into Outgoing() at once.
  void Write(const char* data, std::size_t size);
  // Why the session failed, or empty.
  [[nodiscard]] const std::string& Fault() const { return m_fault; }
  // The cause to give when the server ends the connection after the handshake: a server
  // that asked for a client certificate and got none says so by ending it.
  [[nodiscard]] std::string EndedAfterHandshake() const;

  // Ciphertext fed and not yet taken by the session.
  [[nodiscard]] std::size_t Held() const { return m_incoming.size(); }

private:
  struct Session;
  static ssize_t Pull(void* self, void* dest, std::size_t size);
  static ssize_t Push(void* self, const void* data, std::size_t size);
  void Verify();
  void VerifyPin();
  void VerifyTrust();

  TlsSettings m_settings;
  std::string m_host;
  std::unique_ptr<Session> m_session;
  std::string m_incoming;
  std::string m_outgoing;
  std::string m_firstBytes; // the first bytes the server sent, to tell what it speaks
  std::string m_fault;
  bool m_verified = false;
};

} // namespace dz
