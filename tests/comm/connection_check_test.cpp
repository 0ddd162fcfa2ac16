// The checks of what keeps a port from reaching a display: the serial ones on prepared
// /dev, /proc and udev rule trees, the network ones against real servers on 127.0.0.1
// (ser2net with telnet(rfc2217), raw TCP and TLS accepters in front of the display
// simulator, and a port nothing listens on).

#include "comm/connection_check.h"

#include "comm/display_port.h"
#include "sim/display_simulator.h"
#include "support/file_bytes.h"
#include "support/paced_ticks.h"
#include "support/scripted_ui.h"
#include "support/ser2net_server.h"
#include "support/test_paths.h"
#include "texts/td_texts.h"
#include "vek7x_fixture.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace dz {
namespace {

namespace fs = std::filesystem;

// Puts the serial checks in front of a device tree built afresh in a temporary folder, and the
// network checks in front of live servers. The constructor here prepares empty device, process and
// rule folders with one adapter in them; a test then changes a single thing, such as a mode, a
// process or a rule, and reads the verdict through Line. The second fixture starts the display
// simulator first and ser2net on its device after it, and its tests reach that one display through
// the URLs the server hands out.
class SerialChecks : public ::testing::Test {
protected:
  SerialChecks() {
    roots.ports = PortRoots{.sys = dir.Path() / "sys", .dev = dir.Path() / "dev"};
    roots.proc = dir.Path() / "proc";
    roots.rules = {dir.Path() / "rules"};
    // Only these three folders are made; roots.ports.sys names a folder that does not exist in any
    // of the serial tests.
    for (const fs::path& folder : {roots.ports.dev, roots.proc, roots.rules.front()}) {
      fs::create_directories(folder);
    }
    device.name = "ttyUSB0";
    // The path is the one a real adapter would have, while the file the tests alter or remove lies
    // under roots.ports.dev.
    device.path = "/dev/ttyUSB0";
    // The pair 1a86:7523 has to agree with the ids in the rule that the brltty test writes.
    device.identity = "usb:1a86:7523:@1-1:00";
    // The file has to exist before stat fills node, since the access test takes the file's group
    // from there.
    test::WriteBytes(roots.ports.dev / "ttyUSB0", "");
    ::stat((roots.ports.dev / "ttyUSB0").c_str(), &node);
  }
  // Runs the serial checks anew on every call, so a change to the tree, the device or the user
  // shows in the next result. The first line whose name begins with `name` is returned; if none
  // does, the test is marked failed and goes on with an empty line.
  CheckLine Line(std::string_view name) {
    for (const CheckLine& line : CheckSerialDevice(device, roots, user)) {
      if (line.name.starts_with(name)) {
        return line;
      }
    }
    ADD_FAILURE() << "no check " << name;
    return {};
  }

