// dizazuz-cli serving several displays at once: the summary names each port as it was
// given, a failing display never stops the others, and Ctrl-C leaves every display either
// whole or named as not. The built dizazuz-cli and dizazuz-sim, each simulator on a
// pseudo-terminal of its own and every program in a process of its own on the system's
// clock, prove each command and Ctrl-C; the rest runs the same command lines in this
// process against displays played in process.

#include "in_process_cli.h"
#include "language/national_strings.h"
#include "platform/unique_fd.h"
#include "support/child_process.h"
#include "support/scripted_ui.h"
#include "support/test_paths.h"
#include "texts/td_texts.h"

#include <gtest/gtest.h>

#include <map>

#include <fstream>

#include <signal.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace dz {
namespace {

namespace fs = std::filesystem;
using test::Child;

class ManyPorts : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_EQ(catalog.Open("English", test::BinDir() / "DIZAZUZ.MSG"), CatalogStatus::Ok);
  }

  // Starts a simulated VEK-72 and returns the device it serves.
  std::string StartDisplay(std::vector<std::string> options) {
    std::vector<std::string> args{(test::BinDir() / "dizazuz-sim").string(), "--model", "VEK-72"};
    args.insert(args.end(), options.begin(), options.end());
    auto& display = m_displays.emplace_back(std::make_unique<Child>(std::move(args)));
    EXPECT_TRUE(display->WaitForOutput("\n", std::chrono::seconds(10))) << display->Err();
    const std::string& out = display->Out();
    return std::string(out.begin(), std::find(out.begin(), out.end(), '\n'));
  }

  // A text file for a VEK-72 with `count` texts, the first of them saying `first`.
  fs::path TextsFile(std::string_view name, int count, std::string_view first = "Hello") {
    test::ScriptedUi ui;
    TTdTexts texts{ui, catalog};
    texts.SetProduct(9, 20);
    texts.AddText(std::string{first} + "\rworld");
    for (int i = 1; i < count; ++i) {
      texts.AddText("Text " + std::to_string(i));
    }
    const fs::path file = dir.Path() / name;
    EXPECT_TRUE(texts.SaveToFile(file));
    return file;
  }

  static std::unique_ptr<Child> Cli(std::vector<std::string> commandLine,
                                    const std::vector<std::string>& ports) {
    std::vector<std::string> args{(test::BinDir() / "dizazuz-cli").string(), "--language",
                                  "English"};
    args.insert(args.end(), commandLine.begin(), commandLine.end());
    for (const std::string& port : ports) {
      args.insert(args.end(), {"--port", port});
    }
    return std::make_unique<Child>(std::move(args));
  }

  // The summary line of `port`: what follows "PORT: " on a line of its own.
  static std::string Summary(const std::string& out, const std::string& port) {
    const std::string lead = "\n" + port + ": ";
    const std::string text = "\n" + out;
    std::size_t at = text.rfind(lead);
    if (at == std::string::npos) {
      return "(no summary)";
    }
    at += lead.size();
    return text.substr(at, text.find('\n', at) - at);
  }

  test::TempDir dir;
  NationalStringList catalog;

private:
  std::vector<std::unique_ptr<Child>> m_displays;
};

// The same command lines, the tool run in this process on displays played in process.
class ManyPortsInProcess : public ManyPorts {
protected:
  std::string StartDisplay(std::vector<std::string> options) {
    std::vector<std::string> args{"--model", "VEK-72"};
    args.insert(args.end(), options.begin(), options.end());
    return m_tool.StartDisplay(args);
  }

  std::unique_ptr<test::InProcessRun> Cli(std::vector<std::string> commandLine,
                                          const std::vector<std::string>& ports) {
    std::vector<std::string> args{"--language", "English"};
    args.insert(args.end(), commandLine.begin(), commandLine.end());
    for (const std::string& port : ports) {
      args.insert(args.end(), {"--port", port});
    }
    return m_tool.Run(args);
  }

private:
  test::InProcessCli m_tool;
};

TEST_F(ManyPorts, EveryDisplayGetsTheTextsAndAVerifyFindsThemThere) {
  const fs::path file = TextsFile("texts.txt", 3);
  const std::vector<std::string> ports{StartDisplay({}), StartDisplay({}), StartDisplay({})};
  auto write = Cli({"write", file.string()}, ports);
  ASSERT_EQ(write->Wait(std::chrono::seconds(60)), 0) << write->Out() << write->Err();
  auto verify = Cli({"verify", file.string()}, ports);
  ASSERT_EQ(verify->Wait(std::chrono::seconds(60)), 0) << verify->Out() << verify->Err();
  for (const std::string& port : ports) {
    EXPECT_EQ(Summary(write->Out(), port), "ok") << write->Out();
    EXPECT_EQ(Summary(verify->Out(), port), "ok") << verify->Out();
  }
  auto detect = Cli({"detect"}, ports);
  EXPECT_EQ(detect->Wait(), 0) << detect->Err();
  EXPECT_NE(detect->Out().find(ports[1] + ": VEK-72\n"), std::string::npos) << detect->Out();
  // Results that cannot reach the output are no success.
  Child full{{"/bin/sh", "-c",
              "\"$0\" --language English detect --port \"$1\" --port \"$2\" >/dev/full",
              (test::BinDir() / "dizazuz-cli").string(), ports[0], ports[1]}};
  EXPECT_EQ(full.Wait(), 1) << full.Err();
  EXPECT_NE(full.Err().find("the output could not be written"), std::string::npos) << full.Err();
  auto clock = Cli({"clock", "--set"}, ports);
  EXPECT_EQ(clock->Wait(), 0) << clock->Out() << clock->Err();
  EXPECT_EQ(Summary(clock->Out(), ports[2]), "ok") << clock->Out();
  // Reading a clock is one display's question: several ports are for setting them.
  auto readClocks = Cli({"clock"}, ports);
  EXPECT_EQ(readClocks->Wait(), 2);
}

