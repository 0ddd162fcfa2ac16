// The dizazuz-sim program as a user or a script starts it.

#include "common/format.h"
#include "common/strings.h"
#include "language/national_strings.h"
#include "support/file_bytes.h"
#include "support/scripted_ui.h"
#include "support/test_paths.h"
#include "texts/td_texts.h"
#include "tools/sim_client_fixture.h"

#include <gtest/gtest.h>

#include <csignal>
#include <fstream>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

// POSIX leaves it to the program to declare this; it is handed to posix_spawn so that the child
// gets the same environment as the test.
extern char** environ;

namespace dz::test {
namespace {

// dizazuz-sim with its standard input and output on pipes.
class SimProcess {
public:
  // Starts the program with input[0] as its standard input and output[1] as its standard output;
  // the opposite ends stay here as m_stdin and m_stdout.
  explicit SimProcess(std::vector<std::string> arguments) {
    std::array<int, 2> input{};
    std::array<int, 2> output{};
    if (pipe(input.data()) != 0 || pipe(output.data()) != 0) {
      throw std::runtime_error("no pipes");
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, input[0], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
    // File actions run in the order they were added, so the duplicates exist before the originals
    // are closed. The child must not keep input[1]: while it held a writing end of its own input,
    // closing m_stdin would never reach it as end of file.
    for (const int fd : {input[0], input[1], output[0], output[1]}) {
      posix_spawn_file_actions_addclose(&actions, fd);
    }
    const std::string program = (BinDir() / "dizazuz-sim").string();
    // By convention the program's own path comes first. The insertion has to precede the loop
    // below, as it may move the strings whose addresses argv collects.
    arguments.insert(arguments.begin(), program);
    std::vector<char*> argv;
    for (std::string& argument : arguments) {
      argv.push_back(argument.data());
    }
    argv.push_back(nullptr);
    // posix_spawn returns an error number instead of setting errno; zero means the child was
    // started.
    const int failed =
        posix_spawn(&m_pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    // The child's ends are closed here as well. With output[1] still open in this process,
    // ReadLine would wait for ever after the child has gone instead of seeing the end.
    posix_spawn_file_actions_destroy(&actions);
    ::close(input[0]);
    ::close(output[1]);
    m_stdin = input[1];
    m_stdout = fdopen(output[0], "r");
    if (failed != 0) {
      throw std::runtime_error("cannot start " + program);
    }
  }

  ~SimProcess() {
    CloseStdin();
    // Wait sets m_pid to -1, so a child already waited for is skipped. The check matters: kill
    // with -1 addresses every process the user may signal.
    if (m_pid > 0) {
      kill(m_pid, SIGKILL);
      Wait();
    }
    std::fclose(m_stdout);
  }

  // Blocks until the program has printed a line, and so also serves to wait for its start. Gives
  // an empty string at end of output; a line over 255 characters would come in pieces.
  std::string ReadLine() {
    std::array<char, 256> line{};
    if (std::fgets(line.data(), line.size(), m_stdout) == nullptr) {
      return {};
    }
    std::string text = line.data();
    if (!text.empty() && text.back() == '\n') {
      text.pop_back();
    }
    return text;
  }

  void CloseStdin() {
    // A test may close the input itself before the destructor does so again. Without the check the
    // second close could hit a descriptor that has since been reused.
    if (m_stdin >= 0) {
      ::close(m_stdin);
      m_stdin = -1;
    }
  }

  // Must come before Wait, which gives up the process id.
  void Signal(int signal) const { kill(m_pid, signal); }

  // The exit status; -1 when it did not exit normally.
  int Wait() {
    int status = 0;
    waitpid(m_pid, &status, 0);
    m_pid = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

private:
  pid_t m_pid = -1;
  int m_stdin = -1;
  std::FILE* m_stdout = nullptr;
};

TEST(SimExecutable, ServesTheDevicePrintedFirstAndSavesItsMemoryOnStdinEof) {
  TempDir dir;
  const auto link = dir.Path() / "com1";
  const auto memory = dir.Path() / "memory";
  SimProcess process({"--model", "VEK-91", "--link", link.string(), "--save", memory.string(),
                      "--until-stdin-eof"});
  const std::string device = process.ReadLine();
  ASSERT_TRUE(device.starts_with("/dev/pts/")) << device;
  EXPECT_EQ(std::filesystem::read_symlink(link), device);
  {
    // The client lives in its own block so that its end of the line is closed before the program
    // is told to finish.
    SimClient client(link.string());
    EXPECT_EQ(client.Exchange(Frame(0x84, "042" + std::string(48, 'v')), 1), kAckByte);
  }
  process.CloseStdin();
  EXPECT_EQ(process.Wait(), 0);
  // The 48 characters fill both 24-character lines of text 042; the file names the text without
  // leading zeros and counts its lines from 0.
  EXPECT_NE(ReadBytes(memory).find("text 42 0 \"" + std::string(24, 'v') + "\""),
            std::string::npos);
  // symlink_status looks at the link itself; exists(link) would follow it and also be false for a
  // link left dangling.
  EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(link)));

  // Loaded again, the memory answers as it was left.
  SimProcess again({"--load", memory.string()});
  SimClient client(again.ReadLine());
  // No model is named this time, yet the reply has 24-character lines. Its text starts at 7, after
  // ACK, STX, length, command and three digits: 7 + 48 + ETX makes 56.
  EXPECT_EQ(client.Exchange(Frame(0x80, "042"), 56).substr(7, 24), std::string(24, 'v'));
}

// The demonstration display: started with a sample file, it answers every text, switch and
// setup position a write of that file would have left in it.
TEST(SimExecutable, StartsHoldingAFileOfTexts) {
  const std::filesystem::path example = SourceDir() / "examples" / "texts-en.txt";
  NationalStringList catalog;
  ASSERT_EQ(catalog.Open("English", BinDir() / "DIZAZUZ.MSG"), CatalogStatus::Ok);
  ScriptedUi ui;
  TTdTexts texts{ui, catalog};
  ASSERT_TRUE(texts.LoadFromFile(example));
  // What is expected comes from reading the same file here with the program's own classes, so the
  // sample may be edited without touching this test.
  const TProductRecord& product = ProductRecord(texts.ProductIndex);

  SimProcess process({"--texts", example.string()});
  SimClient client(process.ReadLine());
  EXPECT_EQ(client.Exchange(Frame(0x83), 37).substr(4, 16),
            FitToWidth(16, std::string(product.Name)));
  const std::string setup = client.Exchange(Frame(0x81), 37).substr(4, 32);
  // Setup positions count from 1, the characters of the reply from 0.
  for (const int position : kFileSetupPositions) {
    EXPECT_EQ(setup[static_cast<std::size_t>(position - 1)], texts.SetupValue(position));
  }
  const auto lineWidth = static_cast<std::size_t>(product.LineWidth);
  for (int text = 0; text <= product.MaxTextNumber; ++text) {
    const std::string number = FormatOrRaw("%.3d", {static_cast<long long>(text)});
    const std::string reply = client.Exchange(Frame(0x80, number), 8 + 2 * lineWidth);
    EXPECT_EQ(reply.substr(7, 2 * lineWidth),
              FitToWidth(product.LineWidth, texts.GetDisplayLine(text, 0)) +
                  FitToWidth(product.LineWidth, texts.GetDisplayLine(text, 1)))
        << "text " << text;
  }
  // One flag byte for each text, numbers 0 to MaxTextNumber, and five bytes around them: ACK, STX,
  // length, command and ETX.
  const std::string flags = client.Exchange(Frame(0x86), 5 + product.MaxTextNumber + 1);
  EXPECT_EQ(
      flags.substr(4, product.MaxTextNumber + 1),
      std::string(texts.TextFlags.begin(), texts.TextFlags.begin() + product.MaxTextNumber + 1));
}

TEST(SimExecutable, SavesOnSigterm) {
  TempDir dir;
  const auto memory = dir.Path() / "memory";
  SimProcess process({"--model", "VEK-72", "--save", memory.string()});
  {
    SimClient client(process.ReadLine());
    EXPECT_EQ(client.Exchange(Frame(0x85, "1" + std::string(31, ' ')), 1), kAckByte);
  }
  process.Signal(SIGTERM);
  // Wait gives -1 for a process ended by a signal, so 0 shows that SIGTERM was handled and led to
  // an ordinary exit.
  EXPECT_EQ(process.Wait(), 0);
  EXPECT_NE(ReadBytes(memory).find("setup \"1" + std::string(31, ' ') + "\""), std::string::npos);
}

TEST(SimExecutable, ExitsAfterDroppingTheLine) {
  SimProcess process({"--drop-after", "0"});
  SimClient client(process.ReadLine());
  client.Send(Frame(0x80, "000"));
  EXPECT_TRUE(client.HungUp());
  // Standard input is still open and no signal was sent: the program ends by itself once the line
  // is dropped.
  EXPECT_EQ(process.Wait(), 0);
}

TEST(SimExecutable, RefusesWhatItCannotDo) {
  TempDir dir;
  const auto occupied = dir.Path() / "occupied";
  // The temporary stream is closed at the end of the statement, so the content is on disk before a
  // program is started.
  std::ofstream(occupied) << "keep me";
  const auto memory = dir.Path() / "memory";
  std::ofstream(memory) << "model VEK-70\n";
  // A file its reader had to change would put no file's texts on the display.
  const auto shifted = dir.Path() / "shifted.txt";
  std::ofstream(shifted, std::ios::binary) << "-- 000 --\r\na\r\n-- 001 --\r\nb\r\n\r\n";
  struct Case {
    std::vector<std::string> arguments;
    int status;
  };
  // Status 2 stands for arguments that cannot hold, such as an unknown model or one that
  // contradicts the loaded file; status 1 for a file or link path that cannot be used.
  for (const Case& c :
       {Case{{"--model", "VEK-99"}, 2}, Case{{"--load", memory.string(), "--model", "VEK-72"}, 2},
        Case{{"--load", (dir.Path() / "absent").string()}, 1},
        Case{{"--link", occupied.string()}, 1},
        Case{{"--texts", (dir.Path() / "absent.txt").string()}, 1},
        Case{{"--texts", shifted.string()}, 1}, Case{{"--texts", occupied.string()}, 1},
        Case{{"--texts", (SourceDir() / "examples" / "texts-en.txt").string(), "--model", "VEK-70"},
             2}}) {
    SimProcess process(c.arguments);
    // Each case must end unaided, as its input stays open; a program that began to serve would
    // keep this waiting.
    EXPECT_EQ(process.Wait(), c.status) << c.arguments[0];
  }
  // The file was named once as the link and once as the texts; neither may replace or change it.
  EXPECT_EQ(ReadBytes(occupied), "keep me");
}

} // namespace
} // namespace dz::test
