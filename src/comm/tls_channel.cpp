/*
 * Runs the client side of TLS over two byte buffers instead of a socket. Feed puts received bytes
 * into m_incoming, from which gnutls takes them through Pull; whatever gnutls wants sent, Push
 * appends to m_outgoing. Handshake is repeated as bytes arrive until it returns true, which also
 * means the certificate passed the pin or trust check; Read and Write then carry the application's
 * data. Failures up to that point are thrown as TlsFailure with a message for the user, while
 * later ones are kept in m_fault, which stops further reads and writes.
 */
#include "comm/tls_channel.h"

#include <array>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <gnutls/crypto.h>
#include <gnutls/gnutls.h>
#include <gnutls/x509.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

#include "platform/unique_fd.h"

namespace dz {
namespace {

// A certificate or key file larger than this is not one.
constexpr std::size_t kMaxPemBytes = std::size_t{1} << 20U;
// No handshake message a device server has reason to send comes near this.
constexpr unsigned kMaxHandshakeBytes = 64U * 1024U;

// The three deleters let unique_ptr own gnutls's C handles, so that they are also released when a
// constructor or a check throws halfway.
struct CredentialsDeleter {
  void operator()(gnutls_certificate_credentials_st* credentials) const {
    gnutls_certificate_free_credentials(credentials);
  }
};
struct SessionDeleter {
  void operator()(gnutls_session_int* session) const { gnutls_deinit(session); }
};
struct CertificateDeleter {
  void operator()(gnutls_x509_crt_int* certificate) const { gnutls_x509_crt_deinit(certificate); }
};

std::string Why(int code) {
  return gnutls_strerror(code);
}

// A server may send an alert the library has no name for.
std::string AlertName(gnutls_session_t session) {
  // Held as a number: a value beyond the library's enumeration is no value of its type.
  const int alert = static_cast<int>(gnutls_alert_get(session));
  constexpr int kHighestNamed = 127; // the enumeration's values fit in 7 bits
  const char* name = alert <= kHighestNamed
                         ? gnutls_alert_get_name(static_cast<gnutls_alert_description_t>(alert))
                         : nullptr;
  return name != nullptr ? std::string(name) : "alert " + std::to_string(alert);
}

// The file's bytes. A private key must be readable by its owner alone: checked on the
// file that was opened, so that it cannot be swapped between the check and the read.
std::string ReadPem(const std::string& path, const char* what, bool secret) {
  const UniqueFd file{::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY)};
  struct stat status {};
  if (!file.Valid() || fstat(file.Get(), &status) != 0) {
    throw TlsFailure(std::string(what) + " " + path +
                     " cannot be read: " + std::generic_category().message(errno));
  }
  // Only a regular file has a size that tells how much there is to read, and the limit bounds the
  // buffer allocated from it below. A file of exactly 1 MiB still passes.
  if (!S_ISREG(status.st_mode) || static_cast<std::size_t>(status.st_size) > kMaxPemBytes) {
    throw TlsFailure(std::string(what) + " " + path + " is not a PEM file");
  }
  // The four bits together are 0066. Mode 0640 leaves 0040 and is refused, 0600 leaves 0 and
  // passes; execute bits are not looked at.
  if (secret && (status.st_mode & (S_IRGRP | S_IROTH | S_IWGRP | S_IWOTH)) != 0) {
    throw TlsFailure(std::string(what) + " " + path +
                     " can be read or changed by other users, so it is not used; make it its "
                     "owner's alone: chmod 600 " +
                     path);
  }
  std::string bytes(static_cast<std::size_t>(status.st_size), '\0');
  std::size_t done = 0;
  // One read may return less than was asked for, so the loop goes on from `done`. A read
  // interrupted by a signal is repeated.
  while (done < bytes.size()) {
    const ssize_t got = ::read(file.Get(), bytes.data() + done, bytes.size() - done);
    if (got <= 0) {
      if (got < 0 && errno == EINTR) {
        continue;
      }
      break;
    }
    done += static_cast<std::size_t>(got);
  }
  // Cuts off the zero bytes left at the end when the file gave less than its size had promised.
  bytes.resize(done);
  return bytes;
}

// The datum only points into `bytes`, so the string must outlive it and must not be resized while
// gnutls uses it.
gnutls_datum_t Datum(std::string& bytes) {
  // NOLINTNEXTLINE(cppcoreguidelines-pro-type-reinterpret-cast): the library's byte type
  return {reinterpret_cast<unsigned char*>(bytes.data()), static_cast<unsigned>(bytes.size())};
}

std::string DateOf(std::time_t time) {
  std::tm parts{};
  gmtime_r(&time, &parts);
  std::array<char, 32> text{};
  std::strftime(text.data(), text.size(), "%Y-%m-%d %H:%M UTC", &parts);
  return text.data();
}

// Two lowercase digits per byte, high half first: 0xA7 becomes "a7". VerifyPin compares this text
// as it stands, so the case of the digits matters.
std::string HexOf(const unsigned char* bytes, std::size_t size) {
  static constexpr std::string_view kDigits = "0123456789abcdef";
  std::string hex;
  for (std::size_t i = 0; i < size; ++i) {
    hex += kDigits[bytes[i] >> 4U];
    hex += kDigits[bytes[i] & 15U];
  }
  return hex;
}

// Whether the bytes begin as a TLS record does: a content type from 20 to 23 and
// version 3.x.
bool LooksLikeTls(std::string_view bytes) {
  // A server's handshake record starts with 0x16 0x03 and passes. Text such as "lo" (0x6C 0x6F)
  // fails on its first byte, and fewer than two bytes are not enough to tell.
  return bytes.size() >= 2 && bytes[0] >= 0x14 && bytes[0] <= 0x17 && bytes[1] == 0x03;
}

std::string PlainServer(std::string_view firstBytes) {
  // Telnet commands start with the byte 0xFF. The cast is needed because a signed char would hold
  // it as -1, which never equals 0xFF.
  const bool telnet = !firstBytes.empty() && static_cast<unsigned char>(firstBytes[0]) == 0xFF;
  return std::string("the server does not speak TLS on this port") +
         (telnet ? " (it speaks telnet)" : "") + "; for a plain port use rfc2217:// or socket://";
}

using Certificate = std::unique_ptr<gnutls_x509_crt_int, CertificateDeleter>;

// The server's own certificate, parsed; nothing when it showed none that parses.
Certificate PeerCertificate(gnutls_session_t session) {
  unsigned count = 0;
  // The chain belongs to the session and must not be freed here; its first entry is the server's
  // own certificate, in DER form.
  const gnutls_datum_t* chain = gnutls_certificate_get_peers(session, &count);
  gnutls_x509_crt_t parsed = nullptr;
  if (chain == nullptr || count == 0 || gnutls_x509_crt_init(&parsed) != GNUTLS_E_SUCCESS) {
    return {};
  }
  // Ownership is taken before the import, so a certificate that does not parse is released on the
  // early return.
  Certificate certificate{parsed};
  if (gnutls_x509_crt_import(parsed, chain, GNUTLS_X509_FMT_DER) != GNUTLS_E_SUCCESS) {
    return {};
  }
  return certificate;
}

// " (on 2020-02-01 00:00 UTC)" for the date `get` reads from the certificate, if any.
std::string Dated(gnutls_x509_crt_t certificate, const char* lead,
                  std::time_t (*get)(gnutls_x509_crt_t)) {
  // `lead` brings the opening parenthesis and the closing one is added here. Without a certificate
  // the result is empty, and the caller's sentence still reads well.
  return certificate == nullptr ? std::string() : lead + DateOf(get(certificate)) + ")";
}

// Raises on the date faults among `status`, with the date the certificate names.
void RaiseOnDates(unsigned status, gnutls_x509_crt_t certificate) {
  // Takes gnutls's own status bits, so both ways of checking share these messages: VerifyTrust
  // passes what gnutls found, VerifyPin sets the bits itself. Returns normally when neither bit is
  // set.
  if ((status & GNUTLS_CERT_EXPIRED) != 0) {
    throw TlsFailure("the server's certificate has expired" +
                     Dated(certificate, " (on ", gnutls_x509_crt_get_expiration_time) +
                     "; the server needs a new one, or this computer's clock is wrong");
  }
  if ((status & GNUTLS_CERT_NOT_ACTIVATED) != 0) {
    throw TlsFailure("the server's certificate is not valid yet" +
                     Dated(certificate, " (from ", gnutls_x509_crt_get_activation_time) +
                     "; check this computer's clock");
  }
}

} // namespace

