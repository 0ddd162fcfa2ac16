/*
 * Turns the part of a port's URL after "?" into a TlsSettings and back into text. One table pairs
 * each key name with its field, and both the parser and the writer go through it, so the two agree
 * on the keys. Reading splits at "&" and "=" before it decodes %XX, and writing encodes those
 * characters, so a value that contains them survives the round trip. Bad input comes back as an
 * empty optional with the sentence for the user in `error`, which is left alone on success.
 */
#include "comm/tls_settings.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <utility>

namespace dz {
namespace {

constexpr std::string_view kPinPrefix = "sha256:";
constexpr std::size_t kSha256Hex = 64;

bool IsHex(char c) {
  return std::isxdigit(static_cast<unsigned char>(c)) != 0;
}

int HexValue(char c) {
  return std::isdigit(static_cast<unsigned char>(c)) != 0
             ? c - '0'
             : std::tolower(static_cast<unsigned char>(c)) - 'a' + 10;
}

// Each %XX becomes one byte, so "a%20b" gives "a b". A "%" without two hex digits after it refuses
// the whole text, and a "+" stays a plus.
std::optional<std::string> Decoded(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '%') {
      out += text[i];
    } else if (i + 2 < text.size() && IsHex(text[i + 1]) && IsHex(text[i + 2])) {
      out += static_cast<char>(HexValue(text[i + 1]) * 16 + HexValue(text[i + 2]));
      i += 2;
    } else {
      return std::nullopt;
    }
  }
  return out;
}

// "%" has to be among the encoded characters, or a value holding "%41" would be read back as "A".
// A space is byte 0x20: its high half gives '2' and its low half '0', so "%20".
std::string Encoded(std::string_view text) {
  static constexpr std::string_view kDigits = "0123456789ABCDEF";
  std::string out;
  for (const char c : text) {
    if (c == '%' || c == '&' || c == '#' || c == '?' || c == ' ' || c == '=') {
      const auto byte = static_cast<unsigned char>(c);
      out += '%';
      out += kDigits[byte >> 4U];
      out += kDigits[byte & 15U];
    } else {
      out += c;
    }
  }
  return out;
}

struct Key {
  std::string_view name;
  std::string TlsSettings::*field;
};

// The order here is the order in which WithTlsSettings appends the keys. The error sentence in
// ParseTlsQuery lists them by hand and has to be kept in step.
constexpr std::array<Key, 4> kKeys{{{"ca", &TlsSettings::caFile},
                                    {"pin", &TlsSettings::pin},
                                    {"cert", &TlsSettings::certFile},
                                    {"key", &TlsSettings::keyFile}}};

} // namespace

std::optional<std::string> NormalizedPin(std::string_view pin, std::string& error) {
  std::string lower;
  for (const char c : pin) {
    lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  std::string hex;
  if (lower.starts_with(kPinPrefix)) {
    for (const char c : std::string_view(lower).substr(kPinPrefix.size())) {
      if (c != ':') {
        hex += c;
      }
    }
  }
  if (hex.size() != kSha256Hex || !std::all_of(hex.begin(), hex.end(), IsHex)) {
    error = "a pin is sha256: and the certificate's SHA-256 fingerprint in 64 hex digits, as "
            "\"openssl x509 -noout -fingerprint -sha256 -in CERT\" shows it";
    return std::nullopt;
  }
  // The colons are gone and the case is folded, so two spellings of one fingerprint compare equal
  // as strings.
  return std::string(kPinPrefix) + hex;
}

std::optional<TlsSettings> ParseTlsQuery(std::string_view query, std::string& error) {
  TlsSettings settings;
  while (!query.empty()) {
    const std::size_t end = std::min(query.find('&'), query.size());
    const std::string_view pair = query.substr(0, end);
    // The last pair has no "&" after it, so the step past the separator is capped at what is left.
    query.remove_prefix(std::min(end + 1, query.size()));
    if (pair.empty()) {
      // Stray separators, as in "?&ca=x" or "ca=x&&pin=...", are passed over.
      continue;
    }
    const std::size_t equals = pair.find('=');
    const std::string_view name = pair.substr(0, equals);
    const auto* key = std::ranges::find(kKeys, name, &Key::name);
    std::optional<std::string> value =
        equals == std::string_view::npos ? std::nullopt : Decoded(pair.substr(equals + 1));
    if (key == kKeys.end() || !value || value->empty()) {
      error = "after \"?\" a TLS port takes ca=FILE, pin=sha256:HEX, cert=FILE and key=FILE, "
              "joined by &, not \"" +
              std::string(pair) + "\"";
      return std::nullopt;
    }
    if (key->name == "pin") {
      value = NormalizedPin(*value, error);
      if (!value) {
        return std::nullopt;
      }
    }
    // A key given twice keeps its last value.
    settings.*(key->field) = std::move(*value);
  }
  if (settings.certFile.empty() != settings.keyFile.empty()) {
    error = "a client certificate (cert=) needs its key (key=), and a key its certificate";
    return std::nullopt;
  }
  return settings;
}

std::string WithTlsSettings(std::string_view url, const TlsSettings& settings) {
  std::string out(url);
  std::string error;
  const std::size_t mark = url.find('?');
  // Only parsed to see which keys the URL already names; those are left as they are written there.
  const TlsSettings own = mark == std::string_view::npos
                              ? TlsSettings{}
                              : ParseTlsQuery(url.substr(mark + 1), error).value_or(TlsSettings{});
  char separator = mark == std::string_view::npos ? '?' : '&';
  for (const Key& key : kKeys) {
    const std::string& value = settings.*(key.field);
    if (!value.empty() && (own.*(key.field)).empty()) {
      out += separator + std::string(key.name) + '=' + Encoded(value);
      separator = '&';
    }
  }
  return out;
}

std::string_view WithoutQuery(std::string_view url) {
  return url.substr(0, std::min(url.find('?'), url.size()));
}

} // namespace dz
