// Which device each COM name stands for, on a fake sysfs and /dev tree: USB adapters
// behind a hub, a modem-class (ACM) device, on-board UARTs and the kernel's placeholders.

#include "comm/port_names.h"

#include "comm/com_port_fixture.h"
#include "support/test_paths.h"

#include <fstream>

namespace dz::test {
namespace {

namespace fs = std::filesystem;

struct UsbAdapter {
  std::string tty;    // "ttyUSB0"
  std::string socket; // "1-1.2": where on the bus it is plugged in
  std::string vendor, productId, manufacturer, product, serial;
  std::string byId; // link name under /dev/serial/by-id; empty for none
};

class FakeMachine {
public:
  FakeMachine() { fs::create_directories(Sys() / "class" / "tty"); }

  fs::path Sys() const { return m_root.Path() / "sys"; }
  fs::path Dev() const { return m_root.Path() / "dev"; }
  PortRoots Roots() const { return {Sys(), Dev()}; }
  std::string Device(const std::string& name) const { return (Dev() / name).string(); }

  void Plug(const UsbAdapter& adapter) {
    const fs::path usb = Sys() / "devices" / "pci0000:00" / "usb1" / adapter.socket;
    const fs::path interface = usb / (adapter.socket + ":1.0");
    Attribute(usb, "idVendor", adapter.vendor);
    Attribute(usb, "idProduct", adapter.productId);
    Attribute(usb, "manufacturer", adapter.manufacturer);
    Attribute(usb, "product", adapter.product);
    if (!adapter.serial.empty()) {
      Attribute(usb, "serial", adapter.serial);
    }
    Attribute(interface, "bInterfaceNumber", "00");
    const fs::path hardware =
        adapter.tty.starts_with("ttyACM") ? interface : interface / adapter.tty;
    fs::create_directories(hardware);
    Tty(adapter.tty, hardware);
    if (!adapter.byId.empty()) {
      fs::create_directories(Dev() / "serial" / "by-id");
      fs::create_symlink("../../" + adapter.tty, Dev() / "serial" / "by-id" / adapter.byId);
    }
  }
  // An on-board port; `uartType` 0 is the kernel's placeholder without a UART.
  void OnBoard(const std::string& tty, int uartType) {
    const fs::path hardware = Sys() / "devices" / "platform" / "serial8250";
    fs::create_directories(hardware);
    const fs::path dir = Tty(tty, hardware);
    Attribute(dir, "type", std::to_string(uartType));
  }
  // A terminal without hardware behind it (tty0, console, ptmx).
  void Virtual(const std::string& tty) {
    fs::create_directories(Sys() / "class" / "tty" / tty);
    Node(tty);
  }
  // udev's name for the socket `adapter` is plugged into.
  std::string LinkByPath(const UsbAdapter& adapter) {
    const std::string name = "pci-0000:00:14.0-usb-0:" + adapter.socket + ":1.0-port0";
    fs::create_directories(Dev() / "serial" / "by-path");
    fs::create_symlink("../../" + adapter.tty, Dev() / "serial" / "by-path" / name);
    return name;
  }
  void Unplug(const std::string& tty) {
    fs::remove_all(Sys() / "class" / "tty" / tty);
    fs::remove(Dev() / tty);
  }

private:
  static void Attribute(const fs::path& dir, const std::string& name, const std::string& value) {
    fs::create_directories(dir);
    std::ofstream(dir / name) << value << '\n';
  }
  void Node(const std::string& tty) {
    fs::create_directories(Dev());
    std::ofstream(Dev() / tty).put('\n');
  }
  fs::path Tty(const std::string& tty, const fs::path& hardware) {
    const fs::path dir = Sys() / "class" / "tty" / tty;
    fs::create_directories(dir);
    fs::create_directory_symlink(hardware, dir / "device");
    Node(tty);
    return dir;
  }