struct TlsChannel::Session {
  // Declared before the session so that it is destroyed after it: members go in reverse order, and
  // the session keeps using these credentials without owning them.
  std::unique_ptr<gnutls_certificate_credentials_st, CredentialsDeleter> credentials;
  std::unique_ptr<gnutls_session_int, SessionDeleter> session;
};

TlsChannel::TlsChannel(const TlsSettings& settings, const std::string& host)
    : m_settings(settings), m_host(host), m_session(std::make_unique<Session>()) {
  gnutls_certificate_credentials_t credentials = nullptr;
  if (gnutls_certificate_allocate_credentials(&credentials) != GNUTLS_E_SUCCESS) {
    throw TlsFailure("TLS cannot be set up: out of memory");
  }
  // Handed to its owner at once, because many of the steps below can throw. The raw pointer stays
  // usable for the rest of the constructor.
  m_session->credentials.reset(credentials);
  if (!settings.caFile.empty()) {
    std::string ca = ReadPem(settings.caFile, "the CA file", false);
    const gnutls_datum_t datum = Datum(ca);
    // gnutls returns the number of certificates it took, so zero is a failure here as well as a
    // negative code. The system's trust store is loaded only when neither a CA file nor a pin is
    // set; with a pin, the trust list is not consulted.
    if (gnutls_certificate_set_x509_trust_mem(credentials, &datum, GNUTLS_X509_FMT_PEM) <= 0) {
      throw TlsFailure("the CA file " + settings.caFile + " holds no PEM certificate");
    }
  } else if (settings.pin.empty() && gnutls_certificate_set_x509_system_trust(credentials) <= 0) {
    throw TlsFailure("this computer's trust store holds no CA; name the CA's certificate file "
                     "for this port or pin the server's certificate");
  }
  if (!settings.certFile.empty()) {
    std::string cert = ReadPem(settings.certFile, "the client certificate", false);
    std::string key = ReadPem(settings.keyFile, "the private key", true);
    const gnutls_datum_t certDatum = Datum(cert);
    const gnutls_datum_t keyDatum = Datum(key);
    // A negative result also covers a key that does not belong to the certificate, which is why
    // the message names both files.
    const int loaded = gnutls_certificate_set_x509_key_mem2(credentials, &certDatum, &keyDatum,
                                                            GNUTLS_X509_FMT_PEM, nullptr, 0);
    std::memset(key.data(), 0, key.size());
    if (loaded < 0) {
      throw TlsFailure("the client certificate " + settings.certFile + " and the key " +
                       settings.keyFile + " cannot be used together: " + Why(loaded));
    }
  }
  gnutls_session_t session = nullptr;
  // Non-blocking, because Pull often has nothing to give: gnutls then returns GNUTLS_E_AGAIN and
  // the call is made again once more bytes have been fed.
  if (gnutls_init(&session, GNUTLS_CLIENT | GNUTLS_NONBLOCK) != GNUTLS_E_SUCCESS) {
    throw TlsFailure("TLS cannot be set up: out of memory");
  }
  m_session->session.reset(session);
  gnutls_set_default_priority(session);
  gnutls_credentials_set(session, GNUTLS_CRD_CERTIFICATE, credentials);
  // A name, never an address, goes into the server name indication.
  if (host.find_first_not_of("0123456789.") != std::string::npos &&
      host.find(':') == std::string::npos) {
    gnutls_server_name_set(session, GNUTLS_NAME_DNS, host.data(), host.size());
  }
  gnutls_handshake_set_timeout(session, 0); // the carrier's deadline rules
  gnutls_handshake_set_max_packet_length(session, kMaxHandshakeBytes);
  // gnutls hands this pointer back to Pull and Push as `self`, so the channel must stay at the
  // same address as long as the session is in use.
  gnutls_transport_set_ptr(session, this);
  gnutls_transport_set_pull_function(session, &TlsChannel::Pull);
  gnutls_transport_set_push_function(session, &TlsChannel::Push);
}

