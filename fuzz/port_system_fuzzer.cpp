// What sysfs and /proc tell about serial devices, as a fake tree holds it: any bytes in the
// adapter's descriptor strings, its interface number and tty type, the by-id link's name,
// the lock table and a process's command name. The layout of an input: a byte choosing the
// device's family, then fields for the tty type, idVendor, idProduct, manufacturer,
// product, serial, bInterfaceNumber, the by-id name, the lock table and the command name.
// - Scanning never crashes or hangs, and names the planted device once at most.
// - What the scan repeats of the adapter is short and holds no control character.
// - A holder found is the planted process, which holds the device open.

#include "comm/port_holder.h"
#include "comm/port_scan.h"
#include "fuzz_files.h"
#include "fuzz_input.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace {

namespace fs = std::filesystem;
using dz::fuzz::Finding;

constexpr int kPid = 4711;

bool Readable(const std::string& attribute) {
  return attribute.size() <= 256 && std::ranges::none_of(attribute, [](char c) {
           return static_cast<unsigned char>(c) < 0x20 || c == 0x7F;
         });
}

void PlantSys(const fs::path& sys, const std::string& name, dz::fuzz::FuzzInput& input) {
  const fs::path usb = sys / "devices" / "usb1" / "1-1";
  const fs::path interface = usb / "1-1:1.0";
  const fs::path tty = interface / name;
  fs::create_directories(tty);
  fs::create_directories(sys / "class" / "tty");
  fs::create_directory_symlink(tty, sys / "class" / "tty" / name);
  fs::create_directory_symlink(interface, tty / "device");
  dz::fuzz::WriteFile(tty / "type", input.Field());
  for (const char* attribute : {"idVendor", "idProduct", "manufacturer", "product", "serial"}) {
    dz::fuzz::WriteFile(usb / attribute, input.Field());
  }
  dz::fuzz::WriteFile(interface / "bInterfaceNumber", input.Field());
}

void PlantById(const fs::path& dev, const std::string& name, const std::string& link) {
  if (link.empty() || link.size() > 255 || link == "." || link == ".." ||
      link.find('/') != std::string::npos || link.find('\0') != std::string::npos) {
    return;
  }
  fs::create_directories(dev / "serial" / "by-id");
  fs::create_symlink("../../" + name, dev / "serial" / "by-id" / link);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static dz::fuzz::ScratchDir dir;
  dz::fuzz::FuzzInput input(data, size);
  const fs::path root = dir.File("tree");
  std::error_code ignored;
  fs::remove_all(root, ignored);
  const fs::path sys = root / "sys";
  const fs::path dev = root / "dev";
  const fs::path proc = root / "proc";
  fs::create_directories(dev);

  constexpr std::array<std::string_view, 3> kNames = {"ttyUSB0", "ttyACM3", "ttyS1"};
  const std::string name{kNames[input.Byte() % kNames.size()]};
  dz::fuzz::WriteFile(dev / name, "");
  PlantSys(sys, name, input);
  PlantById(dev, name, input.Field());

  for (const dz::SerialDevice& device : dz::ScanSerialDevices({.sys = sys, .dev = dev})) {
    if (device.name != name || device.identity.empty()) {
      Finding("the scan names a device that is not there, or no identity");
    }
    for (const std::string* said : {&device.manufacturer, &device.product, &device.serial}) {
      if (!Readable(*said)) {
        Finding("an adapter's descriptor string is repeated unreadable");
      }
    }
  }

  const fs::path process = proc / std::to_string(kPid);
  fs::create_directories(process / "fd");
  dz::fuzz::WriteFile(proc / "locks", input.Field());
  dz::fuzz::WriteFile(process / "comm", std::string{input.Rest()});
  if ((input.Rest().size() % 2) == 1) {
    fs::create_symlink(dev / name, process / "fd" / "3");
  }
  if (const auto holder = dz::FindPortHolder((dev / name).string(), proc.string());
      holder && holder->pid != kPid) {
    Finding("a holder was named that holds nothing");
  }
  return 0;
}
