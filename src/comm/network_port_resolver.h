#pragma once

// Looking up a network port's host name in a way that can be given up on: the system's
// resolver has no deadline of its own, and a name server that never answers must not hold
// an open longer than its connect deadline. A lookup runs on a thread of its own, which is
// left behind when the caller stops waiting; its answer then goes nowhere.

#include <memory>
#include <optional>
#include <string>
#include <sys/socket.h>
#include <vector>

namespace dz {

struct SocketAddress {
  int family = AF_UNSPEC;
  int protocol = 0;
  sockaddr_storage address{};
  socklen_t size = 0;
};

struct ResolvedName {
  int error = 0;       // a getaddrinfo code, 0 on success
  int systemError = 0; // errno behind EAI_SYSTEM
  std::vector<SocketAddress> addresses;
};

class NameLookup {
public:
  NameLookup() = default;
  virtual ~NameLookup() = default;
  NameLookup(const NameLookup&) = delete;
  NameLookup& operator=(const NameLookup&) = delete;

  // A descriptor that turns readable once the answer is in; -1 when there is none to wait
  // on (the caller then only sleeps).
  [[nodiscard]] virtual int ReadyFd() const = 0;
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
