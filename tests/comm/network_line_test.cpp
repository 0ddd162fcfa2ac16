// A hostile or broken serial device server against the network line, over real sockets on
// 127.0.0.1: a server in the test accepts one connection and runs a behaviour on it (a
// negotiation storm, settings other than those asked, closing or resetting). Name lookups
// come from resolvers of the test's own, so that a name server that never answers and a
// name with two addresses cost no real network.

#include "comm/com_port.h"
#include "comm/com_port_line.h"
#include "comm/network_line.h"
#include "comm/network_port.h"
#include "comm/network_port_resolver.h"
#include "support/fake_ticks.h"
#include "support/paced_ticks.h"
#include "support/tcp_peer.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <atomic>
#include <cstring>
#include <functional>
#include <mutex>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <thread>

namespace dz {
namespace {

// NOLINTBEGIN(cppcoreguidelines-pro-type-reinterpret-cast): the socket API's own casts
sockaddr_in Loopback(int port) {
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = htons(static_cast<std::uint16_t>(port));
  return address;
}

// A listener on 127.0.0.1 with a backlog of `backlog`; its port.
UniqueFd Listen(int backlog, int& port) {
  UniqueFd listener{::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0)};
  sockaddr_in address = Loopback(0);
  socklen_t size = sizeof address;
  if (bind(listener.Get(), reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      listen(listener.Get(), backlog) != 0 ||
      getsockname(listener.Get(), reinterpret_cast<sockaddr*>(&address), &size) != 0) {
    return {};
  }
  port = ntohs(address.sin_port);
  return listener;
}

SocketAddress AddressOf(int port) {
  SocketAddress address;
  const sockaddr_in loopback = Loopback(port);
  address.family = AF_INET;
  address.size = sizeof loopback;
  std::memcpy(address.address.data(), &loopback, sizeof loopback);
  return address;
}
// NOLINTEND(cppcoreguidelines-pro-type-reinterpret-cast)

// Accepts one connection and runs `behaviour` on it, on a thread of its own; `stop` tells
// a behaviour that runs on and on when the test is over.
class Server {
public:
  using Behaviour = std::function<void(int client, const std::atomic<bool>& stop)>;

  explicit Server(Behaviour behaviour) : m_listener(Listen(1, m_port)) {
    m_thread = std::thread([this, behaviour = std::move(behaviour)] {
      pollfd ready{m_listener.Get(), POLLIN, 0};
      while (!m_stop && poll(&ready, 1, 20) <= 0) {
      }
      if (m_stop) {
        return;
      }
      const UniqueFd client{accept4(m_listener.Get(), nullptr, nullptr, SOCK_CLOEXEC)};
      behaviour(client.Get(), m_stop);
    });
  }
  ~Server() {
    m_stop = true;
    m_thread.join();
  }
  Server(const Server&) = delete;
  Server& operator=(const Server&) = delete;

