// A port named as the user gave it: which names are one device, and how the protocol's
// lines name a port that is not a COM number. The lines run over an in-memory line.

#include "comm/com_port.h"
#include "comm/display_port.h"
#include "comm/memory_line.h"
#include "vek7x_fixture.h"

#include "support/file_bytes.h"
#include "support/scripted_ui.h"
#include "support/test_paths.h"
#include "texts/td_texts.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

namespace dz {
namespace {

namespace fs = std::filesystem;

// Settles when two port names mean one device, which names count as COM numbers, and how a port
// appears in the protocol's messages. The name tests call the functions directly, with real files
// and a symbolic link where a device is needed. The NamedPortLines tests build a protocol object
// over the in-memory line, open or check it, and compare the lines it recorded.
TEST(DisplayPortNames, TwoNamesOfOneDeviceAreFoundAndOthersAreNot) {
#ifdef _WIN32
  GTEST_SKIP() << "a second name of a device is a symbolic link (/dev/serial/by-id), which "
                  "Windows gives no normal user";
#endif
  test::TempDir dir;
  const fs::path device = dir.Path() / "ttyUSB0";
  const fs::path other = dir.Path() / "ttyUSB1";
  const fs::path byId = dir.Path() / "usb-FTDI_A10K3XYZ-if00-port0";
  test::WriteBytes(device, "");
  test::WriteBytes(other, "");
  fs::create_symlink(device, byId);
  using Same = std::pair<std::size_t, std::size_t>;
  // `same` holds the positions of the two matching ports, lower one first, or nothing. In the
  // first case the link at 2 resolves to the file at 0, and the unrelated device at 1 shows that a
  // pair need not be adjacent.
  const struct {
    const char* what;
    std::vector<DisplayPort> ports;
    std::optional<Same> same;
  } cases[] = {
      {"a COM name and the by-id link to its device",
       {{"COM1", device.string()},
        {"COM2", other.string()},
        {byId.filename().string(), byId.string()}},
       Same{0, 2}},
      {"one URL under its kept name and as written, host in another case",
       {{"Hall 3", "rfc2217://Gateway.local:4001"}, {"x", "RFC2217://gateway.LOCAL:4001"}},
       Same{0, 1}},
      {"the two kinds of network port on one address are two ports",
       {{"a", "rfc2217://10.0.0.1:4001"}, {"b", "socket://10.0.0.1:4001"}},
       std::nullopt},
      {"a device path that is not there is compared as written",
       {{"/dev/no-such", "/dev/no-such"}, {"COM1", device.string()}},
       std::nullopt},
      {"ports without a device yet are never the same",
       {ComPortNumbered(0), ComPortNumbered(0)},
       std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(FindSameDevice(c.ports), c.same);
  }
}

TEST(DisplayPortNames, OnlyComFollowedByANumberIsAComName) {
  EXPECT_EQ(ComNumberOf("COM2"), 2);
  EXPECT_EQ(ComNumberOf("com12"), 12);
  EXPECT_EQ(ComNumberOf("COM20"), TComPort::kMaxPorts) << "the last port the program numbers";
  // COM21 is one past the limit. COM4294967297 is 2^32 + 1, which would pass for COM1 if the
  // number wrapped at 32 bits.
  for (const char* name : {"COM", "COM0", "COMx", "Hall 3", "/dev/ttyS0", "COM1 ", "COM21",
                           "COM4294967297", "COM-1"}) {
    EXPECT_EQ(ComNumberOf(name), std::nullopt) << name;
  }
}

class NamedPortLines : public ::testing::Test {
protected:
  // Each call destroys the previous protocol object before it builds the next, so a reference from
  // an earlier call must not be used again. The line's factory stands in for real devices, so the
  // paths given need not exist.
  test::RecordingVek7x& Protocol(DisplayPort port) {
    protocol.emplace(std::move(port), texts, ui, catalog.Strings(), ticks, line.Factory());
    return *protocol;
  }

  test::KeyCatalog catalog;
  MemoryLine line;
  test::FakeTicks ticks;
  test::ScriptedUi ui;
  // Built from ui and catalog, which therefore have to be declared above it.
  TTdTexts texts{ui, catalog.Strings()};
  // Stays the last member so that it is destroyed first, while the texts, ticks and line it was
  // given still exist.
  std::optional<test::RecordingVek7x> protocol;
};

TEST_F(NamedPortLines, APortIsNamedAsGivenWithWhatItStandsForWhereThatDiffers) {
  // A name equal to its path is shown once, and a differing one is followed by the path in
  // brackets. "com2" is recognised as a COM name in any case, so it gets the ComX text with the
  // number 2.
  const struct {
    DisplayPort port;
    std::string opening;
    std::string closing;
  } cases[] = {
      {{"Hall 3", "socket://127.0.0.1:4001"},
       "info sInfoOpeningPort Hall 3 (socket://127.0.0.1:4001)",
       "info sInfoClosingPort Hall 3 (socket://127.0.0.1:4001)"},
      {{"/dev/serial/by-id/usb-A", "/dev/serial/by-id/usb-A"},
       "info sInfoOpeningPort /dev/serial/by-id/usb-A",
       "info sInfoClosingPort /dev/serial/by-id/usb-A"},
      {{"com2", "/dev/ttyUSB1"},
       "info sInfoOpeningComX 2 (/dev/ttyUSB1)",
       "info sInfoClosingComX 2 (/dev/ttyUSB1)"},
  };
  ASSERT_TRUE(catalog.Opened());
  for (const auto& c : cases) {
    SCOPED_TRACE(c.port.name);
    test::RecordingVek7x& link = Protocol(c.port);
    ASSERT_TRUE(link.OpenLink());
    ASSERT_TRUE(link.CloseLink());
    // The whole list is compared, so an extra message or a changed order fails too.
    EXPECT_EQ(link.lines, (std::vector<std::string>{c.opening, c.closing}));
  }
}

TEST_F(NamedPortLines, ANamedPortThatIsNotOpenIsReportedByItsName) {
  // OpenLink is left out on purpose of the check: the port is known by name but was not opened.
  test::RecordingVek7x& link = Protocol({"Hall 3", "socket://127.0.0.1:4001"});
  EXPECT_FALSE(link.CheckLink());
  EXPECT_EQ(link.lines, (std::vector<std::string>{"error 7 sPortNotInstalled Hall 3"}));
}

// The in-memory line behaves as a device that can be unplugged.
TEST_F(NamedPortLines, AnUnpluggedMemoryLineRaisesOutOfTheNextExchange) {
  test::RecordingVek7x& link = Protocol({"COM1", "memory"});
  ASSERT_TRUE(link.OpenLink());
  line.Send("\x06");
  // Shows that the line works before it is unplugged. The byte is counted but not read, so the
  // hangup has to raise even with input still waiting.
  EXPECT_EQ(link.SerialPort().BytesAvailable(), 1);
  line.Hangup();
  EXPECT_THROW(static_cast<void>(link.SerialPort().BytesAvailable()), EComPort);
}

} // namespace
} // namespace dz
