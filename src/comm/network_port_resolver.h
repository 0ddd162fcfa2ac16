#pragma once

// Looking up a network port's host name in a way that can be given up on: the system's
// resolver has no deadline of its own, and a name server that never answers must not hold
// an open longer than its connect deadline. A lookup runs on a thread of its own, which is
// left behind when the caller stops waiting; its answer then goes nowhere.

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace dz {

// A socket address as the system's lookup gives it, kept as bytes so that this header
// needs no socket header of any system.
struct SocketAddress {
  int family = 0; // AF_UNSPEC
  int protocol = 0;
  alignas(8) std::array<unsigned char, 128> address{}; // the size of a sockaddr_storage
  std::size_t size = 0;
};

struct ResolvedName {
  int error = 0;       // a getaddrinfo code, 0 on success
  int systemError = 0; // errno behind EAI_SYSTEM, where the system has that code
  std::vector<SocketAddress> addresses;
};

class NameLookup {
public:
  NameLookup() = default;
  virtual ~NameLookup() = default;
  NameLookup(const NameLookup&) = delete;
  NameLookup& operator=(const NameLookup&) = delete;

  // Blocks until the answer is in or `ms` has passed.
  virtual void WaitReady(std::uint32_t ms) = 0;
  // The answer once it is in; nothing before. Never blocks.
  virtual std::optional<ResolvedName> Answer() = 0;
};

class NameResolver {
public:
  NameResolver() = default;
  virtual ~NameResolver() = default;
  NameResolver(const NameResolver&) = delete;
  NameResolver& operator=(const NameResolver&) = delete;

  // Starts looking up `host` for the TCP port `service` (a number).
  virtual std::unique_ptr<NameLookup> Lookup(const std::string& host,
                                             const std::string& service) = 0;
};

// getaddrinfo on a thread per lookup; stateless, so one object serves every thread.
NameResolver& SystemResolver();

} // namespace dz
