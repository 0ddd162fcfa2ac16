#pragma once

// How a TLS port of a serial device server is trusted, and with what this side proves
// itself: a CA file (or the system's trust store when none is named) or a pinned
// certificate fingerprint, and a client certificate with its key. The settings travel in
// the port's URL after "?", so that every place that names a port (a --port, a
// $DIZAZUZ_COMn, a kept network port) can carry them:
//   rfc2217+tls://HOST:PORT?ca=/etc/ca.pem&cert=/home/u/client.pem&key=/home/u/client.key
// A "%", "&", "#", "?" or space inside a value is written as %XX.

#include <optional>
#include <string>
#include <string_view>

namespace dz {

struct TlsSettings {
  std::string caFile;   // empty: the system's trust store
  std::string pin;      // "sha256:" and 64 lower-case hex digits; empty: none
  std::string certFile; // the client's certificate, PEM
  std::string keyFile;  // its private key, PEM; readable by its owner only
  [[nodiscard]] bool Empty() const {
    return caFile.empty() && pin.empty() && certFile.empty() && keyFile.empty();
  }
  bool operator==(const TlsSettings&) const = default;
};

// A fingerprint as "sha256:" and 64 lower-case hex digits, from the forms people copy:
// "sha256:AB:CD:...", "SHA256:abcd...", with or without the colons between the bytes.
std::optional<std::string> NormalizedPin(std::string_view pin, std::string& error);

// The settings of a URL's part after "?", or nothing with `error` saying what is wrong.
std::optional<TlsSettings> ParseTlsQuery(std::string_view query, std::string& error);

// `url` with the settings that it does not name itself added after "?".
std::string WithTlsSettings(std::string_view url, const TlsSettings& settings);

// `url` without the part after "?".
std::string_view WithoutQuery(std::string_view url);

} // namespace dz
