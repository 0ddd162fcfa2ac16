// Opening, closing and the line settings of the serial port.

#include "comm/com_port_error.h"
#include "comm/com_port_fixture.h"
#include "comm/com_port_line.h"

#include "support/test_paths.h"

#include <fstream>
#include <grp.h>
#include <string>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>
#include <vector>

namespace dz::test {
namespace {

// Terminal settings belong to the device and not to one descriptor, so reading through the peer's
// slave descriptor shows what the port applied through its own. A failed tcgetattr fails the test
// but does not stop it, and the zeroed settings are returned.
termios SettingsOf(int fd) {
  termios settings{};
  EXPECT_EQ(tcgetattr(fd, &settings), 0);
  return settings;
}

// Compares the output rate only; a test that moves the rate by hand sets input and output alike.
speed_t SpeedOf(int fd) {
  const termios settings = SettingsOf(fd);
  return cfgetospeed(&settings);
}

TEST(ComPortDefaultsTest, HoldWhatTheDisplayLinkRelaysOn) {
  TComPort port;
  EXPECT_FALSE(port.IsOpen());
  EXPECT_EQ(port.DeviceName(), "COM1");
  EXPECT_EQ(port.BaudRate(), TBaudRate::br9600);
  EXPECT_EQ(port.ReadBufSize(), 1024U);
  EXPECT_EQ(port.WriteBufSize(), 1024U);
  // An interval of -1 with both read totals at 0 makes a read return at once with what is
  // buffered.
  EXPECT_EQ(port.Timeouts().ReadInterval(), -1);
  EXPECT_EQ(port.Timeouts().ReadTotalMultiplier(), 0);
  EXPECT_EQ(port.Timeouts().ReadTotalConstant(), 0);
  // The write limit is 100 ms per byte plus 1000 ms, so ten bytes get 2000 ms.
  EXPECT_EQ(port.Timeouts().WriteTotalMultiplier(), 100);
  EXPECT_EQ(port.Timeouts().WriteTotalConstant(), 1000);
  EXPECT_EQ(port.FlowControl().ControlDtr(), TDtrFlowControl::dtrDisable);
  EXPECT_EQ(port.FlowControl().ControlRts(), TRtsFlowControl::rtsDisable);
  // -2 is the answer when no transfer is pending, here on a port that was never opened.
  EXPECT_EQ(port.WaitForPending(), -2);
}

TEST(ComPortDeviceNameTest, NamesOnlyTheNumberedPorts) {
  TComPort port;
  // Port numbers count from 0 and COM names from 1: 2 gives COM3, and the last valid number, 19,
  // gives COM20.
  port.SetPort(2);
  EXPECT_EQ(port.DeviceName(), "COM3");
  port.SetPort(TComPort::kMaxPorts - 1);
  EXPECT_EQ(port.DeviceName(), "COM20");
  // The setter takes a number on either side of the range without raising. The names turn empty,
  // and the error comes only from Open, as 2 (ENOENT).
  for (const int outside : {-1, TComPort::kMaxPorts}) {
    port.SetPort(outside);
    EXPECT_EQ(port.DeviceName(), "");
    EXPECT_EQ(port.DevicePath(), "");
    ExpectComError([&] { port.Open(); }, "Unable to open com port: 2 (", false);
    EXPECT_FALSE(port.IsOpen());
  }
}

TEST_F(ComPortTest, OpenAsksForTheLineSettingsAndAPseudoTerminalKeepsTheRate) {
  port.Open();
  ASSERT_TRUE(port.IsOpen());
  // What the port asked for is checked apart from what the terminal holds, because a
  // pseudo-terminal does not keep every flag.
  const termios asked = RequestedTermios(port);
  EXPECT_EQ(cfgetospeed(&asked), B1200);
  EXPECT_EQ(cfgetispeed(&asked), B1200);
  EXPECT_EQ(asked.c_cflag & CSIZE, static_cast<tcflag_t>(CS8));
  // The mask includes PARODD and CMSPAR because PARENB means even parity only while both are
  // clear.
  EXPECT_EQ(asked.c_cflag & (PARENB | PARODD | CMSPAR), static_cast<tcflag_t>(PARENB));
  EXPECT_EQ(asked.c_cflag & CSTOPB, 0U);
  EXPECT_EQ(asked.c_cflag & (CLOCAL | CREAD), static_cast<tcflag_t>(CLOCAL | CREAD));
  // With ICRNL set, a received 0x0D would arrive as 0x0A and corrupt binary frames.
  EXPECT_EQ(asked.c_iflag & (INPCK | IXON | IXOFF | ICRNL), 0U);
  EXPECT_EQ(asked.c_lflag & (ICANON | ECHO | ISIG), 0U);
  EXPECT_EQ(asked.c_oflag & OPOST, 0U);
  // The pseudo-terminal drops the parity (so the port must not refuse it), but keeps the
  // rate and the raw mode.
  const termios actual = SettingsOf(peer.SlaveFd());
  EXPECT_EQ(cfgetospeed(&actual), B1200);
  EXPECT_EQ(actual.c_lflag & (ICANON | ECHO), 0U);
}

// Opening raises DTR and RTS on a real line; the port lowers them at once and clears
// HUPCL so that closing pulses nothing. A pseudo-terminal keeps HUPCL and may not report
// modem lines at all; what it does report is checked.
TEST_F(ComPortTest, OpenLeavesDtrAndRtsLowAndHangUpOnCloseOff) {
  port.Open();
  EXPECT_EQ(RequestedTermios(port).c_cflag & HUPCL, 0U);
  EXPECT_EQ(SettingsOf(peer.SlaveFd()).c_cflag & HUPCL, 0U);
  int lines = 0;
  if (ioctl(peer.SlaveFd(), TIOCMGET, &lines) == 0) {
    EXPECT_EQ(lines & (TIOCM_DTR | TIOCM_RTS), 0);
  }
}

struct FramingCase {
  TDataBits dataBits;
  TParityBits parity;
  TStopBits stopBits;
  tcflag_t expected; // of CSIZE | PARENB | PARODD | CMSPAR | CSTOPB
};

class ComPortFramingTest : public testing::TestWithParam<FramingCase> {};

// No device is opened: the flags are computed onto a zeroed termios, so no earlier setting can
// show up in the result.
TEST_P(ComPortFramingTest, BecomesTheTerminalFlags) {
  const FramingCase& test = GetParam();
  TComPort port;
  port.SetDataBits(test.dataBits);
  port.Parity().SetBits(test.parity);
  port.SetStopBits(test.stopBits);
  const termios line = LineTermios(termios{}, port);
  EXPECT_EQ(line.c_cflag & (CSIZE | PARENB | PARODD | CMSPAR | CSTOPB), test.expected);
}

// Mark parity is PARODD with CMSPAR, space parity CMSPAR without PARODD. Termios has a single flag
// for more than one stop bit, so 1.5 and 2 stop bits both become CSTOPB.
INSTANTIATE_TEST_SUITE_P(
    Framings, ComPortFramingTest,
    testing::Values(
        FramingCase{TDataBits::dbEight, TParityBits::prEven, TStopBits::sbOneStopBit, CS8 | PARENB},
        FramingCase{TDataBits::dbEight, TParityBits::prNone, TStopBits::sbOneStopBit, CS8},
        FramingCase{TDataBits::dbSeven, TParityBits::prOdd, TStopBits::sbTwoStopBits,
                    CS7 | PARENB | PARODD | CSTOPB},
        FramingCase{TDataBits::dbSix, TParityBits::prMark, TStopBits::sbOneStopBit,
                    CS6 | PARENB | PARODD | CMSPAR},
        FramingCase{TDataBits::dbFive, TParityBits::prSpace, TStopBits::sbOne5StopBits,
                    CS5 | PARENB | CMSPAR | CSTOPB}));

TEST(ComPortFlowControlTest, BecomesTheTerminalFlags) {
  TComPort port;
  EXPECT_EQ(LineTermios(termios{}, port).c_cflag & CRTSCTS, 0U);
  port.FlowControl().SetOutCtsFlow(true);
  port.FlowControl().SetXonXoffOut(true);
  port.FlowControl().SetXonXoffIn(true);
  const termios line = LineTermios(termios{}, port);
  EXPECT_NE(line.c_cflag & CRTSCTS, 0U);
  EXPECT_EQ(line.c_iflag & (IXON | IXOFF), static_cast<tcflag_t>(IXON | IXOFF));
  // 17 and 19 are the ASCII control characters XON and XOFF.
  EXPECT_EQ(line.c_cc[VSTART], 17);
  EXPECT_EQ(line.c_cc[VSTOP], 19);
}

TEST_F(ComPortTest, ARateTheSystemCannotSetLeavesThePortClosed) {
  // Termios has no standard constant for 14400 baud, so Open raises 22 (EINVAL).
  port.SetBaudRate(TBaudRate::br14400);
  ExpectComError([&] { port.Open(); }, "Unable to set com state: 22");
  EXPECT_FALSE(port.IsOpen());
  port.SetBaudRate(TBaudRate::br1200);
  port.Open(); // the failed open released the device
  EXPECT_TRUE(port.IsOpen());
}

TEST_F(ComPortTest, ASetterOnAnOpenPortReappliesOnlyAChangedValue) {
  port.Open();
  // Move the terminal behind the port's back: re-applying would undo this.
  termios moved = SettingsOf(peer.SlaveFd());
  // 300 baud serves as a marker: the port still believes in 1200, so any re-applied settings would
  // overwrite it.
  cfsetospeed(&moved, B300);
  cfsetispeed(&moved, B300);
  ASSERT_EQ(tcsetattr(peer.SlaveFd(), TCSANOW, &moved), 0);

  // These four values are the ones the port already holds, two from the fixture and two from the
  // defaults.
  port.SetBaudRate(TBaudRate::br1200);
  port.Parity().SetBits(TParityBits::prEven);
  port.FlowControl().SetXonXoffIn(false);
  port.Timeouts().SetWriteTotalConstant(1000);
  EXPECT_EQ(SpeedOf(peer.SlaveFd()), B300);

  port.SetBaudRate(TBaudRate::br9600);
  EXPECT_EQ(SpeedOf(peer.SlaveFd()), B9600);
  port.FlowControl().SetXonXoffIn(true);
  EXPECT_NE(SettingsOf(peer.SlaveFd()).c_iflag & IXOFF, 0U);
}

TEST_F(ComPortTest, SettingsOfAClosedPortTakeEffectAtOpen) {
  port.SetBaudRate(TBaudRate::br4800);
  // Shows that the setter left the terminal alone and that it was not at 4800 to begin with.
  EXPECT_NE(SpeedOf(peer.SlaveFd()), B4800);
  port.Open();
  EXPECT_EQ(SpeedOf(peer.SlaveFd()), B4800);
}

TEST_F(ComPortTest, IsHeldExclusively) {
  port.Open();
  TComPort second;
  second.SetDevicePath(peer.SlavePath());
  // 16 is EBUSY. Only the beginning is compared, since the text in the brackets varies.
  ExpectComError([&] { second.Open(); }, "Unable to open com port: 16 (", false);
  EXPECT_FALSE(second.IsOpen());
  port.Close();
  second.Open(); // free again once closed
  EXPECT_TRUE(second.IsOpen());
}

TEST_F(ComPortTest, OpenOnAnOpenPortReopensAndCloseOnAClosedPortDoesNothing) {
  port.Open();
  port.Open(); // an open port is closed first, so its own exclusive hold is no obstacle
  EXPECT_TRUE(port.IsOpen());
  port.Close();
  port.Close();
  EXPECT_FALSE(port.IsOpen());
}

TEST_F(ComPortTest, ChangingThePortOfAnOpenPortMovesToTheNewDevice) {
  ScopedEnvironment environment;
  // Must come before the two Set calls, as it unsets every DIZAZUZ_COMn, theirs included.
  environment.ClearComNames();
  PtyPair other;
  environment.Set("DIZAZUZ_COM1", peer.SlavePath());
  environment.Set("DIZAZUZ_COM2", other.SlavePath());
  port.SetDevicePath("");
  // Port 0 is COM1 and so leads to the peer; port 1 below is COM2 and leads to the other terminal.
  port.SetPort(0);
  port.Open();

  port.SetPort(1);
  EXPECT_TRUE(port.IsOpen());
  EXPECT_EQ(port.Write("x", true), 1);
  // The byte coming out of the other terminal proves that the device changed, not just the number.
  EXPECT_EQ(other.Receive(1), "x");
  TComPort first; // the old device is free
  first.SetDevicePath(peer.SlavePath());
  // Would raise 16 if the port still held its former device.
  EXPECT_NO_THROW(first.Open());
}

TEST(ComPortOpenErrorTest, NamesTheGroupThatGrantsAccess) {
  const group* dialout = getgrnam("dialout");
  if (dialout == nullptr) {
    GTEST_SKIP() << "no dialout group on this machine";
  }
  TempDir folder;
  const std::string device = (folder.Path() / "ttyUSB0").string();
  std::ofstream(device).put('\n');
  // An ordinary user can give a file only to a group they belong to, so a refusal skips the test
  // instead of failing it.
  if (chown(device.c_str(), getuid(), dialout->gr_gid) != 0) {
    GTEST_SKIP() << "cannot give the file to the dialout group";
  }
  // The error is passed in directly, because the test owns the file and a real open would not be
  // refused. The group in the message is the one the file was just given.
  ExpectComError([&] { RaiseOpenError(device, "COM1", EACCES); },
                 "Unable to open com port: 13 (no permission to use " + device +
                     ": it is granted to the group \"dialout\"",
                 false);
}

TEST(ComPortOpenErrorTest, AMissingDeviceSaysSo) {
  TComPort port;
  port.SetDevicePath("/nonexistent/ttyUSB9");
  // Here the whole text is compared, so the path and the system's wording for error 2 must both
  // match.
  ExpectComError([&] { port.Open(); },
                 "Unable to open com port: 2 (/nonexistent/ttyUSB9: No such file or directory)");
}

} // namespace
} // namespace dz::test