  std::string Url(const char* scheme) const {
    return std::string(scheme) + "://127.0.0.1:" + std::to_string(m_port);
  }

private:
  int m_port = 0;
  UniqueFd m_listener;
  std::atomic<bool> m_stop{false};
  std::thread m_thread;
};

NetworkPort PortOf(const std::string& url) {
  std::string error;
  const auto port = ParseNetworkPort(url, error);
  EXPECT_TRUE(port.has_value()) << error;
  return port.value_or(NetworkPort{});
}

// The display's line: 1200 baud, 8 data bits, even parity, 1 stop bit.
struct DisplayLine {
  TComPort port;
  DisplayLine() {
    port.SetBaudRate(TBaudRate::br1200);
    port.Parity().SetBits(TParityBits::prEven);
  }
};

std::string OpenFailure(const std::string& url, TickSource& ticks) {
  TComPort port{ticks};
  port.SetBaudRate(TBaudRate::br1200);
  port.Parity().SetBits(TParityBits::prEven);
  port.SetDevicePath(url);
  try {
    port.Open();
  } catch (const EComPort& error) {
    EXPECT_FALSE(port.IsOpen());
    return error.what();
  }
  ADD_FAILURE() << "opened " << url;
  return {};
}

// Sends `chunk` again and again until the client goes or the test ends.
Server::Behaviour Streaming(std::string chunk) {
  return [chunk = std::move(chunk)](int client, const std::atomic<bool>& stop) {
    while (!stop) {
      pollfd ready{client, POLLOUT, 0};
      if (poll(&ready, 1, 20) == 1 &&
          ::send(client, chunk.data(), chunk.size(), MSG_NOSIGNAL | MSG_DONTWAIT) < 0 &&
          errno != EAGAIN) {
        return;
      }
    }
  };
}

std::string Repeated(std::string_view piece, std::size_t times) {
  std::string text;
  for (std::size_t i = 0; i < times; ++i) {
    text += piece;
  }
  return text;
}

// A server that never stops negotiating ends the open within its deadline, and what the
// line holds meanwhile stays bounded: a storm that asks for answers is a broken server,
// one that asks for none only costs the time of the open.
TEST(NetworkLineStormTest, ANegotiationStormEndsWithinTheDeadlineInBoundedMemory) {
  std::string unknownOptions;
  for (int option = 100; option < 200; ++option) {
    unknownOptions +=
        {'\xff', '\xfb', static_cast<char>(option), '\xff', '\xfd', static_cast<char>(option)};
  }
  const struct {
    const char* name;
    std::string chunk;
    bool broken; // the open fails, naming the server
  } storms[] = {
      {"WILL and DO of options the client refuses", unknownOptions, true},
      {"binary transmission switched on and off", Repeated("\xff\xfb\x00\xff\xfc\x00", 500), true},
      {"NOPs and the COM port option agreed again", Repeated("\xff\xf1\xff\xfd\x2c", 800), false},
  };
  for (const auto& storm : storms) {
    SCOPED_TRACE(storm.name);
    const Server server{Streaming(storm.chunk)};
    test::PacedTicks ticks;
    const std::uint32_t start = ticks.Peek();
    NetworkLine line{PortOf(server.Url("rfc2217")), ticks};
    DisplayLine display;
    std::string message;
    try {
      line.ApplySettings(display.port);
    } catch (const EComPort& error) {
      message = error.what();
    }
    EXPECT_LE(ticks.Peek() - start, NetworkLine::kConnectMs + 1);
    EXPECT_LE(line.BufferedBytes(), std::size_t{8} * 1024);
    if (storm.broken) {
      EXPECT_NE(message.find("(" + server.Url("rfc2217") +
                             ": the server keeps negotiating telnet option "),
                std::string::npos)
          << message;
    }
    // Whatever the line does afterwards, each wake-up is bounded too.
    for (int i = 0; i < 50; ++i) {
      std::ignore = line.InputWaiting();
      std::ignore = line.Gone();
    }
    EXPECT_LE(line.BufferedBytes(), std::size_t{8} * 1024);
  }
}

// Answers every COM port request with the values of `answer` (by request command), and
// keeps the data bytes it receives outside telnet commands.
class SettingsServer {
public:
  using Answer = std::function<std::string(unsigned char command, const std::string& asked)>;

  explicit SettingsServer(Answer answer)
      : m_server([this, answer = std::move(answer)](int client, const std::atomic<bool>& stop) {
          Serve(client, stop, answer);
        }) {}

  std::string Url() const { return m_server.Url("rfc2217"); }
  std::string Data() const {
    const std::lock_guard lock{m_mutex};
    return m_data;
  }

private:
  void Serve(int client, const std::atomic<bool>& stop, const Answer& answer) {
    ::send(client, "\xff\xfd\x2c", 3, MSG_NOSIGNAL); // DO COM-PORT-OPTION
    std::string pending;
    while (!stop) {
      pollfd ready{client, POLLIN, 0};
      if (poll(&ready, 1, 20) != 1) {
        continue;
      }
      char chunk[512];
      const ssize_t got = ::recv(client, chunk, sizeof chunk, 0);
      if (got <= 0) {
        return;
      }
      pending.append(chunk, static_cast<std::size_t>(got));
      Take(client, pending, answer);
    }
  }