// Several ports share one trace: each line names its port, and each port's exchange is
// whole in it.
TEST_F(ManyPorts, ASharedTraceNamesThePortOnEveryLine) {
  const std::vector<std::string> ports{StartDisplay({}), StartDisplay({})};
  const fs::path trace = dir.Path() / "both.trace";
  auto detect = Cli({"detect", "--trace", trace.string()}, ports);
  ASSERT_EQ(detect->Wait(), 0) << detect->Err();
  std::ifstream in{trace};
  std::map<std::string, int> frames;
  for (std::string line; std::getline(in, line);) {
    const auto port = std::find_if(ports.begin(), ports.end(), [&](const std::string& p) {
      return line.starts_with(p + "  ");
    });
    ASSERT_NE(port, ports.end()) << line;
    frames[*port] +=
        line.find("reply frame: STX, length 33, read product type") != std::string::npos;
  }
  EXPECT_EQ(frames[ports[0]], 1);
  EXPECT_EQ(frames[ports[1]], 1);
}

// --all-ports serves what "ports" lists, each under its device path, which stays put.
TEST_F(ManyPortsInProcess, AllPortsServesEveryListedPort) {
  const std::string first = StartDisplay({});
  const std::string second = StartDisplay({});
  ASSERT_EQ(setenv("DIZAZUZ_COM1", first.c_str(), 1), 0);
  ASSERT_EQ(setenv("DIZAZUZ_COM2", second.c_str(), 1), 0);
  ASSERT_EQ(setenv("DIZAZUZ_SETTINGS", (dir.Path() / "settings.reg").c_str(), 1), 0);
  auto ports = Cli({"ports"}, {});
  ports->Wait();
  auto detect = Cli({"detect", "--all-ports"}, {});
  const int exitCode = detect->Wait();
  unsetenv("DIZAZUZ_COM1");
  unsetenv("DIZAZUZ_COM2");
  unsetenv("DIZAZUZ_SETTINGS");
  EXPECT_EQ(Summary(detect->Out(), first), "ok") << detect->Out() << detect->Err();
  EXPECT_EQ(Summary(detect->Out(), second), "ok") << detect->Out();
  // A machine with more serial ports than these lists them too; they have no display.
  if (std::count(ports->Out().begin(), ports->Out().end(), '\n') == 2) {
    EXPECT_EQ(exitCode, 0) << detect->Out();
  }
}

TEST_F(ManyPortsInProcess, FailingDisplaysAreNamedWhileTheOthersComplete) {
  const fs::path file = TextsFile("texts.txt", 6);
  const std::string good = StartDisplay({});
  const std::string silent = StartDisplay({"--silent"});
  const std::string refusing = StartDisplay({"--nak-text", "1"});
  const std::string unplugged = StartDisplay({"--drop-after", "2"});
  const std::string absent = (dir.Path() / "no-such-tty").string();
  auto write = Cli({"write", file.string()}, {silent, good, refusing, unplugged, absent});
  EXPECT_EQ(write->Wait(std::chrono::seconds(90)), 1) << write->Out() << write->Err();
  EXPECT_EQ(Summary(write->Out(), good), "ok") << write->Out();
  for (const std::string& port : {silent, refusing, unplugged, absent}) {
    SCOPED_TRACE(port);
    EXPECT_TRUE(Summary(write->Out(), port).starts_with("failed: ")) << write->Out();
  }
  EXPECT_NE(
      Summary(write->Out(), absent).find(catalog.LookupFormat("sNotAbleToOpenComPort", {absent})),
      std::string::npos)
      << write->Out();
  auto verify = Cli({"verify", file.string()}, {good});
  EXPECT_EQ(verify->Wait(std::chrono::seconds(60)), 0) << verify->Out() << verify->Err();
}

