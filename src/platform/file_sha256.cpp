#include "platform/file_sha256.h"

#include <nettle/sha2.h>

#include <array>
#include <fstream>

namespace dz {
namespace {

std::string HexDigest(sha256_ctx& context) {
  std::array<std::uint8_t, SHA256_DIGEST_SIZE> digest{};
  sha256_digest(&context, digest.size(), digest.data());
  constexpr std::string_view kHex = "0123456789abcdef";
  std::string hex;
  for (const std::uint8_t byte : digest) {
    hex += kHex[byte >> 4U];
    hex += kHex[byte & 0xFU];
  }
  return hex;
}

} // namespace

std::string Sha256(std::string_view bytes) {
  sha256_ctx context{};
  sha256_init(&context);
  // nettle takes bytes as uint8_t; the chars are the same bytes.
  sha256_update(&context, bytes.size(), reinterpret_cast<const std::uint8_t*>(bytes.data()));
  return HexDigest(context);
}

std::optional<std::string> FileSha256(const std::filesystem::path& file) {
  std::ifstream in{file, std::ios::binary};
  if (!in) {
    return std::nullopt;
  }
  sha256_ctx context{};
  sha256_init(&context);
  std::array<char, std::size_t{64} * 1024> buffer{};
  while (in) {
    in.read(buffer.data(), buffer.size());
    const auto got = static_cast<std::size_t>(in.gcount());
    // nettle takes bytes as uint8_t; the buffer's chars are the same bytes.
    sha256_update(&context, got, reinterpret_cast<const std::uint8_t*>(buffer.data()));
  }
  if (in.bad()) {
    return std::nullopt;
  }
  return HexDigest(context);
}

} // namespace dz
