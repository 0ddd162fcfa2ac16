// The Windows build has no TLS library yet: a TLS port is refused at its open, with the
// reason, rather than spoken to in plain text.

#include "comm/tls_channel.h"

namespace dz {

struct TlsChannel::Session {};

TlsChannel::TlsChannel(const TlsSettings& settings, const std::string& host)
    : m_settings(settings), m_host(host) {
  throw TlsFailure("this Windows build of the program speaks no TLS yet; use the port "
                   "without TLS or the Linux program");
}

TlsChannel::~TlsChannel() = default;

void TlsChannel::Feed(const char* /*data*/, std::size_t /*size*/) {}

bool TlsChannel::Handshake() {
  return false;
}

std::string TlsChannel::EndedInHandshake(bool /*closed*/) const {
  return m_fault;
}

ssize_t TlsChannel::Read(char* /*dest*/, std::size_t /*size*/) {
  return 0;
}

void TlsChannel::Write(const char* /*data*/, std::size_t /*size*/) {}

std::string TlsChannel::EndedAfterHandshake() const {
  return m_fault;
}

} // namespace dz
