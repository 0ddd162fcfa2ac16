// Starting, stopping and pacing the simulator as a whole.

#include "tools/sim_client_fixture.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

namespace dz::test {
namespace {

sim::SimOptions Options(std::string_view model, bool pace = false) {
  sim::SimOptions options;
  options.model = *sim::ModelNamed(model);
  options.pace = pace;
  return options;
}

TEST(DisplaySimulator, StopsWithAClientOnTheLineAndServesAgainAfterStart) {
  sim::DisplaySimulator sim(Options("VEK-72"));
  SimClient client(sim.DevicePath());
  sim.Start();
  sim.Start(); // no second thread
  EXPECT_EQ(client.Exchange(Frame(0x84, "005" + std::string(40, 'k')), 1), kAckByte);
  sim.Stop();
  sim.Stop();
  client.Send(Frame(0x80, "005"));
  EXPECT_EQ(client.Quiet(), "");

  // The request that came while stopped is served on the restart, from the same memory.
  sim.Start();
  EXPECT_EQ(client.Receive(48), AckAndFrame(0x80, "005" + std::string(40, 'k')));
}

TEST(DisplaySimulator, ThePortMayBeClosedAndOpenedAgain) {
  sim::DisplaySimulator sim(Options("VEK-72"));
  sim.Start();
  for (int session = 0; session < 3; ++session) {
    SimClient client(sim.DevicePath());
    EXPECT_EQ(client.Exchange(Frame(0x83), 37).size(), 37u) << session;
  }
}

TEST(DisplaySimulator, PacedRepliesAreComplete) {
  sim::DisplaySimulator sim(Options("VEK-72", true));
  SimClient client(sim.DevicePath());
  sim.Start();
  EXPECT_EQ(client.Exchange(Frame(0x81), 37), AckAndFrame(0x81, "541E1 11" + std::string(24, ' ')));
}

TEST(DisplaySimulator, StopCutsAPacedReplyShort) {
  sim::DisplaySimulator sim(Options("VEK-91", true));
  SimClient client(sim.DevicePath());
  sim.Start();
  client.Send(Frame(0x86)); // 205 bytes, close to two seconds at 1200 baud
  ASSERT_EQ(client.Receive(1), kAckByte);
  sim.Stop();
  EXPECT_LT(client.Quiet().size(), 204u);
}

TEST(DisplaySimulator, RefusesModelsOutsideTheCatalog) {
  sim::SimOptions options;
  options.model.productIndex = 3; // an empty row
  EXPECT_THROW(sim::DisplaySimulator{options}, std::invalid_argument);
  EXPECT_FALSE(sim::ModelNamed("VEK72").has_value());
  EXPECT_FALSE(sim::ModelNamed("NONE").has_value());
  EXPECT_EQ(sim::ModelNamed("vek-72p/n")->productIndex, 14);
}

// With a line rate set, a request sent while the device runs at another rate is noise to
// the display; at its rate it is answered.
TEST(DisplaySimulatorLineRate, OnlyRequestsAtItsRateAreAnswered) {
  sim::DisplaySimulator display({.model = *sim::ModelNamed("VEK-72"), .lineRate = 1200U});
  display.Start();
  SimClient client(display.DevicePath());
  const int settingsFd = ::open(display.DevicePath().c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
  ASSERT_GE(settingsFd, 0);
  const auto setRate = [settingsFd](speed_t rate) {
    termios line{};
    ASSERT_EQ(tcgetattr(settingsFd, &line), 0);
    cfsetispeed(&line, rate);
    cfsetospeed(&line, rate);
    ASSERT_EQ(tcsetattr(settingsFd, TCSANOW, &line), 0);
  };
  setRate(B9600);
  client.Send(Frame(sim::command::kReadProductType));
  EXPECT_EQ(client.Quiet(), "");
  setRate(B1200);
  EXPECT_EQ(client.Exchange(Frame(sim::command::kReadProductType), 1), kAckByte);
  ::close(settingsFd);
}

} // namespace
} // namespace dz::test
