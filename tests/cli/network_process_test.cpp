// The built dizazuz-cli on ports of serial device servers: Debian's ser2net on 127.0.0.1
// in front of the built dizazuz-sim, which takes only what arrives at 1200 baud while
// ser2net opens its RFC 2217 line at 9600; and the faults, each a message naming the
// address and exit status 1.

#include "comm/network_port.h"
#include "comm/network_port_list.h"
#include "common/format.h"
#include "language/national_strings.h"
#include "platform/settings_store.h"
#include "support/child_process.h"
#include "support/scripted_ui.h"
#include "support/ser2net_server.h"
#include "support/tcp_peer.h"
#include "support/test_paths.h"
#include "texts/td_texts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace dz {
namespace {

namespace fs = std::filesystem;
using test::Child;

constexpr std::uint8_t kVek70 = 5;
// A whole write or read of a display through the server, with time to spare.
constexpr std::chrono::seconds kTransfer{120};

class NetworkProcesses : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_EQ(setenv("DIZAZUZ_SETTINGS", (dir.Path() / "settings.reg").c_str(), 1), 0);
  }
  void TearDown() override { unsetenv("DIZAZUZ_SETTINGS"); }

  // A simulated display behind ser2net.
  void StartServer(const std::string& model) {
    if (!test::Ser2netServer::Installed()) {
      GTEST_SKIP() << "ser2net is not installed (scripts/setup.sh --tests installs it)";
    }
    m_display.emplace(std::vector<std::string>{(test::BinDir() / "dizazuz-sim").string(), "--model",
                                               model, "--line-rate", "1200"});
    ASSERT_TRUE(m_display->WaitForOutput("\n", std::chrono::seconds(10))) << m_display->Err();
    const std::string& out = m_display->Out();
    server.emplace(std::string(out.begin(), std::find(out.begin(), out.end(), '\n')));
    ASSERT_TRUE(server->Running()) << server->Log();
  }

  static std::unique_ptr<Child> Cli(const std::vector<std::string>& commandLine) {
    std::vector<std::string> args{(test::BinDir() / "dizazuz-cli").string(), "--language",
                                  "English"};
    args.insert(args.end(), commandLine.begin(), commandLine.end());
    return std::make_unique<Child>(std::move(args));
  }

  test::TempDir dir;
  std::optional<test::Ser2netServer> server;

private:
  std::optional<Child> m_display;
};

TEST_F(NetworkProcesses, DetectAndClockWorkOverBothKindsOfUrl) {
  StartServer("VEK-74P /K");
  for (const std::string& url : {server->Rfc2217Url(), server->RawUrl()}) {
    SCOPED_TRACE(url);
    // ser2net lets the device go a moment after a client leaves; one back at once finds
    // the port busy.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    auto detect = Cli({"detect", "--port", url});
    EXPECT_EQ(detect->Wait(), 0) << detect->Err();
    EXPECT_TRUE(("\n" + detect->Out()).ends_with("\nVEK-74P /K\n")) << detect->Out();
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    auto set = Cli({"clock", "--port", url, "--set"});
    EXPECT_EQ(set->Wait(), 0) << set->Err();
  }
}

// Texts written through a device server read back equal; a text the file has and the
// display lacks is a difference (exit 3).
TEST_F(NetworkProcesses, WriteThenVerifyThroughTheServer) {
  StartServer("VEK-70");
  NationalStringList catalog;
  ASSERT_EQ(catalog.Open("English", test::BinDir() / "DIZAZUZ.MSG"), CatalogStatus::Ok);
  test::ScriptedUi ui;
  TTdTexts texts{ui, catalog};
  texts.SetProduct(kVek70);
  texts.AddText("Pump 7\ron");
  const fs::path file = dir.Path() / "texts.txt";
  ASSERT_TRUE(texts.SaveToFile(file));

  const std::string url = server->Rfc2217Url();
  auto write = Cli({"write", file.string(), "--port", url});
  EXPECT_EQ(write->Wait(kTransfer), 0) << write->Err();
  auto same = Cli({"verify", file.string(), "--port", url});
  EXPECT_EQ(same->Wait(kTransfer), 0) << same->Out() << same->Err();

  texts.AddText("Pump 8\roff");
  ASSERT_TRUE(texts.SaveToFile(file));
  auto differs = Cli({"verify", file.string(), "--port", url});
  EXPECT_EQ(differs->Wait(kTransfer), 3) << differs->Err();
  EXPECT_NE(differs->Out().find("Pump 8"), std::string::npos) << differs->Out();
}

