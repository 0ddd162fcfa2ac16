// Which device each COM name stands for, on a fake /dev tree.

#include "comm/port_names.h"

#include "comm/com_port_fixture.h"
#include "support/test_paths.h"

#include <fstream>
#include <set>

namespace dz::test {
namespace {

namespace fs = std::filesystem;

class ComPortNamesTest : public testing::Test {
protected:
  ComPortNamesTest() { environment.ClearComNames(); }

  void MakeDevices(std::initializer_list<const char*> names) {
    for (const char* name : names) {
      std::ofstream(dev.Path() / name).put('\n');
    }
  }
  std::string Device(const char* name) const { return (dev.Path() / name).string(); }

  // ttyS0 and ttyS10 have a UART; the other ttyS are placeholders of the kernel.
  ComPortNames Names() const {
    return ComPortNames(dev.Path(), [](const fs::path& device) {
      static const std::set<std::string> withUart{"ttyS0", "ttyS10"};
      return withUart.count(device.filename().string()) == 1;
    });
  }

  ScopedEnvironment environment;
  TempDir dev;
};

TEST_F(ComPortNamesTest, NumbersUsbThenAcmThenSerialInNaturalOrder) {
  MakeDevices({"ttyS10", "ttyUSB10", "ttyS2", "ttyACM0", "ttyUSB2", "ttyS0", "ttyUSB0",
               "tty0", "ttyUSBx", "ttyS", "console"});
  const std::vector<ComPortEntry> entries = Names().List();
  const std::vector<std::string> expected{"ttyUSB0", "ttyUSB2", "ttyUSB10", "ttyACM0",
                                          "ttyS0", "ttyS10"};
  ASSERT_EQ(entries.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(entries[i].name, "COM" + std::to_string(i + 1));
    EXPECT_EQ(entries[i].device, Device(expected[i].c_str()));
  }
  EXPECT_EQ(Names().DeviceOf(3), Device("ttyUSB10"));
  EXPECT_EQ(Names().DeviceOf(7), std::nullopt);
}

TEST_F(ComPortNamesTest, TheEnvironmentNamesADeviceForItsNumber) {
  MakeDevices({"ttyUSB0", "ttyUSB1"});
  PtyPair pty;
  environment.Set("DIZAZUZ_COM2", pty.SlavePath());
  EXPECT_EQ(Names().DeviceOf(1), Device("ttyUSB0"));
  EXPECT_EQ(Names().DeviceOf(2), pty.SlavePath());
  const std::vector<ComPortEntry> entries = Names().List();
  ASSERT_EQ(entries.size(), 2U);
  EXPECT_EQ(entries[1].device, pty.SlavePath());
}

TEST_F(ComPortNamesTest, ListsEveryNumberUpToTheHighestPresentOne) {
  PtyPair pty;
  environment.Set("DIZAZUZ_COM3", pty.SlavePath());
  const std::vector<ComPortEntry> entries = Names().List();
  ASSERT_EQ(entries.size(), 3U);
  EXPECT_EQ(entries[0].name, "COM1");
  EXPECT_EQ(entries[0].device, "");
  EXPECT_EQ(entries[2].name, "COM3");

  environment.Set("DIZAZUZ_COM3", Device("gone")); // named but not there
  EXPECT_TRUE(Names().List().empty());
}

TEST_F(ComPortNamesTest, ResolvesComNamesAndDevicePaths) {
  MakeDevices({"ttyUSB0", "ttyACM0"});
  struct Case {
    const char* argument;
    std::optional<std::string> device;
  };
  const Case cases[] = {
      {"COM2", Device("ttyACM0")},      {"com1", Device("ttyUSB0")},
      {"COM3", std::nullopt},           {"COM0", std::nullopt},
      {"COM99999999999", std::nullopt}, {"/dev/ttyXYZ", "/dev/ttyXYZ"},
      {"ttyUSB0", Device("ttyUSB0")},   {"ttyUSB7", std::nullopt},
      {"", std::nullopt},
  };
  for (const Case& test : cases) {
    EXPECT_EQ(Names().Resolve(test.argument), test.device) << test.argument;
  }
}

TEST_F(ComPortNamesTest, APortOpensTheDeviceItsComNameStandsFor) {
  PtyPair pty;
  environment.Set("DIZAZUZ_COM4", pty.SlavePath());
  TComPort port;
  port.SetPort(3);
  port.Open();
  EXPECT_EQ(port.Write("ok", true), 2);
  EXPECT_EQ(pty.Receive(2), "ok");
}

} // namespace
} // namespace dz::test
