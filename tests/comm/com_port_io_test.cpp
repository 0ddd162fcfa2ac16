// Transfers, their timeouts, the input count and pending transfers of the serial port,
// with the test as the peer on a pseudo-terminal.

#include "comm/com_port_fixture.h"

#include <chrono>
#include <string>
#include <thread>

namespace dz::test {
namespace {

using namespace std::chrono_literals;

class ComPortIoTest : public ComPortTest {
protected:
  void SetUp() override { port.Open(); }

  // Sends `bytes` to the port and waits until the port side has them.
  void Arrive(const std::string& bytes) {
    peer.Send(bytes);
    ASSERT_TRUE(peer.WaitForSlaveInput(bytes.size()));
  }

  // A read that waits for its bytes, up to `constant` ms in all.
  void UseTimedReads(std::int32_t constant) {
    port.Timeouts().SetReadInterval(0);
    port.Timeouts().SetReadTotalConstant(constant);
  }
};

TEST_F(ComPortIoTest, WrittenBytesReachThePeerUnchanged) {
  const std::string frame("\x02\x2C\x84\x00\x0D\x0A\x11\x13\xFF\x03", 10);
  EXPECT_EQ(port.Write(frame, true), 10);
  EXPECT_EQ(peer.Receive(10), frame);
  EXPECT_FALSE(port.HasPending());
}

TEST_F(ComPortIoTest, ADefaultReadReturnsAtOnceWithWhatIsBuffered) {
  std::string buffer = "junk";
  EXPECT_EQ(port.Read(buffer, 5, true), 0);
  EXPECT_EQ(buffer, std::string(5, '\0'));

  Arrive(std::string("\x06\x0D", 2));
  EXPECT_EQ(port.BytesAvailable(), 2);
  EXPECT_EQ(port.Read(buffer, 5, true), 2);
  EXPECT_EQ(buffer, std::string("\x06\x0D\0\0\0", 5));
  EXPECT_EQ(port.BytesAvailable(), 0);
  EXPECT_EQ(ticks.Slept(), 0U);
}

TEST_F(ComPortIoTest, AReadTakesNoMoreThanItAsksFor) {
  Arrive("ABCDEFG");
  std::string buffer;
  EXPECT_EQ(port.Read(buffer, 3, true), 3);
  EXPECT_EQ(buffer, "ABC");
  EXPECT_EQ(port.BytesAvailable(), 4);
}

TEST_F(ComPortIoTest, DiscardNullDropsReceivedZeros) {
  port.SetDiscardNull(true);
  Arrive(std::string("a\0b\0", 4));
  std::string buffer;
  EXPECT_EQ(port.Read(buffer, 4, true), 2);
  EXPECT_EQ(buffer, std::string("ab\0\0", 4));
}

TEST_F(ComPortIoTest, ATimedReadEndsAtItsDeadlineWithWhatCame) {
  UseTimedReads(3000);
  ticks.SetStep(5000); // every reading of the clock passes the whole deadline
  Arrive("AB");
  std::string buffer;
  EXPECT_EQ(port.Read(buffer, 5, true), 2);
  EXPECT_EQ(buffer.substr(0, 2), "AB");
}

TEST_F(ComPortIoTest, ATimedReadWaitsForLateBytes) {
  UseTimedReads(0); // no limit: it waits for all five
  std::thread late([this] {
    std::this_thread::sleep_for(20ms);
    peer.Send("12345");
  });
  std::string buffer;
  EXPECT_EQ(port.Read(buffer, 5, true), 5);
  late.join();
  EXPECT_EQ(buffer, "12345");
}

TEST_F(ComPortIoTest, TheIntervalLimitEndsAReadAfterAPause) {
  port.Timeouts().SetReadInterval(50);
  ticks.SetStep(100);
  Arrive("xy");
  std::string buffer;
  EXPECT_EQ(port.Read(buffer, 10, true), 2); // the pause after "xy" outlasts 50 ms
}

TEST_F(ComPortIoTest, AWriteTheLineCannotTakeEndsAtTheWriteTimeoutWithTheCountWritten) {
  const std::string flood(256 * 1024, 'x'); // far more than the terminal buffers
  // 100 ms per byte + 1000 ms is about 26 million ms: one reading of the clock passes it.
  ticks.SetStep(100'000'000);
  const int written = port.Write(flood, true);
  EXPECT_GT(written, 0);
  EXPECT_LT(written, static_cast<int>(flood.size()));
  EXPECT_EQ(peer.Receive(static_cast<std::size_t>(written)).size(),
            static_cast<std::size_t>(written));
  EXPECT_EQ(peer.Drain(), "");
}

TEST_F(ComPortIoTest, AWriteTimeoutPassesInRealTimeToo) {
  ComPortTest::port.Close();
  TComPort realPort; // on the system clock: the wait in the kernel must end by itself
  realPort.SetDevicePath(peer.SlavePath());
  realPort.Timeouts().SetWriteTotalMultiplier(0);
  realPort.Timeouts().SetWriteTotalConstant(50);
  realPort.Open();
  const auto started = std::chrono::steady_clock::now();
  const int written = realPort.Write(std::string(256 * 1024, 'x'), true);
  EXPECT_LT(written, 256 * 1024);
  EXPECT_LT(std::chrono::steady_clock::now() - started, 5s); // generous: only "it ends"
}

TEST_F(ComPortIoTest, ATransferLeftPendingCompletesWhenWaitedFor) {
  UseTimedReads(0);
  std::string buffer;
  EXPECT_EQ(port.Read(buffer, 3, false), -1);
  EXPECT_TRUE(port.HasPending());
  Arrive("abc");
  EXPECT_EQ(port.WaitForPending(), 3);
  EXPECT_EQ(buffer, "abc");
  EXPECT_FALSE(port.HasPending());
  EXPECT_EQ(port.WaitForPending(), -2);
}

TEST_F(ComPortIoTest, AWriteTheLineTakesAtOnceIsNotLeftPending) {
  EXPECT_EQ(port.Write("abc", false), 3);
  EXPECT_FALSE(port.HasPending());
  EXPECT_EQ(peer.Receive(3), "abc");
}

TEST_F(ComPortIoTest, PendingWritesKeepTheirOrder) {
  const std::string first(64 * 1024, '1'); // more than the terminal takes at once
  EXPECT_EQ(port.Write(first, false), -1);
  EXPECT_EQ(port.Write("2", false), -1); // queued behind, although there is room now
  std::string received;
  std::thread reader([&] { received = peer.Receive(first.size() + 1, 5s); });
  EXPECT_EQ(port.WaitForPending(), 1);
  EXPECT_EQ(port.WaitForPending(), static_cast<int>(first.size()));
  reader.join();
  EXPECT_EQ(received, first + "2");
}

TEST_F(ComPortIoTest, AbortPendingDropsEveryRecord) {
  UseTimedReads(0);
  std::string a;
  std::string b;
  port.Read(a, 1, false);
  port.Read(b, 1, false);
  port.AbortPending();
  EXPECT_FALSE(port.HasPending());
  EXPECT_EQ(port.WaitForPending(), -2);
}

TEST_F(ComPortIoTest, TransfersOnAClosedPortRaise) {
  port.Close();
  std::string buffer;
  ExpectComError([&] { port.Write("x", true); }, "Operation failed: 9");
  ExpectComError([&] { port.Read(buffer, 1, true); }, "Operation aborted: 9");
  ExpectComError([&] { port.BytesAvailable(); }, "Unable to read com status: 9");
}

// Closing the master is what unplugging a USB adapter does to the port.
TEST_F(ComPortIoTest, AnUnpluggedLineRaisesOnEveryCall) {
  peer.Hangup();
  std::string buffer;
  ExpectComError([&] { port.BytesAvailable(); }, "Unable to read com status: 5");
  ExpectComError([&] { port.Read(buffer, 1, true); }, "Operation aborted: 5");
  ExpectComError([&] { port.Write("x", true); }, "Operation failed: 5");
  EXPECT_FALSE(port.HasPending());
  port.Close();
  EXPECT_FALSE(port.IsOpen());
}

TEST_F(ComPortIoTest, AnUnplugDuringAWaitEndsItPromptly) {
  UseTimedReads(0); // without the hang-up this read would wait for ever
  std::thread unplug([this] {
    std::this_thread::sleep_for(20ms);
    peer.Hangup();
  });
  std::string buffer;
  ExpectComError([&] { port.Read(buffer, 5, true); }, "Operation failed: 5");
  unplug.join();
}

} // namespace
} // namespace dz::test