TEST_F(NetworkProcesses, KeptNetworkPortsAreListedAndTakenByName) {
  StartServer("VEK-72");
  {
    TnRegistry store;
    const std::vector<NetworkPortEntry> kept{{"Hall 3", server->Rfc2217Url()},
                                             {"Spare", "socket://[::1]:4001"}};
    WriteNetworkPorts(store, kept);
  }
  auto ports = Cli({"ports"});
  EXPECT_EQ(ports->Wait(), 0) << ports->Err();
  EXPECT_NE(ports->Out().find("Hall 3\t" + server->Rfc2217Url() + "\nSpare\tsocket://[::1]:4001\n"),
            std::string::npos)
      << ports->Out();
  auto detect = Cli({"detect", "--port", "Hall 3"});
  EXPECT_EQ(detect->Wait(), 0) << detect->Err();
  EXPECT_TRUE(("\n" + detect->Out()).ends_with("\nVEK-72\n")) << detect->Out();
}

// A kept network port is named by its name, with its URL, and never as COM1; its name and
// its URL in one run are one port twice, refused before either is opened.
TEST_F(NetworkProcesses, AKeptNetworkPortIsNamedByItsNameAndItsUrlIsTheSamePort) {
  StartServer("VEK-72");
  const std::string url = server->Rfc2217Url();
  {
    TnRegistry store;
    const std::vector<NetworkPortEntry> kept{{"Hall 3", url}};
    WriteNetworkPorts(store, kept);
  }
  NationalStringList catalog;
  ASSERT_EQ(catalog.Open("English", test::BinDir() / "DIZAZUZ.MSG"), CatalogStatus::Ok);
  auto detect = Cli({"detect", "--port", "Hall 3"});
  EXPECT_EQ(detect->Wait(), 0) << detect->Err();
  const std::string named = "Hall 3";
  EXPECT_TRUE(detect->Err().starts_with(FormatOrRaw(catalog.Lookup("sInfoOpeningPort"), {named}) +
                                        " (" + url + ")\n"))
      << detect->Err();
  EXPECT_NE(detect->Err().find(FormatOrRaw(catalog.Lookup("sInfoClosingPort"), {named}) + " (" +
                               url + ")\n"),
            std::string::npos)
      << detect->Err();
  EXPECT_EQ(detect->Out(), "VEK-72\n");
  EXPECT_EQ(detect->Out().find("COM"), std::string::npos) << detect->Out();

  auto twice = Cli({"detect", "--port", "Hall 3", "--port", url});
  EXPECT_EQ(twice->Wait(), 2);
  EXPECT_NE(twice->Err().find("Hall 3 and " + url + " are the same port"), std::string::npos)
      << twice->Err();
}

// Every fault names the address; a read that fails leaves no file behind.
TEST_F(NetworkProcesses, FaultsNameTheAddressAndExitOne) {
  const std::string refused = "rfc2217://127.0.0.1:" + std::to_string(test::FreeLoopbackPort());
  const std::string unknown = "socket://" + std::string(64, 'x') + ".invalid:4001";
  const test::TcpPeer garbling{"\xff\xfd\x2c\xff\xfa\x2c\x65\xff\x01"};
  const std::string garbled = "rfc2217://127.0.0.1:" + std::to_string(garbling.Port());
  const struct {
    std::string url;
    const char* reason;
  } faults[] = {
      {refused, "connection refused"},
      {unknown, "is not known"},
      {garbled, "telnet negotiation cannot be understood"},
  };
  for (const auto& fault : faults) {
    SCOPED_TRACE(fault.url);
    const fs::path target = dir.Path() / "never.txt";
    auto read = Cli({"read", target.string(), "--port", fault.url});
    EXPECT_EQ(read->Wait(), 1);
    EXPECT_NE(read->Err().find("(" + ShortenedForMessage(fault.url) + ": "), std::string::npos)
        << read->Err();
    EXPECT_NE(read->Err().find(fault.reason), std::string::npos) << read->Err();
    EXPECT_FALSE(fs::exists(target));
  }
  auto malformed = Cli({"detect", "--port", "rfc2217://[::1:4001"});
  EXPECT_EQ(malformed->Wait(), 2);
  EXPECT_NE(malformed->Err().find("in brackets"), std::string::npos) << malformed->Err();
}

// ser2net going away in the middle of a read is an adapter pulled out.
TEST_F(NetworkProcesses, AConnectionDroppedMidReadEndsItWithTheAddress) {
  StartServer("VEK-72");
  const fs::path target = dir.Path() / "never.txt";
  const std::string url = server->RawUrl();
  auto read = Cli({"read", target.string(), "--port", url});
  ASSERT_TRUE(read->WaitForError("Reading", std::chrono::seconds(20))) << read->Err();
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  server->Kill();
  EXPECT_EQ(read->Wait(), 1);
  EXPECT_NE(read->Err().find("(" + url + ": "), std::string::npos) << read->Err();
  EXPECT_FALSE(fs::exists(target));
}

} // namespace
} // namespace dz