TlsChannel::~TlsChannel() = default;

ssize_t TlsChannel::Pull(void* self, void* dest, std::size_t size) {
  auto& channel = *static_cast<TlsChannel*>(self);
  if (channel.m_incoming.empty()) {
    // An empty buffer means "nothing yet", not the end of the connection. EAGAIN tells gnutls so;
    // returning 0 would be taken as the end of the stream.
    gnutls_transport_set_errno(channel.m_session->session.get(), EAGAIN);
    return -1;
  }
  // Gives at most what gnutls asks for; the rest stays in the buffer for the next call, so a
  // record may arrive in pieces of any size.
  const std::size_t count = std::min(size, channel.m_incoming.size());
  std::memcpy(dest, channel.m_incoming.data(), count);
  channel.m_incoming.erase(0, count);
  return static_cast<ssize_t>(count);
}

// Accepts everything, since it only appends to a string, so a send never has to wait. The bytes
// still have to be taken from m_outgoing and put on the line.
ssize_t TlsChannel::Push(void* self, const void* data, std::size_t size) {
  auto& channel = *static_cast<TlsChannel*>(self);
  channel.m_outgoing.append(static_cast<const char*>(data), size);
  return static_cast<ssize_t>(size);
}

void TlsChannel::Feed(const char* data, std::size_t size) {
  // Keeps the first two bytes of the connection even after Pull has consumed them, for telling a
  // plain server from a TLS one. They may come one at a time: a feed of 1 byte and then one of 5
  // store one byte each.
  if (m_firstBytes.size() < 2) {
    m_firstBytes.append(data, std::min(size, 2 - m_firstBytes.size()));
  }
  m_incoming.append(data, size);
}

