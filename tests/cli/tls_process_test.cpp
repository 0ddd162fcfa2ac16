// The built dizazuz-cli on TLS ports of Debian's ser2net on 127.0.0.1, in front of the
// built dizazuz-sim, with certificates made for the test: a certificate trusted by a CA
// file or by a pin, a client certificate given where one is asked for; and every failure
// of trust, each a message naming the port and the cause, with exit status 1.

#include "comm/network_port.h"
#include "support/child_process.h"
#include "support/ser2net_tls_server.h"
#include "support/test_paths.h"
#include "texts/td_texts.h"

#include "language/national_strings.h"
#include "support/scripted_ui.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <vector>

namespace dz {
namespace {

namespace fs = std::filesystem;
using test::Child;
using Port = test::Ser2netTlsServer::Port;

constexpr std::uint8_t kVek70 = 5;
constexpr std::chrono::seconds kTransfer{120};

class TlsProcesses : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_EQ(setenv("DIZAZUZ_SETTINGS", (dir.Path() / "settings.reg").c_str(), 1), 0);
    if (!test::Ser2netTlsServer::Installed()) {
      GTEST_SKIP() << "ser2net, certtool or openssl is missing (scripts/setup.sh --tests)";
    }
    m_display.emplace(std::vector<std::string>{(test::BinDir() / "dizazuz-sim").string(), "--model",
                                               "VEK-70", "--line-rate", "1200"});
    ASSERT_TRUE(m_display->WaitForOutput("\n", std::chrono::seconds(10))) << m_display->Err();
    const std::string& out = m_display->Out();
    server.emplace(std::string(out.begin(), std::find(out.begin(), out.end(), '\n')));
    ASSERT_TRUE(server->Running()) << server->Log();
  }
  void TearDown() override { unsetenv("DIZAZUZ_SETTINGS"); }

  static std::unique_ptr<Child> Cli(const std::vector<std::string>& commandLine) {
    // ser2net lets the device go a moment after a client leaves; one back at once finds
    // the port busy.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    std::vector<std::string> args{(test::BinDir() / "dizazuz-cli").string(), "--language",
                                  "English"};
    args.insert(args.end(), commandLine.begin(), commandLine.end());
    return std::make_unique<Child>(std::move(args));
  }

  std::vector<std::string> Ca() const { return {"--tls-ca", server->CaFile().string()}; }
  std::vector<std::string> ClientCertificate() const {
    return {"--tls-cert", server->ClientCert().string(), "--tls-key", server->ClientKey().string()};
  }

  test::TempDir dir;
  std::optional<test::Ser2netTlsServer> server;

private:
  std::optional<Child> m_display;
};

std::vector<std::string> Joined(std::vector<std::string> first,
                                const std::vector<std::string>& second) {
  first.insert(first.end(), second.begin(), second.end());
  return first;
}

TEST_F(TlsProcesses, AGoodCertificateIsTakenByCaFileByPinAndInTheUrl) {
  const std::vector<std::vector<std::string>> runs{
      Joined({"detect", "--port", server->Url(Port::Good)}, Ca()),
      {"detect", "--port", server->Url(Port::Good), "--tls-pin", server->GoodPin()},
      {"detect", "--port", server->Url(Port::GoodRfc2217) + "?ca=" + server->CaFile().string()},
      Joined(Joined({"detect", "--port", server->Url(Port::ClientAuth)}, Ca()),
             ClientCertificate()),
  };
  for (const std::vector<std::string>& run : runs) {
    SCOPED_TRACE(run.at(2));
    auto detect = Cli(run);
    EXPECT_EQ(detect->Wait(), 0) << detect->Err();
    EXPECT_TRUE(("\n" + detect->Out()).ends_with("\nVEK-70\n")) << detect->Out();
  }
}

