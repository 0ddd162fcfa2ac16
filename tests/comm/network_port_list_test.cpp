// The network ports kept in the settings store, and how the port list shows them.

#include "comm/network_port_list.h"

#include "support/test_paths.h"

#include <gtest/gtest.h>

#include <fstream>

namespace dz {
namespace {

TEST(NetworkPortListTest, KeptPortsRoundTripThroughTheStoreAndAShorterListReplacesALonger) {
  const test::TempDir dir;
  const auto file = dir.Path() / "DIZAZUZ32.reg";
  // The entries carry what a text store could garble: a comma and double quotes in a name,
  // brackets in a URL, an upper-case scheme that must keep its case.
  const std::vector<NetworkPortEntry> three{{"Hall 3", "rfc2217://10.0.3.20:4001"},
                                            {"Gate, \"east\"", "socket://[fe80::2]:23"},
                                            {"Yard", "SOCKET://yard-display:4002"}};
  {
    TnRegistry store{file};
    WriteNetworkPorts(store, three);
  }
  // A new store object reads the file after the writing one is destroyed, so the comparison rests
  // on what reached the disk.
  EXPECT_EQ(ReadNetworkPorts(TnRegistry{file}), three);
  {
    TnRegistry store{file};
    WriteNetworkPorts(store, std::vector<NetworkPortEntry>{three[1]});
  }
  // The second entry now stands first, and nothing of the former three may show behind it.
  EXPECT_EQ(ReadNetworkPorts(TnRegistry{file}), std::vector<NetworkPortEntry>{three[1]});
}

TEST(NetworkPortListTest, EntriesThatCannotBeUsedAreLeftOut) {
  const test::TempDir dir;
  const auto file = dir.Path() / "DIZAZUZ32.reg";
  // The temporary stream closes the file at the end of this statement, before the read below.
  std::ofstream{file}
      << "REGEDIT4\r\n\r\n"
         "[HKEY_LOCAL_MACHINE\\SOFTWARE\\MorviskControls\\DIZAZUZ32\\CurrentVersion]\r\n"
         "\"NetworkPorts\"=dword:00000004\r\n"
         "\"NetworkPortName1\"=\"\"\r\n"
         "\"NetworkPortUrl1\"=\"socket://a:1\"\r\n"
         "\"NetworkPortName2\"=\"Bad\"\r\n"
         "\"NetworkPortUrl2\"=\"/dev/ttyS0\"\r\n"
         "\"NetworkPortName3\"=\"Good\"\r\n"
         "\"NetworkPortUrl3\"=\"rfc2217://b:2\"\r\n";
  // Entry 1 has an empty name, 2 a device path as URL, and 4 is counted but absent; reading passes
  // over 1 and 2 to reach 3.
  EXPECT_EQ(ReadNetworkPorts(TnRegistry{file}),
            (std::vector<NetworkPortEntry>{{"Good", "rfc2217://b:2"}}));
  const ComPortEntry entry = SelectorEntry({"Good", "rfc2217://b:2"});
  EXPECT_EQ(entry.name, "Good");
  EXPECT_EQ(entry.device, "rfc2217://b:2");
  EXPECT_FALSE(entry.identity.empty());
}

} // namespace
} // namespace dz
