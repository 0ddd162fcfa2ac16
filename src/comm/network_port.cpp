/*
 * Recognises network port names by a small table of schemes and takes them apart into a
 * NetworkPort. The yes-or-no questions look at the scheme alone, so a name with a bad host still
 * counts as a network port and gets its precise error from ParseNetworkPort. Parsing eats the name
 * from both ends: the settings after "?", the scheme, one closing slash, the host, and at last the
 * port number, which must use up what is left.
 */
#include "comm/network_port.h"

#include "common/strings.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace dz {
namespace {

struct Scheme {
  std::string_view prefix;
  NetworkPort::Kind kind;
  bool tls;
};

constexpr std::array<Scheme, 4> kSchemes{{{"rfc2217://", NetworkPort::Kind::Rfc2217, false},
                                          {"socket://", NetworkPort::Kind::Raw, false},
                                          {"rfc2217+tls://", NetworkPort::Kind::Rfc2217, true},
                                          {"socket+tls://", NetworkPort::Kind::Raw, true}}};

// The size test comes first because std::equal would otherwise read past a short text. The casts
// keep bytes above 127 from reaching tolower as negative values, which is undefined.
bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() &&
         std::equal(prefix.begin(), prefix.end(), text.begin(), [](char a, char b) {
           return std::tolower(static_cast<unsigned char>(a)) ==
                  std::tolower(static_cast<unsigned char>(b));
         });
}

const Scheme* SchemeOf(std::string_view name) {
  for (const Scheme& scheme : kSchemes) {
    if (StartsWithNoCase(name, scheme.prefix)) {
      return &scheme;
    }
  }
  return nullptr;
}

bool IsHostChar(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '-' || c == '.' || c == '_';
}

// Tests characters only, not the form of the address; the dot admits an IPv4 tail, while a zone
// such as "%eth0" is refused.
bool IsAddress6Char(char c) {
  return std::isxdigit(static_cast<unsigned char>(c)) != 0 || c == ':' || c == '.';
}

// The longest name the domain name system can carry.
constexpr std::size_t kMaxHostName = 253;
constexpr std::size_t kShownHead = 48;
constexpr std::size_t kShownTail = 16;

} // namespace

std::string ShortenedForMessage(std::string_view text) {
  // The 3 is the "..." itself: 67 characters stay whole, and 68 become 48 + 3 + 16 = 67.
  if (text.size() <= kShownHead + kShownTail + 3) {
    return std::string(text);
  }
  return std::string(text.substr(0, kShownHead)) + "..." +
         std::string(text.substr(text.size() - kShownTail));
}

std::string NetworkPort::ShownUrl() const {
  return ShortenedForMessage(url);
}

std::string NetworkPort::ShownHost() const {
  return ShortenedForMessage(host);
}

bool IsNetworkPortName(std::string_view name) {
  return SchemeOf(name) != nullptr;
}

bool IsTlsPortName(std::string_view name) {
  const Scheme* scheme = SchemeOf(name);
  return scheme != nullptr && scheme->tls;
}

std::optional<NetworkPort> ParseNetworkPort(std::string_view name, std::string& error) {
  const Scheme* scheme = SchemeOf(name);
  if (scheme == nullptr) {
    error = "a network port starts with rfc2217://, socket://, rfc2217+tls:// or socket+tls://";
    return std::nullopt;
  }
  NetworkPort port;
  port.kind = scheme->kind;
  port.tls = scheme->tls;
  // No scheme holds a "?", so the cut leaves the prefix whole and the substr by its length below
  // stays in range.
  if (const std::size_t mark = name.find('?'); mark != std::string_view::npos) {
    if (!scheme->tls) {
      error = "only a TLS port (rfc2217+tls:// or socket+tls://) takes settings after \"?\"";
      return std::nullopt;
    }
    std::optional<TlsSettings> settings = ParseTlsQuery(name.substr(mark + 1), error);
    if (!settings) {
      return std::nullopt;
    }
    port.tlsSettings = std::move(*settings);
    name = name.substr(0, mark);
  }
  std::string_view rest = name.substr(scheme->prefix.size());
  if (!rest.empty() && rest.back() == '/') {
    rest.remove_suffix(1);
  }
  port.url = std::string(name);
  std::string_view host;
  if (!rest.empty() && rest.front() == '[') {
    const std::size_t close = rest.find(']');
    // For "[::1]:4001" the bracket closes at 4, so three characters from 1 give "::1" and ":4001"
    // remains. Without a closing bracket the count 0 makes the host empty.
    host = rest.substr(1, close == std::string_view::npos ? 0 : close - 1);
    if (close == std::string_view::npos || host.empty() ||
        !std::all_of(host.begin(), host.end(), IsAddress6Char)) {
      error = "an IPv6 address goes in brackets, as in socket://[::1]:4001";
      return std::nullopt;
    }
    rest.remove_prefix(close + 1);
  } else {
    // Without a colon find gives npos and the whole rest becomes the host; the missing port is
    // then refused below.
    host = rest.substr(0, std::min(rest.find(':'), rest.size()));
    if (host.empty() || !std::all_of(host.begin(), host.end(), IsHostChar)) {
      error = "the host must be a name or an address, as in rfc2217://192.168.1.20:4001";
      return std::nullopt;
    }
    if (host.size() > kMaxHostName) {
      error = "a host name has at most " + std::to_string(kMaxHostName) + " characters";
      return std::nullopt;
    }
    rest.remove_prefix(host.size());
  }
  // Six characters are the colon and five digits, enough for 65535; a lone colon or anything after
  // the digits' place is refused too.
  const auto number = rest.size() > 1 && rest.size() <= 6 && rest.front() == ':'
                          ? ParseDecimal(rest.substr(1))
                          : std::nullopt;
  if (!number || *number < 1 || *number > 65535) {
    error = "the host must be followed by a TCP port from 1 to 65535, as in " +
            std::string(scheme->prefix) + "HOST:4001";
    return std::nullopt;
  }
  port.host = std::string(host);
  port.service = std::to_string(*number);
  return port;
}

} // namespace dz