  TempDir m_root;
};

const UsbAdapter kFtdi{
    "ttyUSB0", "1-1.2",           "0403",     "6001",
    "FTDI",    "FT232R USB UART", "A10K3XYZ", "usb-FTDI_FT232R_USB_UART_A10K3XYZ-if00-port0"};
// Two of a kind without serial numbers, on one hub: only the socket tells them apart, and
// udev gives them one by-id name between them (the later one wins it).
const UsbAdapter kCheapA{"ttyUSB1", "1-1.3", "1a86", "7523", "QinHeng", "USB Serial", "", ""};
const UsbAdapter kCheapB{"ttyUSB2", "1-1.4",      "1a86", "7523",
                         "QinHeng", "USB Serial", "",     "usb-1a86_USB_Serial-if00-port0"};
const UsbAdapter kAcm{"ttyACM0",
                      "1-2",
                      "2341",
                      "0043",
                      "Arduino (www.arduino.cc)",
                      "Uno",
                      "75830303",
                      "usb-Arduino__www.arduino.cc__Uno_75830303-if00"};

// Two cheap adapters that report one vendor, product and serial number.
const UsbAdapter kTwinA{"ttyUSB0", "1-1.3", "10c4", "ea60", "Silicon Labs", "CP2102", "0001", ""};
const UsbAdapter kTwinB{"ttyUSB1", "1-1.4", "10c4", "ea60", "Silicon Labs", "CP2102", "0001", ""};

class ComPortNamesTest : public testing::Test {
protected:
  ComPortNamesTest() { environment.ClearComNames(); }
  ComPortNames Names() const { return ComPortNames(machine.Roots()); }

