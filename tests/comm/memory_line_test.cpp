// The memory line's port end waits as a device's does.

#include "comm/memory_line.h"

#include "comm/byte_line.h"
#include "platform/tick_source.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace dz {
namespace {

using namespace std::chrono_literals;

// Were a wait not ended by the device's bytes or its unplugging, the test would stand for
// two minutes.
TEST(MemoryLineTest, PortEndWaitEndsOnceTheDeviceSendsOrHangsUp) {
  MemoryLine line;
  const std::unique_ptr<ByteLine> end = line.Factory()("", "", SystemTicks());
  const auto start = std::chrono::steady_clock::now();
  std::thread device([&] {
    std::this_thread::sleep_for(20ms);
    line.Send("x");
  });
  end->WaitReadable(60000);
  device.join();
  char byte = 0;
  EXPECT_EQ(end->ReadSome(&byte, 1), 1);

  std::thread unplug([&] {
    std::this_thread::sleep_for(20ms);
    line.Hangup();
  });
  end->WaitReadable(60000);
  unplug.join();
  EXPECT_EQ(end->ReadSome(&byte, 1), 0);
  EXPECT_LT(std::chrono::steady_clock::now() - start, 30s);
}

} // namespace
} // namespace dz