// Returns false while the server's next bytes are missing; the caller feeds more and calls again.
// True means the handshake is complete and the certificate accepted, and further calls return at
// once.
bool TlsChannel::Handshake() {
  if (m_verified) {
    return true;
  }
  gnutls_session_t session = m_session->session.get();
  while (true) {
    const int result = gnutls_handshake(session);
    if (result == GNUTLS_E_SUCCESS) {
      break;
    }
    if (result == GNUTLS_E_AGAIN || result == GNUTLS_E_INTERRUPTED) {
      return false;
    }
    if (gnutls_error_is_fatal(result) == 0) {
      continue; // a warning alert: the handshake goes on
    }
    // Asked before anything else, because a plain server's greeting makes gnutls fail with a
    // record error that would tell the user nothing about the wrong port.
    if (!m_firstBytes.empty() && !LooksLikeTls(m_firstBytes)) {
      throw TlsFailure(PlainServer(m_firstBytes));
    }
    if (result == GNUTLS_E_FATAL_ALERT_RECEIVED) {
      if (std::string why = EndedAfterHandshake(); !why.empty()) {
        throw TlsFailure(why);
      }
      throw TlsFailure(std::string("the server refused the TLS connection (") + AlertName(session) +
                       ")");
    }
    throw TlsFailure("the TLS handshake failed: " + Why(result));
  }
  // The credentials alone do not make gnutls judge the certificate, so it is done here. m_verified
  // is set only afterwards: when Verify throws, the channel does not count as verified.
  Verify();
  m_verified = true;
  return true;
}

// Words the reason when the carrier gives up on an unfinished handshake: `closed` when the server
// hung up, otherwise when time ran out. It returns the text and throws nothing.
std::string TlsChannel::EndedInHandshake(bool closed) const {
  if (!m_firstBytes.empty() && !LooksLikeTls(m_firstBytes)) {
    return PlainServer(m_firstBytes);
  }
  if (closed) {
    return "the server ended the connection in the TLS handshake; it may not speak TLS on this "
           "port (for a plain port use rfc2217:// or socket://) or be busy with another client";
  }
  return "no TLS answer in time; the server may not speak TLS on this port (for a plain port "
         "use rfc2217:// or socket://)";
}

void TlsChannel::Verify() {
  if (!m_settings.pin.empty()) {
    VerifyPin();
  } else {
    VerifyTrust();
  }
}

void TlsChannel::VerifyPin() {
  unsigned count = 0;
  const gnutls_datum_t* chain = gnutls_certificate_get_peers(m_session->session.get(), &count);
  if (chain == nullptr || count == 0) {
    throw TlsFailure("the server showed no certificate");
  }
  std::array<unsigned char, 32> digest{};
  // The fingerprint is taken over the whole DER certificate, so a renewed certificate needs a new
  // pin even if its key stays the same. The pin must be written exactly as `got` is: "sha256:" and
  // 64 lowercase digits.
  gnutls_hash_fast(GNUTLS_DIG_SHA256, chain[0].data, chain[0].size, digest.data());
  const std::string got = "sha256:" + HexOf(digest.data(), digest.size());
  if (got != m_settings.pin) {
    throw TlsFailure("pin mismatch: the server's certificate has the fingerprint " + got +
                     ", not the one pinned for this port");
  }
  // The pin stands for the CA and the name, not for the certificate's dates.
  const auto certificate = PeerCertificate(m_session->session.get());
  const std::time_t now = std::time(nullptr);
  unsigned status = 0;
  if (certificate && gnutls_x509_crt_get_expiration_time(certificate.get()) < now) {
    status |= GNUTLS_CERT_EXPIRED;
  }
  if (certificate && gnutls_x509_crt_get_activation_time(certificate.get()) > now) {
    status |= GNUTLS_CERT_NOT_ACTIVATED;
  }
  RaiseOnDates(status, certificate.get());
}

