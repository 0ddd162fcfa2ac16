// Ports on serial device servers: their names, and the display protocol through Debian's
// ser2net on 127.0.0.1 to the display simulator on a pseudo-terminal, over RFC 2217 and
// over raw TCP. The simulator takes only what arrives at 1200 baud while ser2net opens its
// RFC 2217 line at 9600, so a display that answers there proves the client set the line.
// Faults come from ser2net going away, from ports nothing listens on, and from a scripted
// server for the telnet negotiation.

#include "vek7x_fixture.h"

#include "comm/display_job.h"
#include "comm/network_line.h"
#include "comm/network_port.h"
#include "comm/protocol_trace.h"
#include "comm/rfc2217_codec.h"
#include "comm/trace_file.h"
#include "sim/display_simulator.h"
#include "support/file_bytes.h"
#include "support/scripted_ui.h"
#include "support/ser2net_server.h"
#include "support/tcp_peer.h"
#include "support/test_paths.h"
#include "texts/product_catalog.h"
#include "texts/td_texts.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <thread>

namespace dz {
namespace {

struct NameCase {
  const char* name;
  bool valid;
  const char* host;
  const char* service;
};

TEST(NetworkPortNameTest, SchemesHostsAndPortsAreParsed) {
  const NameCase cases[] = {
      {"rfc2217://127.0.0.1:4001", true, "127.0.0.1", "4001"},
      {"SOCKET://display-7.plant.example:23/", true, "display-7.plant.example", "23"},
      {"socket://[::1]:4001", true, "::1", "4001"},
      {"rfc2217://[fe80::1%eth0]:4001", false, "", ""},
      {"rfc2217://[::1:4001", false, "", ""},
      {"rfc2217://::1:4001", false, "", ""},
      {"socket://host", false, "", ""},
      {"socket://host:", false, "", ""},
      {"socket://host:0", false, "", ""},
      {"socket://host:65536", false, "", ""},
      {"socket://host:4001?logging=debug", false, "", ""},
      {"socket://:4001", false, "", ""},
      {"telnet://host:23", false, "", ""},
  };
  for (const NameCase& item : cases) {
    SCOPED_TRACE(item.name);
    std::string error;
    const auto port = ParseNetworkPort(item.name, error);
    ASSERT_EQ(port.has_value(), item.valid) << error;
    if (port) {
      EXPECT_EQ(port->host, item.host);
      EXPECT_EQ(port->service, item.service);
      EXPECT_EQ(port->url, item.name);
    } else {
      EXPECT_FALSE(error.empty());
    }
  }
  std::string error;
  EXPECT_TRUE(ParseNetworkPort("socket://" + std::string(253, 'h') + ":1", error));
  EXPECT_FALSE(ParseNetworkPort("socket://" + std::string(254, 'h') + ":1", error));
  EXPECT_TRUE(IsNetworkPortName("Rfc2217://x"));
  EXPECT_FALSE(IsNetworkPortName("/dev/ttyUSB0"));
}

// Data bytes equal to the telnet command byte go out doubled and come in single; the
// commands in between never reach the data.
TEST(Rfc2217CodecTest, TheCommandByteTravelsAsDataBothWays) {
  std::string toServer;
  std::string received;
  Rfc2217Codec codec{toServer, received};
  codec.SendData("\x02\xff\x03", 3);
  EXPECT_EQ(toServer, std::string("\x02\xff\xff\x03", 4));
  const std::string fromServer("a\xff\xff"
                               "b\xff\xfa\x2c\x6b\x00\xff\xf0"
                               "c",
                               12);
  codec.Receive(fromServer.data(), fromServer.size());
  EXPECT_EQ(received, std::string("a\xff"
                                  "bc",
                                  4));
  EXPECT_EQ(codec.Fault(), "");
}

// Opening a port that cannot be reached fails with the address and the reason, on the
// port's own clock: the five seconds of a silent address cost no real time.
class NetworkOpenFault : public ::testing::Test {
protected:
  std::string OpenFailure(const std::string& url) { return OpenFailure(url, ticks); }
  static std::string OpenFailure(const std::string& url, TickSource& clock) {
    TComPort port{clock};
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

  test::FakeTicks ticks;
};

TEST_F(NetworkOpenFault, RefusedUnknownAndSilentAddressesSayWhat) {
  const std::string refused = "rfc2217://127.0.0.1:" + std::to_string(test::FreeLoopbackPort());
  EXPECT_EQ(OpenFailure(refused),
            "Unable to open com port: 111 (" + refused +
                ": connection refused; is the serial device server running, and is this its "
                "port?)");

  // A label longer than DNS allows: the resolver gives up without asking any server. It
  // answers on a thread of its own, in real time; the long name is shortened.
  const std::string host = std::string(64, 'x') + ".invalid";
  const std::string unknown = "socket://" + host + ":4001";
  test::PacedTicks paced;
  const std::string message = OpenFailure(unknown, paced);
  EXPECT_NE(message.find("(" + ShortenedForMessage(unknown) + ": the host " +
                         ShortenedForMessage(host) + " is not known ("),
            std::string::npos)
      << message;

  // A listener whose queue is full lets further connection requests go unanswered.
  const UniqueFd listener{::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0)};
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t size = sizeof address;
  // NOLINTBEGIN(cppcoreguidelines-pro-type-reinterpret-cast): the socket API's own casts
  ASSERT_EQ(bind(listener.Get(), reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  ASSERT_EQ(listen(listener.Get(), 0), 0);
  ASSERT_EQ(getsockname(listener.Get(), reinterpret_cast<sockaddr*>(&address), &size), 0);
  // NOLINTEND(cppcoreguidelines-pro-type-reinterpret-cast)
  const std::string silent = "socket://127.0.0.1:" + std::to_string(ntohs(address.sin_port));
  std::vector<std::unique_ptr<TComPort>> queued;
  for (int i = 0; i < 2; ++i) { // fills the queue; a connection may still come through
    queued.push_back(std::make_unique<TComPort>(ticks));
    queued.back()->SetDevicePath(silent);
    try {
      queued.back()->Open();
    } catch (const EComPort&) {
    }
  }
  const std::uint32_t start = ticks.Peek();
  EXPECT_EQ(OpenFailure(silent), "Unable to open com port: 110 (" + silent +
                                     ": no answer within 5 seconds; check the address and the "
                                     "network)");
  EXPECT_GE(ticks.Peek() - start, NetworkLine::kConnectMs);
}

// The server's negotiation is answered: options the client does not know are refused and
// the connection goes on; a server that refuses the COM port option, or garbles its
// negotiation, ends the open with the address and why.
TEST_F(NetworkOpenFault, TelnetNegotiationIsAnsweredOrRefusedWithTheAddress) {
  test::PacedTicks paced; // the scripted server answers in real time
  {
    // DO 0x99, WILL 0x98, DO COM-PORT-OPTION
    const test::TcpPeer peer{"\xff\xfd\x99\xff\xfb\x98\xff\xfd\x2c"};
    TComPort port{paced};
    port.SetDevicePath("rfc2217://127.0.0.1:" + std::to_string(peer.Port()));
    ASSERT_NO_THROW(port.Open()); // the server never answers the line settings: taken as set
    std::string received;
    for (int i = 0; i < 200 && received.find("\xff\xfe\x98") == std::string::npos; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
      received = peer.Received();
    }
    EXPECT_NE(received.find("\xff\xfc\x99"), std::string::npos); // WONT 0x99
    EXPECT_NE(received.find("\xff\xfe\x98"), std::string::npos); // DONT 0x98
    EXPECT_NE(received.find("\xff\xfa\x2c\x01\x00\x00\x04\xb0\xff\xf0"), std::string::npos)
        << "1200 baud asked for";
  }
  const struct {
    const char* script;
    const char* reason;
  } faults[] = {
      {"\xff\xfe\x2c", "the server does not take up RFC 2217 (the COM port option); for a plain "
                       "TCP port of the server use socket://)"},
      {"\xff\xfd\x2c\xff\xfa\x2c\x65\xff\x01",
       "the server's telnet negotiation cannot be understood (unexpected byte after IAC inside "
       "SB: 1)"},
  };
  for (const auto& fault : faults) {
    SCOPED_TRACE(fault.reason);
    const test::TcpPeer peer{fault.script};
    const std::string url = "rfc2217://127.0.0.1:" + std::to_string(peer.Port());
    const std::string message = OpenFailure(url, paced);
    EXPECT_EQ(message.rfind("Unable to set com state: 71 (" + url + ": " + fault.reason, 0), 0U)
        << message;
  }
}

sim::DisplayModel Model(std::uint8_t productIndex) {
  return *sim::ModelOfProduct(productIndex);
}

void FillTexts(TTdTexts& texts, std::uint8_t productIndex) {
  texts.Clear();
  texts.SetProduct(productIndex, ProductRecord(productIndex).LineWidth);
  for (int t = 0; t <= ProductRecord(productIndex).MaxTextNumber; ++t) {
    texts.AddText("Net " + std::to_string(t) + " ^1^2:^3^4\r#A#F \x86\x94 " +
                  std::to_string(t * 7));
    texts.SetAlarm(t, t % 3 == 0);
  }
}

// Both kinds of URL against one ser2net serving the simulator.
class OverSer2net : public ::testing::TestWithParam<bool> {
protected:
  void SetUp() override {
    if (!test::Ser2netServer::Installed()) {
      GTEST_SKIP() << "ser2net is not installed (scripts/setup.sh --tests installs it)";
    }
    ASSERT_TRUE(catalog.Opened());
    display = std::make_unique<sim::DisplaySimulator>(
        sim::SimOptions{.model = Model(kProduct), .lineRate = 1200U});
    display->Start();
    server = std::make_unique<test::Ser2netServer>(display->DevicePath());
    ASSERT_TRUE(server->Running()) << server->Log();
  }

  std::string Url() const { return GetParam() ? server->Rfc2217Url() : server->RawUrl(); }

  // A protocol on the network port, its clock paced by the port's input.
  std::unique_ptr<test::RecordingVek7x> Link(TTdTexts& collection) {
    // ser2net lets the device go a moment after a client leaves; a client back at once
    // finds the port busy and is reset, as one would be on a real server.
    if (m_links++ > 0) {
      std::this_thread::sleep_for(std::chrono::milliseconds(300));
    }
    auto link = std::make_unique<test::RecordingVek7x>(ComPortNumbered(0), collection, ui,
                                                       catalog.Strings(), ticks);
    link->SerialPort().SetDevicePath(Url());
    ticks.Watch(test::WaitingAt(link->SerialPort()));
    return link;
  }

  static constexpr std::uint8_t kProduct = 9; // VEK-72: 190 texts, alarm flags, a clock

  test::KeyCatalog catalog;
  test::PacedTicks ticks;
  test::ScriptedUi ui;
  TTdTexts texts{ui, catalog.Strings()};
  std::unique_ptr<sim::DisplaySimulator> display;
  std::unique_ptr<test::Ser2netServer> server;

private:
  int m_links = 0;
};

TEST_P(OverSer2net, TheDisplayIsNamedItsTextsRoundTripAndItsClockIsSet) {
  TTdTexts probe{ui, catalog.Strings()};
  auto identify = Link(probe);
  ASSERT_EQ(identify->RunOnLink([&] {
    return identify->IdentifyDisplay() ? TransferOutcome::Done : TransferOutcome::Failed;
  }),
            TransferOutcome::Done)
      << ::testing::PrintToString(identify->lines);
  EXPECT_EQ(probe.ProductIndex, kProduct);
  identify.reset();

  FillTexts(texts, kProduct);
  auto writer = Link(texts);
  ASSERT_EQ(writer->RunOnLink([&] { return writer->DownloadTexts(); }), TransferOutcome::Done)
      << ::testing::PrintToString(writer->Errors());
  writer.reset();

  TTdTexts readBack{ui, catalog.Strings()};
  readBack.SetProduct(readBack.ProductIndex, texts.LineWidth);
  auto reader = Link(readBack);
  ASSERT_EQ(reader->RunOnLink([&] { return reader->UploadTexts(); }), TransferOutcome::Done)
      << ::testing::PrintToString(reader->Errors());
  for (int t = 0; t <= ProductRecord(kProduct).MaxTextNumber; ++t) {
    ASSERT_EQ(readBack.GetEditLine(t, 0), texts.GetEditLine(t, 0)) << "text " << t;
    ASSERT_EQ(readBack.GetEditLine(t, 1), texts.GetEditLine(t, 1)) << "text " << t;
  }
  reader.reset();

  auto clock = Link(texts);
  const ClockTime set{
      .year = 2031, .month = 12, .day = 24, .hour = 18, .minute = 59, .dayOfWeek = 3};
  ClockTime read;
  bool setFailed = true;
  bool readFailed = true;
  clock->RunOnLink([&] {
    clock->SetClock(set, setFailed);
    clock->ReadClock(read, readFailed);
    return TransferOutcome::Done;
  });
  EXPECT_FALSE(setFailed);
  ASSERT_FALSE(readFailed);
  EXPECT_EQ(read.year % 100, 31);
  EXPECT_EQ(read.day, set.day);
  EXPECT_EQ(read.hour, set.hour);
}

// The server going away in the middle of a read is an unplugged adapter: the read ends
// with a report naming the address, and the port is closed.
TEST_P(OverSer2net, ADroppedConnectionEndsAReadWithTheAddress) {
  TTdTexts target{ui, catalog.Strings()};
  auto reader = Link(target);
  reader->onProgress = [&](int index) {
    if (index == 10) {
      server->Kill();
    }
  };
  EXPECT_EQ(reader->RunOnLink([&] { return reader->UploadTexts(); }), TransferOutcome::Failed);
  const auto errors = reader->Errors();
  ASSERT_FALSE(errors.empty());
  EXPECT_NE(errors.front().find("(" + Url() + ": "), std::string::npos)
      << ::testing::PrintToString(errors);
  EXPECT_FALSE(reader->SerialPort().IsOpen());
}

INSTANTIATE_TEST_SUITE_P(UrlKinds, OverSer2net, ::testing::Values(true, false),
                         [](const auto& kind) { return kind.param ? "Rfc2217" : "Raw"; });

// The trace of a network port shows the telnet negotiation besides the frames.
TEST_P(OverSer2net, TheTraceShowsTheTelnetNegotiation) {
  if (!GetParam()) {
    GTEST_SKIP() << "a raw port has no negotiation";
  }
  const test::TempDir dir;
  const std::string file = (dir.Path() / "net.trace").string();
  {
    TraceFile out{file};
    ProtocolTrace trace{out, ticks};
    struct Quiet final : JobEvents {
      void Info(std::string_view) override {}
      void Error(std::string_view, int) override {}
      void Progress(int, int) override {}
      bool StopRequested() override { return false; }
    } events;
    TTdTexts found{ui, catalog.Strings()};
    JobPlace place{DisplayPort{Url(), Url()}, ui, catalog.Strings(), ticks, events};
    place.trace = &trace;
    ASSERT_EQ(RunDisplayJob(place, JobKind::Detect, found).outcome, TransferOutcome::Done);
  }
  const std::string written = test::ReadBytes(file);
  for (const char* part : {"telnet -> offered at the connect", "telnet <- DO COM-PORT-OPTION",
                           "COM-PORT-OPTION answer", "reply frame: STX, length 33"}) {
    EXPECT_NE(written.find(part), std::string::npos) << part << "\n" << written;
  }
}

} // namespace
} // namespace dz