  // Takes complete commands and data off the front of `pending`.
  void Take(int client, std::string& pending, const Answer& answer) {
    while (!pending.empty()) {
      if (pending[0] != '\xff') {
        const std::lock_guard lock{m_mutex};
        m_data += pending[0];
        pending.erase(0, 1);
      } else if (pending.size() >= 2 && pending[1] == '\xfa') {
        const std::size_t end = pending.find("\xff\xf0");
        if (end == std::string::npos) {
          return;
        }
        const auto command = static_cast<unsigned char>(pending[3]);
        const std::string reply = "\xff\xfa\x2c" +
                                  std::string(1, static_cast<char>(command + 100)) +
                                  answer(command, pending.substr(4, end - 4)) + "\xff\xf0";
        ::send(client, reply.data(), reply.size(), MSG_NOSIGNAL);
        pending.erase(0, end + 2);
      } else if (pending.size() >= 3) {
        pending.erase(0, 3);
      } else {
        return;
      }
    }
  }

  mutable std::mutex m_mutex;
  std::string m_data;
  Server m_server;
};

std::string Byte(int value) {
  return std::string(1, static_cast<char>(value));
}

// The server's answers to the rate and framing are checked: a server that sets its line
// otherwise ends the open, naming what it set, before anything reaches the display.
TEST(NetworkLineSettingsTest, AServerThatSetsOtherValuesIsRefusedBeforeAnyFrame) {
  const SettingsServer agreeing{[](unsigned char, const std::string& asked) { return asked; }};
  {
    test::PacedTicks ticks;
    TComPort port{ticks};
    port.SetDevicePath(agreeing.Url());
    ASSERT_NO_THROW(port.Open());
    EXPECT_EQ(port.Write("\x02\x01\x83\x03", true), 4);
  }
  const SettingsServer other{[](unsigned char command, const std::string& asked) {
    switch (command) {
    case 1:
      return std::string("\x00\x00\x25\x80", 4); // 9600 baud
    case 2:
      return Byte(7);
    case 3:
      return Byte(1); // no parity
    case 4:
      return Byte(2);
    default:
      return asked;
    }
  }};
  test::PacedTicks ticks;
  EXPECT_EQ(OpenFailure(other.Url(), ticks),
            "Unable to set com state: 22 (" + other.Url() +
                ": the server set its line to 9600 baud, 7 data bits, no parity, 2 stop bits, not "
                "to the 1200 baud, 8 data bits, even parity, 1 stop bit asked for)");
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_EQ(other.Data(), "");
  EXPECT_EQ(agreeing.Data().substr(0, 4), "\x02\x01\x83\x03");
}

class NeverAnswering : public NameResolver {
  class Pending : public NameLookup {
  public:
    void WaitReady(std::uint32_t ms) override {
      std::this_thread::sleep_for(std::chrono::milliseconds(ms));
    }
    std::optional<ResolvedName> Answer() override { return std::nullopt; }
  };

public:
  std::unique_ptr<NameLookup> Lookup(const std::string& /*host*/,
                                     const std::string& /*service*/) override {
    return std::make_unique<Pending>();
  }
};

class Answering : public NameResolver {
  class Done : public NameLookup {
  public:
    explicit Done(ResolvedName name) : m_name(std::move(name)) {}
    void WaitReady(std::uint32_t /*ms*/) override {}
    std::optional<ResolvedName> Answer() override { return m_name; }

