// Installs this build into a temporary prefix, as `cmake --install` does for a user or a
// package, and starts the installed command-line tool through its link in bin/.

#include "support/test_paths.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>

namespace dz {
namespace {

namespace fs = std::filesystem;

struct Outcome {
  int exitCode = -1;
  std::string output; // standard output and standard error together
};

std::string Quoted(const fs::path& path) {
  // Appended, not added: GCC 12 at -O3 warns falsely on a literal plus a temporary.
  std::string quoted = "'";
  quoted += path.string();
  quoted += '\'';
  return quoted;
}

Outcome RunShell(const std::string& command) {
  Outcome outcome;
  FILE* pipe = popen((command + " 2>&1").c_str(), "r");
  if (pipe == nullptr) {
    return outcome;
  }
  std::array<char, 4096> buffer{};
  std::size_t got = 0;
  while ((got = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0) {
    outcome.output.append(buffer.data(), got);
  }
  const int status = pclose(pipe);
  outcome.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return outcome;
}

TEST(InstallTest, TheInstalledToolFindsTheMessageFileBesideTheRealExecutable) {
  test::TempDir prefix;
  const fs::path build = test::BinDir().parent_path();
  const Outcome install =
      RunShell("cmake --install " + Quoted(build) + " --prefix " + Quoted(prefix.Path()));
  ASSERT_EQ(install.exitCode, 0) << install.output;

  const fs::path programs = prefix.Path() / "lib" / "dizazuz";
  const fs::path link = prefix.Path() / "bin" / "dizazuz-cli";
  EXPECT_TRUE(fs::is_regular_file(programs / "DIZAZUZ.MSG"));
  ASSERT_TRUE(fs::is_symlink(link));
  EXPECT_TRUE(fs::read_symlink(link).is_relative()) << "the prefix must stay movable";
  EXPECT_EQ(fs::canonical(link), fs::canonical(programs / "dizazuz-cli"));
  const fs::path share = prefix.Path() / "share";
  const fs::path desktopEntry = share / "applications" / "dizazuz.desktop";
  const Outcome valid = RunShell("desktop-file-validate " + Quoted(desktopEntry));
  EXPECT_EQ(valid.exitCode, 0) << valid.output;
  EXPECT_EQ(valid.output, "") << "warnings and hints count too";
  EXPECT_TRUE(fs::is_regular_file(share / "icons" / "hicolor" / "48x48" / "apps" / "dizazuz.png"));
  const fs::path metainfo = share / "metainfo" / "com.morviskcontrols.dizazuz.metainfo.xml";
  const Outcome listed = RunShell("appstreamcli validate --no-net --pedantic " + Quoted(metainfo));
  EXPECT_EQ(listed.exitCode, 0) << listed.output;
  EXPECT_EQ(listed.output.find("W:"), std::string::npos) << listed.output;
  EXPECT_EQ(listed.output.find("I:"), std::string::npos) << listed.output;
  EXPECT_EQ(RunShell("grep -c @ " + Quoted(metainfo)).output, "0\n") << "a release left unfilled";
  EXPECT_TRUE(
      fs::is_regular_file(share / "icons" / "hicolor" / "scalable" / "apps" / "dizazuz.svg"));
  // The documents a package needs and the ones Help > User Guide and the demo use.
  const fs::path doc = share / "doc" / "dizazuz";
  for (const char* file :
       {"copyright", "changelog.gz", "user-guide.md", "screenshots/main-window.png",
        "examples/texts-en.txt", "examples/texte-de.txt"}) {
    EXPECT_TRUE(fs::is_regular_file(doc / file)) << file;
  }
  // Manual pages are made wherever the build could run the programs (not under sanitizers).
  for (const std::string program : {"dizazuz", "dizazuz-cli", "dizazuz-sim"}) {
    if (fs::exists(build / "man" / (program + ".1"))) {
      EXPECT_TRUE(fs::is_regular_file(share / "man" / "man1" / (program + ".1.gz"))) << program;
    }
  }

  // A file that does not exist: with the catalog found, the tool reports the file in the
  // catalog's words; without it, it names the message file it looked for.
  const std::string command = "DIZAZUZ_SETTINGS=" + Quoted(prefix.Path() / "settings.reg") + " " +
                              Quoted(link) + " --language English info " +
                              Quoted(prefix.Path() / "none.txt");
  const Outcome found = RunShell(command);
  EXPECT_EQ(found.exitCode, 1) << found.output;
  EXPECT_EQ(found.output.find("DIZAZUZ.MSG"), std::string::npos) << found.output;
  EXPECT_NE(found.output.find("none.txt"), std::string::npos) << found.output;

  fs::remove(programs / "DIZAZUZ.MSG");
  const Outcome missing = RunShell(command);
  EXPECT_EQ(missing.exitCode, 1);
  EXPECT_NE(missing.output.find((programs / "DIZAZUZ.MSG").string()), std::string::npos)
      << missing.output;
}

} // namespace
} // namespace dz
