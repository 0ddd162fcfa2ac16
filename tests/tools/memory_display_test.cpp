// The display played in process on a memory line: it answers while the port writes, it is
// reached through its stand-in device or a link to it, and it leaves every other device
// to the factory behind it.

#include "sim/memory_display.h"
#include "sim_client_fixture.h"
#include "support/fake_ticks.h"
#include "support/test_paths.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

namespace dz::sim {
namespace {

namespace fs = std::filesystem;
using test::AckAndFrame;
using test::Frame;

// What `line` holds for the port, taken.
std::string Waiting(ByteLine& line) {
  // The string is first sized to what the line says is waiting, then cut to what ReadSome really
  // gave. A result of zero or below leaves an empty string, so a failed read shows up as a missing
  // reply.
  std::string bytes(static_cast<std::size_t>(line.InputWaiting()), '\0');
  const ssize_t got = line.ReadSome(bytes.data(), bytes.size());
  bytes.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
  return bytes;
}

TEST(MemoryDisplay, AnswersWhileThePortWritesAndNotWhileStopped) {
  MemoryDisplay display({.model = *ModelNamed("VEK-72")});
  display.Start();
  test::FakeTicks ticks;
  const std::unique_ptr<ByteLine> line = display.Lines()(display.DevicePath(), "COM1", ticks);
  const std::string request = Frame(0x81);
  ASSERT_EQ(line->WriteSome(request.data(), request.size()), static_cast<ssize_t>(request.size()));
  EXPECT_EQ(Waiting(*line), AckAndFrame(0x81, "541E1 11" + std::string(24, ' ')))
      << "the whole reply is there before the port looks again";

  display.Stop();
  // The write to a stopped display is still taken in full; what shows the stop is that no reply
  // waits afterwards.
  ASSERT_EQ(line->WriteSome(request.data(), request.size()), static_cast<ssize_t>(request.size()));
  EXPECT_EQ(line->InputWaiting(), 0);
  display.Start();
  ASSERT_EQ(line->WriteSome(request.data(), request.size()), static_cast<ssize_t>(request.size()));
  EXPECT_NE(line->InputWaiting(), 0);
  // Three requests were written, but the log holds two, the first and the third: the one written
  // during the stop is not kept and answered later.
  EXPECT_EQ(display.Log().commands, (std::vector<std::uint8_t>{0x81, 0x81}))
      << "a stopped display does not hear";
}

TEST(MemoryDisplay, ALinkReachesItAndOtherDevicesGoToTheFactoryBehindIt) {
  const test::TempDir dir;
  MemoryDisplay display({.model = *ModelNamed("VEK-72")});
  display.Start();
  const fs::path link = dir.Path() / "by-id";
  fs::create_symlink(display.DevicePath(), link);
  std::vector<std::string> handedOn;
  // The factory behind only notes the device name and returns null. A line from the first call
  // must therefore come from the display, which has to see through the link, and the null from the
  // second is the factory's own result passed on.
  const LineFactory lines =
      display.Lines([&handedOn](const std::string& device, const std::string& /*name*/,
                                TickSource& /*ticks*/) -> std::unique_ptr<ByteLine> {
        handedOn.push_back(device);
        return nullptr;
      });
  test::FakeTicks ticks;
  EXPECT_NE(lines(link.string(), "COM1", ticks), nullptr);
  EXPECT_EQ(lines("/dev/ttyUSB7", "COM2", ticks), nullptr);
  EXPECT_EQ(handedOn, std::vector<std::string>{"/dev/ttyUSB7"});
}

TEST(MemoryDisplay, TheStandInIsPrivateAndGoesWithTheDisplay) {
  std::string standIn;
  {
    const MemoryDisplay display({.model = *ModelNamed("VEK-72")});
    // The path is copied out because it is needed once the display is gone.
    standIn = display.DevicePath();
    EXPECT_EQ(fs::status(standIn).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);
  }
  EXPECT_FALSE(fs::exists(standIn));
}

TEST(MemoryDisplay, RefusesWhatNeedsAWire) {
  // Pace and line rate are each tried alone, so either one must be enough for the refusal.
  EXPECT_THROW(MemoryDisplay({.model = *ModelNamed("VEK-72"), .pace = true}),
               std::invalid_argument);
  EXPECT_THROW(MemoryDisplay({.model = *ModelNamed("VEK-72"), .lineRate = 9600}),
               std::invalid_argument);
}

} // namespace
} // namespace dz::sim