  private:
    ResolvedName m_name;
  };

public:
  explicit Answering(ResolvedName name) : m_name(std::move(name)) {}
  std::unique_ptr<NameLookup> Lookup(const std::string& /*host*/,
                                     const std::string& /*service*/) override {
    return std::make_unique<Done>(m_name);
  }

private:
  ResolvedName m_name;
};

std::string ConnectFailure(const std::string& url, TickSource& ticks, NameResolver& resolver) {
  try {
    const NetworkLine line{PortOf(url), ticks, resolver};
  } catch (const EComPort& error) {
    return error.what();
  }
  ADD_FAILURE() << "connected to " << url;
  return {};
}

// The name lookup falls under the open's deadline: a name server that never answers is
// given up when it has passed, and a long name is shortened in the message.
TEST(NetworkLineDeadlineTest, ALookupThatNeverAnswersIsGivenUpAtTheDeadline) {
  test::FakeTicks ticks;
  NeverAnswering resolver;
  const std::string url = "socket://display-7.plant.example:4001";
  const std::uint32_t start = ticks.Peek();
  EXPECT_EQ(ConnectFailure(url, ticks, resolver),
            "Unable to open com port: 110 (" + url +
                ": the name display-7.plant.example was not looked up within 5 seconds; check "
                "the name and the name server)");
  EXPECT_GE(ticks.Peek() - start, NetworkLine::kConnectMs);
  EXPECT_LE(ticks.Peek() - start, NetworkLine::kConnectMs + 2);

  Answering unknown{ResolvedName{.error = EAI_NONAME, .systemError = 0, .addresses = {}}};
  const std::string longest(253, 'h');
  const std::string message = ConnectFailure("rfc2217://" + longest + ":4001", ticks, unknown);
  EXPECT_NE(message.find(": the host hhhh"), std::string::npos) << message;
  EXPECT_LT(message.size(), 300U) << message;
  const std::string typedByMistake = OpenFailure("socket://" + std::string(70000, 'h'), ticks);
  EXPECT_LT(typedByMistake.size(), 300U) << typedByMistake;
}

// An address that swallows the connection attempt uses up only its share of the deadline:
// the next address still gets its turn.
TEST(NetworkLineDeadlineTest, TheSecondAddressIsTriedWhenTheFirstSwallowsTheConnection) {
  int swallowingPort = 0;
  const UniqueFd swallowing = Listen(0, swallowingPort);
  ASSERT_TRUE(swallowing.Valid());
  std::vector<UniqueFd> queued; // fills the backlog: further attempts go unanswered
  for (int i = 0; i < 2; ++i) {
    queued.emplace_back(::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
    const SocketAddress address = AddressOf(swallowingPort);
    // NOLINTNEXTLINE(cppcoreguidelines-pro-type-reinterpret-cast): the socket API's own cast
    connect(queued.back().Get(), reinterpret_cast<const sockaddr*>(address.address.data()),
            static_cast<socklen_t>(address.size));
  }
  const test::TcpPeer good{""};
  Answering resolver{
      ResolvedName{.error = 0,
                   .systemError = 0,
                   .addresses = {AddressOf(swallowingPort), AddressOf(good.Port())}}};
  test::PacedTicks ticks;
  const std::uint32_t start = ticks.Peek();
  NetworkLine line{PortOf("socket://display.example:4001"), ticks, resolver};
  EXPECT_GE(ticks.Peek() - start, NetworkLine::kConnectMs / 2); // the first one's share
  EXPECT_LE(ticks.Peek() - start, NetworkLine::kConnectMs + 2);
  ASSERT_EQ(line.WriteSome("hello", 5), 5);
  for (int i = 0; i < 200 && good.Received() != "hello"; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  EXPECT_EQ(good.Received(), "hello");
}

// How a server goes away is told as it happened: closing or resetting at once hints at a
// server busy with another client, a reset later says reset.
TEST(NetworkLineMessageTest, ClosesAndResetsSayWhatHappened) {
  const auto reset = [](int client) {
    const linger abort{.l_onoff = 1, .l_linger = 0};
    setsockopt(client, SOL_SOCKET, SO_LINGER, &abort, sizeof abort);
  };
  const struct {
    const char* scheme;
    bool resets;
    const char* reason;
  } atOnce[] = {
      {"rfc2217", false, "11 (%s: the server closed the connection at once; it may be busy"},
      {"rfc2217", true, "11 (%s: the server reset the connection at once; it may be busy"},
  };
  for (const auto& item : atOnce) {
    SCOPED_TRACE(item.reason);
    const Server server{[&](int client, const std::atomic<bool>& stop) {
      if (item.resets) {
        reset(client);
        return;
      }
      shutdown(client, SHUT_WR);
      char sink[256];
      while (!stop && ::recv(client, sink, sizeof sink, 0) > 0) {
      }
    }};
    test::PacedTicks ticks;
    const std::string message = OpenFailure(server.Url(item.scheme), ticks);
    std::string expected = std::string("Unable to open com port: ") + item.reason;
    expected.replace(expected.find("11"), 2, std::to_string(EBUSY));
    expected.replace(expected.find("%s"), 2, server.Url(item.scheme));
    EXPECT_EQ(message.rfind(expected, 0), 0U) << message;
  }

  std::atomic<bool> resetNow{false};
  const Server later{[&](int client, const std::atomic<bool>& stop) {
    while (!resetNow && !stop) {
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    reset(client);
  }};
  test::PacedTicks ticks;
  TComPort port{ticks};
  port.SetDevicePath(later.Url("socket"));
  ASSERT_NO_THROW(port.Open());
  resetNow = true;
  std::string message;
  for (int i = 0; i < 400 && message.empty(); ++i) {
    try {
      std::ignore = port.BytesAvailable();
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    } catch (const EComPort& error) {
      message = error.what();
    }
  }
  EXPECT_EQ(message, "Unable to read com status: 5 (" + later.Url("socket") +
                         ": the server reset the connection)");
}

// Answers with an ACK once `count` bytes have come, then takes whatever else comes.
Server::Behaviour AnsweringAfter(std::size_t count) {
  return [count](int client, const std::atomic<bool>& stop) {
    std::size_t got = 0;
    bool answered = false;
    while (!stop) {
      pollfd ready{client, POLLIN, 0};
      char chunk[512];
      if (poll(&ready, 1, 20) != 1) {
        continue;
      }
      const ssize_t size = ::recv(client, chunk, sizeof chunk, 0);
      if (size <= 0) {
        return;
      }
      got += static_cast<std::size_t>(size);
      if (!answered && got >= count) {
        answered = ::send(client, "\x06", 1, MSG_NOSIGNAL) == 1;
      }
    }
  };
}

// A write is paced by the display's line at the port's rate, not by the socket: a frame
// goes at once, a long write takes its line time beyond what a server buffers, and the
// display's answer shows that what went before has left the line.
TEST(NetworkLinePacingTest, WritesFollowTheLineTimeAndAnAnswerClearsTheLine) {
  const Server server{AnsweringAfter(200)};
  test::FakeTicks ticks;
  TComPort port{ticks};
  port.SetBaudRate(TBaudRate::br1200);
  port.Parity().SetBits(TParityBits::prEven);
  port.SetDevicePath(server.Url("socket"));
  ASSERT_NO_THROW(port.Open());

  std::uint32_t start = ticks.Peek();
  ASSERT_EQ(port.Write(std::string(200, 'f'), true), 200);
  EXPECT_LE(ticks.Peek() - start, 1U) << "a frame waits for nothing";
  for (int i = 0; i < 400 && port.BytesAvailable() == 0; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  ASSERT_EQ(port.BytesAvailable(), 1);
  start = ticks.Peek();
  ASSERT_EQ(port.Write(std::string(200, 'g'), true), 200);
  EXPECT_LE(ticks.Peek() - start, 1U) << "the answer cleared the line";

  start = ticks.Peek();
  ASSERT_EQ(port.Write(std::string(2000, 'h'), true), 2000);
  const std::uint64_t elapsed = ticks.Peek() - start;
  EXPECT_GE(elapsed, LineTimeMs(port, 2200 - 256) - 20); // whole bytes and milliseconds
  EXPECT_LE(elapsed, LineTimeMs(port, 2200) + 10);
}

} // namespace
} // namespace dz
