/*
 * Checks that a simulated display's memory and clock survive being saved to a text file and loaded
 * again, and that files written by hand are either filled up with defaults or refused with a
 * message naming the trouble. Each test works in a temporary folder, writes a file through
 * SaveMemoryFile or as raw bytes, and then looks at the loaded display, the file's text or the
 * error.
 */
#include "sim/memory_file.h"

#include "support/test_paths.h"

#include <gtest/gtest.h>

#include <fstream>

namespace dz::sim {
namespace {

using namespace std::string_literals;

void Write(const std::filesystem::path& path, const std::string& content) {
  // The stream is a temporary, so the file is flushed and closed at the end of this statement,
  // before a test loads it. Binary mode keeps \r\n as written.
  std::ofstream(path, std::ios::binary) << content;
}

std::string Read(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  // The size is asked first, so the file must exist: file_size throws if it does not.
  std::string content(std::filesystem::file_size(path), '\0');
  file.read(content.data(), static_cast<std::streamsize>(content.size()));
  return content;
}

TEST(MemoryFile, EveryByteOfTheMemorySurvivesSavingAndLoading) {
  test::TempDir dir;
  StoredDisplay display{DisplayMemory::Blank(*ModelNamed("VEK-91")),
                        ClockValue{24, 3, 3, 14, 7, 7}};
  DisplayMemory& memory = display.memory;
  // The quote and the backslash have a meaning in the file's own quoting, so they must be escaped
  // to come back. With the 23 dashes and 0xFF the setup is 32 bytes long.
  memory.setup = "3\"\\E1 01" + std::string(23, '-') + "\xFF";
  for (int byte = 0; byte < 256; ++byte) {
    memory.texts[static_cast<std::size_t>(byte / 48)][static_cast<std::size_t>(byte / 24 % 2)]
                [static_cast<std::size_t>(byte % 24)] = static_cast<char>(byte);
  }
  memory.texts[199][1] = "  leading spaces stay   ";
  memory.parameters[0] = 0x83;
  memory.parameters[199] = 0x00;
  SaveMemoryFile(dir.Path() / "mem", display);

  const StoredDisplay loaded = LoadMemoryFile(dir.Path() / "mem");
  EXPECT_EQ(loaded.memory.model.productIndex, 45);
  EXPECT_EQ(loaded.memory.setup, memory.setup);
  EXPECT_EQ(loaded.memory.texts, memory.texts);
  EXPECT_EQ(loaded.memory.parameters, memory.parameters);
  EXPECT_EQ(loaded.clock, display.clock);

  const std::string text = Read(dir.Path() / "mem");
  EXPECT_NE(text.find("model VEK-91\n"), std::string::npos);
  EXPECT_NE(text.find("clock 24-03-03 14:07 7\n"), std::string::npos);
  // Trailing spaces are left out of the file and put back on loading; the comparison of texts
  // above needs all 24 characters again.
  EXPECT_NE(text.find("text 199 1 \"  leading spaces stay\"\n"), std::string::npos);
  EXPECT_EQ(std::filesystem::directory_iterator(dir.Path())->path().filename(), "mem");
}

TEST(MemoryFile, HandWrittenFileFillsOnlyWhatItNames) {
  test::TempDir dir;
  // The doubled backslash puts the four characters \xf1 into the file, and the loader turns them
  // into one byte.
  Write(dir.Path() / "mem", "# test\r\nmodel vek-72 /n\r\n\r\ntext 5 0 \"Hi \\xf1\"\r\n");
  const StoredDisplay loaded = LoadMemoryFile(dir.Path() / "mem");
  EXPECT_EQ(loaded.memory.model.designation, "VEK-72 /N");
  EXPECT_EQ(loaded.memory.texts[5][0], "Hi \xF1" + std::string(16, ' '));
  EXPECT_EQ(loaded.memory.setup, kFactorySetup);
  // Without a clock entry the clock stays unset instead of getting a made-up time.
  EXPECT_FALSE(loaded.clock);
}

TEST(MemoryFile, MalformedEntriesNameTheirLine) {
  struct Case {
    std::string content;
    const char* says;
  };
  // Line numbers in messages count from 1. The last case is 2 MiB of #, which would pass as a
  // comment, so its size alone must refuse it.
  for (const Case& c :
       {Case{"text 1 0 \"x\"\n", ":1: the first entry must name the model"},
        Case{"model VEK-99\n", ":1: unknown model \"VEK-99\""},
        Case{"model VEK-70\ntext 100 0 \"x\"\n", ":2: expected a text number from 0 to 99"},
        Case{"model VEK-70\ntext 1 2 \"x\"\n", ":2: expected a line number"},
        Case{"model VEK-70\ntext 1 0 \"" + std::string(21, 'x') + "\"\n", "longer than the 20"},
        Case{"model VEK-70\ntext 1 0 \"\\q\"\n", "backslash"},
        Case{"model VEK-70\ntext 1 0 unquoted\n", "quoted"},
        Case{"model VEK-70\nclock 24-02-30 10:00 5\n", ":2: expected the clock"},
        Case{"model VEK-70\nparameter 1 256\n", "parameter byte"},
        Case{"model VEK-70\nmodel VEK-70\n", "only once"},
        Case{"model VEK-70\ncolour red\n", "unknown entry \"colour\""},
        Case{"# nothing\n", "names no display model"},
        Case{std::string(2 << 20, '#'), "too large"}}) {
    test::TempDir dir;
    Write(dir.Path() / "mem", c.content);
    try {
      LoadMemoryFile(dir.Path() / "mem");
      // Reports the failure and goes on with the next case; the cut to 40 characters keeps the 2
      // MiB content out of the output.
      ADD_FAILURE() << "loaded " << c.content.substr(0, 40);
    } catch (const MemoryFileError& error) {
      EXPECT_NE(std::string(error.what()).find(c.says), std::string::npos) << error.what();
    }
  }
}

TEST(MemoryFile, MissingFileAndUnwritableFolderAreReported) {
  test::TempDir dir;
  EXPECT_THROW(LoadMemoryFile(dir.Path() / "absent"), MemoryFileError);
  const StoredDisplay display{DisplayMemory::Blank(*ModelNamed("VEK-70")), std::nullopt};
  // Saving does not create missing parent folders.
  EXPECT_THROW(SaveMemoryFile(dir.Path() / "no" / "such" / "mem", display), MemoryFileError);
}

} // namespace
} // namespace dz::sim