void TlsChannel::VerifyTrust() {
  gnutls_session_t session = m_session->session.get();
  unsigned status = 0;
  const int result = gnutls_certificate_verify_peers3(session, m_host.c_str(), &status);
  // A negative result means the check itself could not be made; a verdict on the certificate comes
  // in `status`, where 0 is acceptance and several bits may be set together.
  if (result < 0) {
    throw TlsFailure("the server's certificate cannot be checked: " + Why(result));
  }
  if (status == 0) {
    return;
  }
  const auto certificate = PeerCertificate(session);
  // Only one reason is told, in the order of these tests: an expired certificate that is also for
  // another host is reported as expired.
  if ((status & GNUTLS_CERT_SIGNER_NOT_FOUND) != 0) {
    throw TlsFailure(
        std::string("unknown CA: the server's certificate is not signed by a CA that ") +
        (m_settings.caFile.empty() ? "this computer trusts"
                                   : "the CA file " + m_settings.caFile + " holds") +
        "; name its CA's certificate file for this port, or pin the certificate");
  }
  RaiseOnDates(status, certificate.get());
  if ((status & GNUTLS_CERT_UNEXPECTED_OWNER) != 0) {
    throw TlsFailure("host name mismatch: the server's certificate is not for " + m_host);
  }
  gnutls_datum_t text{};
  std::string why = "it is not valid";
  if (gnutls_certificate_verification_status_print(status, GNUTLS_CRT_X509, &text, 0) ==
      GNUTLS_E_SUCCESS) {
    // NOLINTNEXTLINE(cppcoreguidelines-pro-type-reinterpret-cast): the library's byte type
    why.assign(reinterpret_cast<const char*>(text.data), text.size);
    // gnutls allocated the text, so it is copied into `why` first and then released with gnutls's
    // own function.
    gnutls_free(text.data);
  }
  throw TlsFailure("the server's certificate is refused: " + why);
}

// Returns the number of bytes read, 0 when the connection has ended, or -1. After -1, an empty
// m_fault means that nothing can be read yet, and a filled one that the session is over.
ssize_t TlsChannel::Read(char* dest, std::size_t size) {
  if (!m_fault.empty()) {
    return -1;
  }
  gnutls_session_t session = m_session->session.get();
  while (true) {
    const ssize_t got = gnutls_record_recv(session, dest, size);
    if (got >= 0) {
      return got;
    }
    if (got == GNUTLS_E_AGAIN || got == GNUTLS_E_INTERRUPTED) {
      return -1;
    }
    if (got == GNUTLS_E_PREMATURE_TERMINATION) {
      return 0; // the connection ended without TLS's goodbye; the carrier sees it closed
    }
    if (got == GNUTLS_E_FATAL_ALERT_RECEIVED) {
      m_fault = EndedAfterHandshake();
      if (m_fault.empty()) {
        m_fault = std::string("the server ended the TLS session (") + AlertName(session) + ")";
      }
      return -1;
    }
    // Errors that are not fatal, such as a warning alert, fall through and the read is tried
    // again.
    if (gnutls_error_is_fatal(static_cast<int>(got)) != 0) {
      m_fault = "the TLS session failed: " + Why(static_cast<int>(got));
      return -1;
    }
  }
}

void TlsChannel::Write(const char* data, std::size_t size) {
  gnutls_session_t session = m_session->session.get();
  // One call sends at most one record, so larger data takes several turns: with records of 16384
  // bytes, 40000 bytes go as 16384, 16384 and 7232. Once m_fault is set, nothing more is sent.
  while (size > 0 && m_fault.empty()) {
    const ssize_t sent = gnutls_record_send(session, data, size);
    if (sent > 0) {
      data += sent;
      size -= static_cast<std::size_t>(sent);
    } else {
      // Push takes everything at once, so the library has no reason to ask again.
      m_fault = "the TLS session failed: " + Why(static_cast<int>(sent));
    }
  }
}

// Explains a fatal alert by the client certificate if the server asked for one; an empty result
// leaves the caller to name the alert. Read needs it as well as Handshake, because in TLS 1.3 the
// client finishes its handshake before the server has judged its certificate.
std::string TlsChannel::EndedAfterHandshake() const {
  if (gnutls_certificate_client_get_request_status(m_session->session.get()) != 0) {
    return m_settings.certFile.empty()
               ? "the server requires a client certificate; give this port a certificate and "
                 "its key (--tls-cert, --tls-key)"
               : "the server refused this client's certificate " + m_settings.certFile;
  }
  return {};
}

} // namespace dz
