#pragma once

// Ports on serial device servers, named as URLs: "rfc2217://HOST:PORT" (the client sets the
// server's line through RFC 2217) and "socket://HOST:PORT" (raw TCP; the server's port is
// set up on the server), each also over TLS as "rfc2217+tls://" and "socket+tls://" with
// the settings of tls_settings.h after "?". An IPv6 address goes in brackets:
// "socket://[::1]:4001".

#include "comm/tls_settings.h"

#include <optional>
#include <string>
#include <string_view>

namespace dz {

struct NetworkPort {
  enum class Kind { Rfc2217, Raw };
  Kind kind = Kind::Raw;
  std::string host;    // without brackets
  std::string service; // the port number as written
  std::string url;     // the name as given, without the TLS settings after "?"
  bool tls = false;    // the connection is TLS, checked as `tlsSettings` say
  TlsSettings tlsSettings;
  // The name and the host as messages show them: shortened where they are too long to read.
  [[nodiscard]] std::string ShownUrl() const;
  [[nodiscard]] std::string ShownHost() const;
};

// `text` as a message shows it: its start and end around "..." when it is longer than a
// line can hold (a host name may be up to 253 characters, and one typed by mistake longer).
std::string ShortenedForMessage(std::string_view text);

// Whether `name` is meant as a network port (it starts with one of the schemes, in any
// letter case), valid or not.
bool IsNetworkPortName(std::string_view name);

// The parts of a network port name, or nothing with `error` saying what is wrong.
std::optional<NetworkPort> ParseNetworkPort(std::string_view name, std::string& error);

// Whether `name` is a network port over TLS, valid or not.
bool IsTlsPortName(std::string_view name);

} // namespace dz