  ScopedEnvironment environment;
  FakeMachine machine;
};

TEST_F(ComPortNamesTest, NumbersUsbThenAcmThenRealUartsInNaturalOrder) {
  machine.OnBoard("ttyS10", 4);
  machine.OnBoard("ttyS0", 4);
  machine.OnBoard("ttyS1", 0);
  machine.Plug(kAcm);
  machine.Plug({"ttyUSB10", "1-3", "0403", "6001", "FTDI", "FT232R USB UART", "B2", ""});
  machine.Plug(kCheapB);
  machine.Plug(kFtdi);
  machine.Virtual("tty0");
  machine.Virtual("ttyUSBx");
  const std::vector<ComPortEntry> entries = Names().List();
  const std::vector<std::string> expected{"ttyUSB0", "ttyUSB2", "ttyUSB10",
                                          "ttyACM0", "ttyS0",   "ttyS10"};
  ASSERT_EQ(entries.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(entries[i].name, "COM" + std::to_string(i + 1));
    EXPECT_EQ(entries[i].device, machine.Device(expected[i]));
  }
  EXPECT_EQ(Names().DeviceOf(3), machine.Device("ttyUSB10"));
  EXPECT_EQ(Names().DeviceOf(7), std::nullopt);
}

TEST_F(ComPortNamesTest, EachPortIsNamedAsItsAdapterReportsItself) {
  machine.Plug(kFtdi);
  machine.Plug(kAcm);
  machine.OnBoard("ttyS0", 4);
  const std::vector<ComPortEntry> entries = Names().List();
  ASSERT_EQ(entries.size(), 3U);
  EXPECT_EQ(entries[0].description, "ttyUSB0  FTDI FT232R USB UART (A10K3XYZ)");
  EXPECT_EQ(entries[0].byId, (machine.Dev() / "serial" / "by-id" / kFtdi.byId).string());
  EXPECT_EQ(entries[1].description, "ttyACM0  Arduino (www.arduino.cc) Uno (75830303)");
  EXPECT_EQ(entries[2].description, "ttyS0");
  EXPECT_EQ(entries[2].byId, "");
  EXPECT_EQ(entries[2].identity, "tty:ttyS0");
}

// The identity follows an adapter with a serial number into another socket, and tells
// two identical adapters without one apart by their sockets.
TEST_F(ComPortNamesTest, IdentityFindsTheSameAdapterAfterReplugging) {
  machine.Plug(kFtdi);
  machine.Plug(kCheapA);
  machine.Plug(kCheapB);
  const std::vector<ComPortEntry> before = Names().List();
  ASSERT_EQ(before.size(), 3U);
  EXPECT_NE(before[1].identity, before[2].identity);
  EXPECT_EQ(before[1].adapter, before[2].adapter);

  // The FTDI adapter comes back in another socket as ttyUSB3, after the others.
  machine.Unplug("ttyUSB0");
  fs::remove(machine.Dev() / "serial" / "by-id" / kFtdi.byId);
  UsbAdapter moved = kFtdi;
  moved.tty = "ttyUSB3";
  moved.socket = "1-1.1";
  machine.Plug(moved);
  const std::optional<ComPortEntry> ftdi = Names().FindIdentity(before[0].identity);
  ASSERT_TRUE(ftdi);
  EXPECT_EQ(ftdi->name, "COM3");
  EXPECT_EQ(ftdi->device, machine.Device("ttyUSB3"));
  const std::optional<ComPortEntry> cheapB = Names().FindIdentity(before[2].identity);
  ASSERT_TRUE(cheapB);
  EXPECT_EQ(cheapB->device, machine.Device("ttyUSB2"));

  machine.Unplug("ttyUSB1");
  EXPECT_EQ(Names().FindIdentity(before[1].identity), std::nullopt);
  EXPECT_EQ(Names().FindIdentity(""), std::nullopt);
}

TEST_F(ComPortNamesTest, TheEnvironmentNamesADeviceForItsNumber) {
  machine.Plug(kFtdi);
  machine.Plug(kCheapA);
  PtyPair pty;
  environment.Set("DIZAZUZ_COM2", pty.SlavePath());
  EXPECT_EQ(Names().DeviceOf(1), machine.Device("ttyUSB0"));
  EXPECT_EQ(Names().DeviceOf(2), pty.SlavePath());
  const std::vector<ComPortEntry> entries = Names().List();
  ASSERT_EQ(entries.size(), 3U) << "the adapter that COM2 would name moves on to COM3";
  EXPECT_EQ(entries[1].device, pty.SlavePath());
  EXPECT_EQ(entries[1].description, pty.SlavePath());
  EXPECT_EQ(entries[2].device, machine.Device("ttyUSB1"));
  EXPECT_EQ(Names().DeviceOf(3), machine.Device("ttyUSB1"));
}

TEST_F(ComPortNamesTest, AVariableMovesTheLocalDevicesOnRatherThanHidingThem) {
  machine.OnBoard("ttyS0", 4);
  PtyPair pty;
  environment.Set("DIZAZUZ_COM1", pty.SlavePath());
  const std::vector<ComPortEntry> entries = Names().List();
  ASSERT_EQ(entries.size(), 2U);
  EXPECT_EQ(entries[0].device, pty.SlavePath());
  EXPECT_EQ(entries[1].name, "COM2");
  EXPECT_EQ(entries[1].device, machine.Device("ttyS0"));
  EXPECT_EQ(Names().DeviceOf(2), machine.Device("ttyS0"));
}

TEST_F(ComPortNamesTest, ListsEveryNumberUpToTheHighestPresentOne) {
  PtyPair pty;
  environment.Set("DIZAZUZ_COM3", pty.SlavePath());
  const std::vector<ComPortEntry> entries = Names().List();
  ASSERT_EQ(entries.size(), 3U);
  EXPECT_EQ(entries[0].name, "COM1");
  EXPECT_EQ(entries[0].device, "");
  EXPECT_EQ(entries[0].identity, "");
  EXPECT_EQ(entries[2].name, "COM3");

  environment.Set("DIZAZUZ_COM3", machine.Device("gone")); // named but not there
  EXPECT_TRUE(Names().List().empty());

  // A port on a serial device server counts as present: only connecting can tell.
  environment.Set("DIZAZUZ_COM3", "socket://[::1]:4001");
  ASSERT_EQ(Names().List().size(), 3U);
  EXPECT_EQ(Names().List()[2].device, "socket://[::1]:4001");
  EXPECT_EQ(Names().Resolve("com3"), "socket://[::1]:4001");
}

// Adapters with one identity are told apart by their sockets, and a choice of one never
// finds the other: not while both are there, and not after one is pulled out.
TEST_F(ComPortNamesTest, TwinAdaptersAreToldApartByTheirSockets) {
  machine.Plug(kTwinA);
  machine.Plug(kTwinB);
  const std::string pathA = machine.LinkByPath(kTwinA);
  const std::string pathB = machine.LinkByPath(kTwinB);
  const std::vector<ComPortEntry> both = Names().List();
  ASSERT_EQ(both.size(), 2U);
  EXPECT_NE(both[0].identity, both[1].identity);
  EXPECT_EQ(both[0].adapter, both[1].adapter);
  EXPECT_EQ(both[1].byPath, (machine.Dev() / "serial" / "by-path" / pathB).string());
  EXPECT_EQ(Names().FindIdentity(both[1].identity)->device, machine.Device("ttyUSB1"));
  EXPECT_EQ(Names().Resolve(pathA), (machine.Dev() / "serial" / "by-path" / pathA).string());

  // A is pulled out: B alone reports the plain identity, and is still the one chosen as B.
  machine.Unplug("ttyUSB0");
  fs::remove(machine.Dev() / "serial" / "by-path" / pathA);
  const std::optional<ComPortEntry> b = Names().FindIdentity(both[1].identity);
  ASSERT_TRUE(b);
  EXPECT_EQ(b->name, "COM1");
  EXPECT_EQ(b->device, machine.Device("ttyUSB1"));
  EXPECT_EQ(Names().FindIdentity(both[0].identity), std::nullopt);
  EXPECT_EQ(Names().Resolve(pathA), std::nullopt);

  // A comes back in B's old socket while B moves: the choice of B follows the socket.
  machine.Unplug("ttyUSB1");
  UsbAdapter movedA = kTwinA;
  movedA.socket = kTwinB.socket;
  UsbAdapter movedB = kTwinB;
  movedB.socket = kTwinA.socket;
  machine.Plug(movedA);
  machine.Plug(movedB);
  EXPECT_EQ(Names().FindIdentity(both[1].identity)->device, machine.Device("ttyUSB0"));
}

TEST_F(ComPortNamesTest, ResolvesComNamesDevicePathsAndStableNames) {
  machine.Plug(kFtdi);
  machine.Plug(kAcm);
  const std::string byId = (machine.Dev() / "serial" / "by-id" / kAcm.byId).string();
  struct Case {
    std::string argument;
    std::optional<std::string> device;
  };
  const Case cases[] = {
      {"COM2", machine.Device("ttyACM0")},
      {"com1", machine.Device("ttyUSB0")},
      {"COM3", std::nullopt},
      {"COM0", std::nullopt},
      {"COM99999999999", std::nullopt},
      {"/dev/ttyXYZ", "/dev/ttyXYZ"},
      {"ttyUSB0", machine.Device("ttyUSB0")},
      {"ttyUSB7", std::nullopt},
      {kAcm.byId, byId},
      {byId, byId},
      {"", std::nullopt},
  };
  for (const Case& test : cases) {
    EXPECT_EQ(Names().Resolve(test.argument), test.device) << test.argument;
  }
}

// Listing reads sysfs and /dev only: a node that open would refuse (here a folder) is
// listed all the same, and an adapter pulled out after the listing is no longer found.
TEST_F(ComPortNamesTest, ListingOpensNothingAndAnUnplugShowsAtOnce) {
  machine.Plug(kFtdi);
  fs::remove(machine.Dev() / "ttyUSB0");
  fs::create_directory(machine.Dev() / "ttyUSB0");
  const std::vector<ComPortEntry> entries = Names().List();
  ASSERT_EQ(entries.size(), 1U);
  machine.Unplug("ttyUSB0");
  EXPECT_EQ(Names().FindIdentity(entries[0].identity), std::nullopt);
  EXPECT_TRUE(Names().List().empty());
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
