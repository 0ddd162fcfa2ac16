/*
 * Turns a host and port number into socket addresses through getaddrinfo while the caller keeps
 * control of how long it waits. A host written as a numeric address is answered on the calling
 * thread; another host goes to a detached thread. That thread and its ThreadLookup share one
 * LookupState, guarded by its mutex, through which the answer is handed over.
 */
#include "comm/network_port_resolver.h"

#include "platform/socket_api.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <thread>

#ifdef _WIN32
#include <ws2tcpip.h>
#else
#include <netdb.h>
#endif

namespace dz {
namespace {

ResolvedName Resolve(const std::string& host, const std::string& service, int flags) {
  // Comes first because getaddrinfo on Windows needs Winsock started.
  StartSockets();
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  // Without a socket type the same address could be listed once for each type.
  hints.ai_socktype = SOCK_STREAM;
  hints.ai_flags = AI_NUMERICSERV | flags;
  addrinfo* found = nullptr;
  ResolvedName name;
  name.error = getaddrinfo(host.c_str(), service.c_str(), &hints, &found);
#ifdef EAI_SYSTEM
  // Read right after the call, before anything else can overwrite errno, which has a meaning here
  // only with EAI_SYSTEM.
  name.systemError = name.error == EAI_SYSTEM ? errno : 0;
#endif
  for (const addrinfo* entry = found; entry != nullptr; entry = entry->ai_next) {
    SocketAddress address;
    address.family = entry->ai_family;
    address.protocol = entry->ai_protocol;
    // Keeps the copy within the 128 bytes of the array.
    address.size = std::min<std::size_t>(entry->ai_addrlen, address.address.size());
    std::memcpy(address.address.data(), entry->ai_addr, address.size);
    name.addresses.push_back(address);
  }
  if (found != nullptr) {
    freeaddrinfo(found);
  }
  return name;
}

// What the lookup thread and the waiting caller share; whichever goes last frees it.
struct LookupState {
  std::mutex mutex;
  std::condition_variable answered;
  std::optional<ResolvedName> answer;
};

class ThreadLookup : public NameLookup {
public:
  ThreadLookup(const std::string& host, const std::string& service)
      : m_state(std::make_shared<LookupState>()) {
    // The thread captures copies and its own share of the state, never this, because it may
    // outlive the ThreadLookup.
    std::thread([state = m_state, host, service] {
      // Runs before the lock is taken, so Answer does not wait for the name server.
      ResolvedName name = Resolve(host, service, 0);
      const std::lock_guard lock{state->mutex};
      state->answer = std::move(name);
      state->answered.notify_all();
    }).detach();
  }

  void WaitReady(std::uint32_t ms) override {
    std::unique_lock lock{m_state->mutex};
    // The predicate sees an answer that came before the wait began and ignores spurious wake-ups.
    m_state->answered.wait_for(lock, std::chrono::milliseconds(ms),
                               [&] { return m_state->answer.has_value(); });
  }

  std::optional<ResolvedName> Answer() override {
    const std::lock_guard lock{m_state->mutex};
    return m_state->answer;
  }

private:
  std::shared_ptr<LookupState> m_state;
};

class NumericLookup : public NameLookup {
public:
  explicit NumericLookup(ResolvedName name) : m_name(std::move(name)) {}
  void WaitReady(std::uint32_t /*ms*/) override {}
  std::optional<ResolvedName> Answer() override { return m_name; }

private:
  ResolvedName m_name;
};

class ThreadResolver : public NameResolver {
public:
  // An address written as numbers needs no name server: it is taken at once.
  std::unique_ptr<NameLookup> Lookup(const std::string& host, const std::string& service) override {
    ResolvedName numeric = Resolve(host, service, AI_NUMERICHOST);
    // With AI_NUMERICHOST this code means the host is not a numeric address; success or another
    // error is final and starts no thread.
    if (numeric.error != EAI_NONAME) {
      return std::make_unique<NumericLookup>(std::move(numeric));
    }
    return std::make_unique<ThreadLookup>(host, service);
  }
};

} // namespace

NameResolver& SystemResolver() {
  static ThreadResolver resolver;
  return resolver;
}

} // namespace dz
