/*
 * Turns a host and port number into socket addresses with getaddrinfo, without making the caller
 * wait for a name server. ThreadResolver first tries the host as a numeric address on the calling
 * thread; when it is not one, a ThreadLookup asks on a detached thread. That thread and the lookup
 * object share a LookupState: the answer is stored under its mutex, then a byte in the pipe wakes
 * whoever polls ReadyFd.
 */
#include "comm/network_port_resolver.h"

#include "platform/unique_fd.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <netdb.h>
#include <thread>
#include <unistd.h>

namespace dz {
namespace {

ResolvedName Resolve(const std::string& host, const std::string& service, int flags) {
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  hints.ai_flags = AI_NUMERICSERV | flags;
  addrinfo* found = nullptr;
  ResolvedName name;
  name.error = getaddrinfo(host.c_str(), service.c_str(), &hints, &found);
  // errno means something only with EAI_SYSTEM and must be read before another call can overwrite
  // it.
  name.systemError = name.error == EAI_SYSTEM ? errno : 0;
  for (const addrinfo* entry = found; entry != nullptr; entry = entry->ai_next) {
    SocketAddress address;
    address.family = entry->ai_family;
    address.protocol = entry->ai_protocol;
    address.size = std::min<socklen_t>(entry->ai_addrlen, sizeof address.address);
    std::memcpy(&address.address, entry->ai_addr, address.size);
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
  std::optional<ResolvedName> answer;
  UniqueFd readEnd;
  UniqueFd writeEnd;
};

class ThreadLookup : public NameLookup {
public:
  ThreadLookup(const std::string& host, const std::string& service)
      : m_state(std::make_shared<LookupState>()) {
    int ends[2] = {-1, -1};
    if (pipe2(ends, O_CLOEXEC | O_NONBLOCK) == 0) {
      m_state->readEnd.Reset(ends[0]);
      m_state->writeEnd.Reset(ends[1]);
    }
    // The thread works on its own copies, because it may outlive both the lookup object and the
    // constructor's arguments.
    std::thread([state = m_state, host, service] {
      ResolvedName name = Resolve(host, service, 0);
      const std::lock_guard lock{state->mutex};
      state->answer = std::move(name);
      // The answer is in place before the byte is sent, so a woken caller finds it. The read end
      // lives in the state this thread keeps alive, so the write cannot meet a pipe without a
      // reader and raise SIGPIPE.
      if (state->writeEnd.Valid()) {
        std::ignore = ::write(state->writeEnd.Get(), "", 1);
      }
    }).detach();
  }

  [[nodiscard]] int ReadyFd() const override { return m_state->readEnd.Get(); }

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
  [[nodiscard]] int ReadyFd() const override { return -1; }
  std::optional<ResolvedName> Answer() override { return m_name; }

private:
  ResolvedName m_name;
};

class ThreadResolver : public NameResolver {
public:
  // An address written as numbers needs no name server: it is taken at once.
  std::unique_ptr<NameLookup> Lookup(const std::string& host, const std::string& service) override {
    ResolvedName numeric = Resolve(host, service, AI_NUMERICHOST);
    // EAI_NONAME says that the host is not a numeric address. Any other result, an error included,
    // is taken as the final answer.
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