  test::TempDir dir;
  CheckRoots roots;
  SerialDevice device;
  struct stat node {};
  // The user is in no group and has no group lookup until the access test sets both; the other
  // tests run with them empty.
  CheckUser user{.uid = 1000, .groups = {}, .groupName = {}};
};

TEST_F(SerialChecks, AccessNamesTheGroupToJoinOrTheSandboxThatHidesIt) {
  struct Case {
    const char* name;
    mode_t mode;
    bool member;
    const char* groupName;
    CheckResult result;
    const char* found;
  };
  // With mode 0660 and no membership only the group's name decides the advice: dialout can be
  // joined, while nogroup is what a group without a mapping is called inside a user namespace, so
  // joining it would not help. Mode 0666 gives access without any membership.
  const Case cases[] = {
      {"member", 0660, true, "dialout", CheckResult::Ok, "you are in that group"},
      {"not a member", 0660, false, "dialout", CheckResult::Failed, "sudo usermod -aG dialout"},
      {"sandbox", 0660, false, "nogroup", CheckResult::Failed, "sandbox"},
      {"open to all", 0666, false, "dialout", CheckResult::Ok, "open to you"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::permissions(roots.ports.dev / "ttyUSB0", static_cast<fs::perms>(c.mode));
    // A member gets the group the file really has, whatever group the test process runs under, so
    // no fixed number is assumed.
    user.groups = c.member ? std::vector<gid_t>{node.st_gid} : std::vector<gid_t>{};
    // Every id gets the case's name, which keeps the group database of the machine out of the
    // result.
    user.groupName = [&c](gid_t) { return std::string{c.groupName}; };
    const CheckLine line = Line("access");
    EXPECT_EQ(line.result, c.result) << line.detail;
    // The expected words may stand in the finding or in the advice, so both are searched as one
    // text.
    EXPECT_NE((line.detail + " " + line.advice).find(c.found), std::string::npos)
        << line.detail << " / " << line.advice;
  }
  // Comes after the loop because each case changes the mode of this file.
  fs::remove(roots.ports.dev / "ttyUSB0");
  EXPECT_EQ(Line("access").result, CheckResult::Failed) << "a device that is not there";
}

TEST_F(SerialChecks, ModemManagerWithoutTheRuleIsAWarning) {
  EXPECT_EQ(CheckModemManager(roots)->result, CheckResult::Ok) << "not running";
  fs::create_directories(roots.proc / "812");
  // The kernel ends comm with a newline as well, so the name has to be recognised with it.
  test::WriteBytes(roots.proc / "812" / "comm", "ModemManager\n");
  const CheckLine running = CheckModemManager(roots).value();
  EXPECT_EQ(running.result, CheckResult::Warning) << running.detail;
  EXPECT_NE(running.advice.find("60-dizazuz-serial.rules"), std::string::npos);
  // This is the rule file from the source tree, not a copy written for the test: renaming it makes
  // copy_file throw, and the name in the advice above has to change with it.
  fs::copy_file(test::SourceDir() / "data" / "udev" / "60-dizazuz-serial.rules",
                roots.rules.front() / "60-dizazuz-serial.rules");
  EXPECT_EQ(CheckModemManager(roots)->result, CheckResult::Ok);
}

TEST_F(SerialChecks, BrlttyRulesClaimingTheAdapterFail) {
  EXPECT_EQ(Line("brltty").result, CheckResult::Ok);
  test::WriteBytes(roots.rules.front() / "85-brltty.rules",
                   "# CH340\nENV{PRODUCT}==\"1a86/7523/*\", ATTRS{idVendor}==\"1a86\", "
                   "ATTRS{idProduct}==\"7523\", ENV{BRLTTY_BRAILLE_DRIVER}=\"bm\", "
                   "GOTO=\"brltty_usb_run\"\n");
  const CheckLine claimed = Line("brltty");
  EXPECT_EQ(claimed.result, CheckResult::Failed);
  EXPECT_NE(claimed.detail.find("85-brltty.rules"), std::string::npos) << claimed.detail;
  // The rule file stays where it is and only the adapter changes, so the verdict has to come from
  // the ids in the rule and not from the file being there.
  device.identity = "usb:0403:6001:A10K3XYZ:00"; // an FTDI adapter is none of brltty's
  EXPECT_EQ(Line("brltty").result, CheckResult::Ok);
}

TEST_F(SerialChecks, TheProcessHoldingThePortIsNamed) {
  EXPECT_EQ(Line("who holds").result, CheckResult::Ok);
  fs::create_directories(roots.proc / "4242" / "fd");
  test::WriteBytes(roots.proc / "4242" / "comm", "minicom\n");
  // As in the real /proc, an open file is a link in the fd folder of its process. The process
  // number comes from the folder's name and the program's name from comm, which together give
  // "minicom (process 4242)".
  fs::create_symlink(roots.ports.dev / "ttyUSB0", roots.proc / "4242" / "fd" / "3");
  const CheckLine held = Line("who holds");
  EXPECT_EQ(held.result, CheckResult::Failed);
  EXPECT_NE(held.detail.find("minicom (process 4242)"), std::string::npos) << held.detail;
}

// One ser2net in front of the simulator serves every kind of accepter, TLS ones included.
class OverTlsSer2net : public ::testing::Test {
protected:
  // A skip or a failed assertion in here keeps the test body from running, so the tests may use
  // server without checking it for null.
  void SetUp() override {
    if (!test::Ser2netServer::Installed()) {
      GTEST_SKIP() << "ser2net is not installed";
    }
    display.Start();
    server = std::make_unique<test::Ser2netServer>(display.DevicePath(), true);
    ASSERT_TRUE(server->Running()) << server->Log();
  }

  // Declared before server and so destroyed after it: ser2net is gone before the device it was
  // given. The last test expects this model to be reported as VEK-72.
  sim::DisplaySimulator display{{.model = *sim::ModelOfProduct(9)}};
  std::unique_ptr<test::Ser2netServer> server;
  test::KeyCatalog catalog;
  test::ScriptedUi ui;
};

// A TLS port named as a plain one drops the client without a word; the identification
// names TLS as the reason, over RFC 2217 and raw alike, and the display behind it never
// gets a byte of the probe.
TEST_F(OverTlsSer2net, APlainClientOnATlsPortIsToldTheServerSpeaksTls) {
  for (const std::string& url : {server->TlsRfc2217AsPlainUrl(), server->TlsRawAsPlainUrl()}) {
    SCOPED_TRACE(url);
    test::PacedTicks ticks;
    TTdTexts texts{ui, catalog.Strings()};
    // Port 0 only fills the constructor's argument; the URL set on the next line is what gets
    // opened.
    test::RecordingVek7x link{ComPortNumbered(0), texts, ui, catalog.Strings(), ticks};
    link.SerialPort().SetDevicePath(url);
    ticks.Watch(test::WaitingAt(link.SerialPort()));
    link.RunOnLink(
        [&] { return link.IdentifyDisplay() ? TransferOutcome::Done : TransferOutcome::Failed; });
    const std::string errors = ::testing::PrintToString(link.Errors());
    EXPECT_NE(errors.find(url + ": the server answers in TLS on this port"), std::string::npos)
        << errors;
  }
  EXPECT_TRUE(display.Log().commands.empty());
}

// Each kind of server is named, a port that nothing listens on fails at the connection,
// and a plain RFC 2217 port identifies the display.
TEST_F(OverTlsSer2net, EachKindOfServerIsNamedAndAPlainRfc2217OneIdentifiesTheDisplay) {
  struct Case {
    std::string url;
    CheckResult result;
    const char* speaks;
  };
  const Case cases[] = {
      {server->Rfc2217Url(), CheckResult::Ok, "telnet"},
      {server->RawUrl(), CheckResult::Ok, "raw TCP"},
      {"rfc2217://127.0.0.1:" + server->RawUrl().substr(server->RawUrl().rfind(':') + 1),
       CheckResult::Failed, "raw TCP, not telnet"},
      {server->TlsRfc2217AsPlainUrl(), CheckResult::Failed, "TLS"},
      {server->TlsRawAsPlainUrl(), CheckResult::Failed, "TLS"},
  };
  test::PacedTicks ticks;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    std::string error;
    // The parsed port is dereferenced unchecked, so a URL added to the cases has to be a valid
    // one.
    const std::vector<CheckLine> lines = CheckNetworkPort(*ParseNetworkPort(c.url, error), ticks);
    // Stops the test before the indexing below can run past the end. The first two lines pass for
    // every server here, and only the third judges what it speaks.
    ASSERT_EQ(lines.size(), 3U);
    EXPECT_EQ(lines[0].result, CheckResult::Ok) << lines[0].detail;
    EXPECT_EQ(lines[1].result, CheckResult::Ok) << lines[1].detail;
    EXPECT_EQ(lines[2].result, c.result) << lines[2].detail;
    EXPECT_NE(lines[2].detail.find(c.speaks), std::string::npos) << lines[2].detail;
    std::this_thread::sleep_for(std::chrono::milliseconds(300)); // ser2net lets go of the line
  }
  std::string error;
  const std::string closed = "socket://127.0.0.1:" + std::to_string(test::FreeLoopbackPort());
  const std::vector<CheckLine> refused = CheckNetworkPort(*ParseNetworkPort(closed, error), ticks);
  // The checks end at the failed connection, so the third line about the server's protocol is
  // absent.
  ASSERT_EQ(refused.size(), 2U);
  EXPECT_EQ(refused[1].result, CheckResult::Failed);
  EXPECT_NE(refused[1].detail.find("connection refused"), std::string::npos) << refused[1].detail;

  // Goes beyond the connection to the display itself, so the earlier connections must have
  // released the line by now.
  const std::vector<CheckLine> over = CheckLineAndDisplay(
      DisplayPort{server->Rfc2217Url(), server->Rfc2217Url()}, ui, catalog.Strings(), ticks);
  ASSERT_EQ(over.size(), 2U);
  EXPECT_EQ(over[0].result, CheckResult::Ok) << over[0].detail;
  EXPECT_EQ(over[1].result, CheckResult::Ok) << over[1].detail;
  EXPECT_NE(over[1].detail.find("VEK-72"), std::string::npos) << over[1].detail;
}

} // namespace
} // namespace dz