TEST_F(ManyPortsInProcess, AVerifyNamesTheDisplayThatDiffers) {
  const fs::path file = TextsFile("texts.txt", 2);
  const fs::path other = TextsFile("other.txt", 2, "Goodbye");
  const std::string same = StartDisplay({"--texts", file.string()});
  const std::string differs = StartDisplay({"--texts", other.string()});
  auto verify = Cli({"verify", file.string()}, {same, differs});
  EXPECT_EQ(verify->Wait(std::chrono::seconds(60)), 3) << verify->Out() << verify->Err();
  EXPECT_EQ(Summary(verify->Out(), same), "ok") << verify->Out();
  EXPECT_EQ(Summary(verify->Out(), differs), "differs") << verify->Out();
  // The difference itself is reported under the port that has it.
  EXPECT_NE(verify->Out().find(differs + ": "), verify->Out().rfind(differs + ": "))
      << verify->Out();
}

// How many times `file` is opened while `run` runs. The closes are watched too: the
// system folds an event into the unread one before it when the two are alike.
template <typename Run> int OpensOf(const fs::path& file, Run run) {
  const UniqueFd watch{::inotify_init1(IN_NONBLOCK | IN_CLOEXEC)};
  EXPECT_TRUE(watch.Valid());
  EXPECT_GE(::inotify_add_watch(watch.Get(), file.c_str(), IN_OPEN | IN_CLOSE_NOWRITE), 0);
  run();
  int opens = 0;
  alignas(inotify_event) std::array<char, 4096> events{};
  for (ssize_t got = 0; (got = ::read(watch.Get(), events.data(), events.size())) > 0;) {
    for (ssize_t at = 0; at < got;) {
      const auto* event = reinterpret_cast<const inotify_event*>(events.data() + at);
      opens += (event->mask & IN_OPEN) != 0 ? 1 : 0;
      at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
    }
  }
  return opens;
}

// The texts file is read once, before any port opens: a run of many ports under a low
// open-files limit then needs no descriptor beyond the ports' own.
TEST_F(ManyPortsInProcess, TheTextsFileIsReadOnceForEveryPort) {
  const fs::path file = TextsFile("texts.txt", 2);
  const fs::path other = TextsFile("other.txt", 2, "Goodbye");
  const std::vector<std::string> ports{StartDisplay({"--texts", other.string()}),
                                       StartDisplay({"--texts", other.string()}), StartDisplay({}),
                                       StartDisplay({"--texts", file.string()})};
  const std::vector<std::pair<std::vector<std::string>, int>> cases{
      {{"verify", file.string()}, 3},
      {{"write", "--changed-only", file.string()}, 0},
      {{"write", file.string()}, 0},
      {{"verify", file.string()}, 0}};
  test::ScriptedUi ui;
  TTdTexts texts{ui, catalog};
  const int oneLoad = OpensOf(file, [&] { EXPECT_TRUE(texts.LoadFromFile(file)); });
  for (const auto& [command, exitCode] : cases) {
    std::unique_ptr<test::InProcessRun> run;
    EXPECT_EQ(OpensOf(file, [&] { run = Cli(command, ports); }), oneLoad) << command[0];
    EXPECT_EQ(run->Wait(), exitCode) << command[0] << run->Out() << run->Err();
  }
  // A plant whose displays share one file reads it once too.
  const fs::path plant = dir.Path() / "plant.csv";
  std::ofstream{plant} << "Display,Port,Texts\n"
                       << "A," << ports[0] << ",texts.txt\nB," << ports[1] << ",texts.txt\n";
  std::unique_ptr<test::InProcessRun> plan;
  EXPECT_EQ(OpensOf(file, [&] { plan = Cli({"plan", plant.string()}, {}); }), oneLoad);
  EXPECT_EQ(plan->Wait(), 0) << plan->Out() << plan->Err();
}

TEST_F(ManyPorts, CtrlCStopsEveryDisplayAndTheSummarySaysWhichAreNotWhole) {
  const fs::path file = TextsFile("texts.txt", 40);
  const std::vector<std::string> ports{StartDisplay({"--pace"}), StartDisplay({"--pace"}),
                                       StartDisplay({"--pace"})};
  auto write = Cli({"write", file.string()}, ports);
  for (const std::string& port : ports) {
    ASSERT_TRUE(write->WaitForError(port + ": " + catalog.Lookup("sWritingTexts"),
                                    std::chrono::seconds(20)))
        << write->Out() << write->Err();
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  write->Signal(SIGINT);
  EXPECT_EQ(write->Wait(std::chrono::seconds(30)), 1) << write->Out() << write->Err();
  for (const std::string& port : ports) {
    SCOPED_TRACE(port);
    const std::string summary = Summary(write->Out(), port);
    if (summary == "ok") {
      auto verify = Cli({"verify", file.string()}, {port});
      EXPECT_EQ(verify->Wait(std::chrono::seconds(120)), 0) << verify->Out();
    } else {
      EXPECT_TRUE(summary.starts_with("failed: stopped")) << write->Out();
    }
  }
  // Every port was let go: each display answers the next command.
  auto detect = Cli({"detect"}, ports);
  EXPECT_EQ(detect->Wait(), 0) << detect->Out() << detect->Err();
}

} // namespace
} // namespace dz