TEST_F(TlsProcesses, EachFailureNamesThePortAndTheCause) {
  const std::string otherPin = "sha256:" + std::string(64, 'a');
  std::string error;
  const std::string goodPin = NormalizedPin(server->GoodPin(), error).value_or(error);
  const fs::path sharedKey = dir.Path() / "shared.key";
  fs::copy_file(server->ClientKey(), sharedKey);
  chmod(sharedKey.c_str(), 0644);
  const struct {
    Port port;
    std::vector<std::string> options;
    std::string cause;
  } failures[] = {
      {Port::OtherCa, Ca(), "unknown CA"},
      {Port::Good,
       {},
       "unknown CA: the server's certificate is not signed by a CA that this "
       "computer trusts"},
      {Port::Expired, Ca(), "the server's certificate has expired (on 2020-02-01"},
      {Port::Expired, {"--tls-pin", server->ExpiredPin()}, "the server's certificate has expired"},
      {Port::OtherHost, Ca(), "host name mismatch: the server's certificate is not for 127.0.0.1"},
      {Port::Good,
       {"--tls-pin", otherPin},
       "pin mismatch: the server's certificate has the "
       "fingerprint " +
           goodPin},
      {Port::ClientAuth, Ca(), "the server requires a client certificate"},
      {Port::Plain, Ca(), "the server does not speak TLS on this port"},
      {Port::ClientAuth,
       Joined(Ca(), {"--tls-cert", server->ClientCert().string(), "--tls-key", sharedKey}),
       "can be read or changed by other users, so it is not used"},
  };
  for (const auto& failure : failures) {
    std::string url = server->Url(failure.port);
    if (failure.port == Port::Plain) {
      url.replace(0, 6, "socket+tls");
    }
    SCOPED_TRACE(url + " " + failure.cause);
    auto detect = Cli(Joined({"detect", "--port", url}, failure.options));
    EXPECT_EQ(detect->Wait(), 1);
    EXPECT_NE(detect->Err().find("(" + url + ": "), std::string::npos) << detect->Err();
    EXPECT_NE(detect->Err().find(failure.cause), std::string::npos) << detect->Err();
  }
}

// A plain client on a TLS port meets a server that ends the connection without a word;
// asked with a TLS greeting of its own, the server answers in TLS, and the message says so.
TEST_F(TlsProcesses, APlainUrlOnATlsPortSaysTheServerMaySpeakTls) {
  for (const Port port : {Port::Good, Port::GoodRfc2217}) {
    std::string url = server->Url(port);
    url.erase(url.find("+tls"), 4);
    SCOPED_TRACE(url);
    auto detect = Cli({"detect", "--port", url});
    EXPECT_EQ(detect->Wait(), 1);
    EXPECT_NE(detect->Err().find("(" + url + ": "), std::string::npos) << detect->Err();
    EXPECT_NE(detect->Err().find("the server answers in TLS on this port; for a TLS port use "
                                 "rfc2217+tls:// or socket+tls://"),
              std::string::npos)
        << detect->Err();
  }
}

TEST_F(TlsProcesses, WriteReadAndVerifyAreByteExactOverTls) {
  NationalStringList catalog;
  ASSERT_EQ(catalog.Open("English", test::BinDir() / "DIZAZUZ.MSG"), CatalogStatus::Ok);
  test::ScriptedUi ui;
  TTdTexts texts{ui, catalog};
  texts.SetProduct(kVek70);
  texts.AddText("Pump 7\ron");
  texts.AddText("\x8e\x99 100%\rline two");
  const fs::path file = dir.Path() / "texts.txt";
  ASSERT_TRUE(texts.SaveToFile(file));
  const fs::path back = dir.Path() / "back.txt";
  const std::string record = (dir.Path() / "record.jsonl").string();
  // RFC 2217 over TLS: both layers of the conversation carry the texts; detection has
  // covered the raw port.
  {
    const std::string url = server->Url(Port::GoodRfc2217);
    auto write = Cli(Joined({"write", file.string(), "--port", url, "--record", record}, Ca()));
    EXPECT_EQ(write->Wait(kTransfer), 0) << write->Err();
    auto read = Cli(Joined({"read", back.string(), "--port", url, "--record", record}, Ca()));
    EXPECT_EQ(read->Wait(kTransfer), 0) << read->Err();
    std::ifstream written{file, std::ios::binary};
    std::ifstream got{back, std::ios::binary};
    std::ostringstream writtenBytes;
    std::ostringstream gotBytes;
    writtenBytes << written.rdbuf();
    gotBytes << got.rdbuf();
    EXPECT_EQ(gotBytes.str(), writtenBytes.str());
    fs::remove(back);
    auto verify = Cli(Joined({"verify", file.string(), "--port", url, "--record", record}, Ca()));
    EXPECT_EQ(verify->Wait(kTransfer), 0) << verify->Out() << verify->Err();
    // What the write left is what the read and the comparison found, and they changed
    // nothing; each names the display as it named itself.
    std::ifstream in{record};
    std::vector<nlohmann::json> lines;
    for (std::string line; std::getline(in, line);) {
      lines.push_back(nlohmann::json::parse(line));
    }
    ASSERT_EQ(lines.size(), 3U);
    EXPECT_FALSE(lines[0].contains("before")) << lines[0];
    const nlohmann::json& after = lines[0]["after"];
    ASSERT_TRUE(after.is_string()) << lines[0];
    for (const nlohmann::json& line : {lines[1], lines[2]}) {
      EXPECT_EQ(line["before"], after) << line;
      EXPECT_EQ(line["after"], after) << line;
    }
    for (const nlohmann::json& line : lines) {
      EXPECT_EQ(line["display"]["model"], "VEK-70") << line;
      EXPECT_FALSE(line["display"]["document"].get<std::string>().empty()) << line;
    }
  }
}

} // namespace
} // namespace dz
