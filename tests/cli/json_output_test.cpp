// dizazuz-cli's command lines with --json and --record, run in this process against
// displays played in process: what the tool prints on standard output is read back by
// Python's json module, as a production line's scripts would read it, and words for people
// (the information lines and progress) stay on standard error. The built programs prove
// the way through real ports in display_process_test.cpp and many_ports_test.cpp.

#include "in_process_cli.h"
#include "language/national_strings.h"
#include "platform/file_sha256.h"
#include "support/child_process.h"
#include "support/file_bytes.h"
#include "support/scripted_ui.h"
#include "support/test_paths.h"
#include "texts/td_texts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace dz {
namespace {

namespace fs = std::filesystem;
using test::Child;

// Reads FILE with Python's json module, as one document ("doc") or one document a line
// ("lines"), and prints KEY=VALUE for each key asked (a dotted key reaches into an
// object; a missing key prints "-"), one line per document.
constexpr std::string_view kReader = R"(
import json, sys
mode, path, keys = sys.argv[1], sys.argv[2], sys.argv[3].split(",")
text = open(path, encoding="utf-8").read()
docs = [json.loads(text)] if mode == "doc" else [json.loads(l) for l in text.splitlines()]
for doc in docs:
    out = []
    for key in keys:
        value = doc
        for part in key.split("."):
            value = value.get(part, "-") if isinstance(value, dict) else "-"
        out.append(key + "=" + (json.dumps(value) if not isinstance(value, str) else value))
    print(" ".join(out))
)";

// Google Test builds a new fixture for each test, so the directory, the catalogue and the displays
// start fresh every time. Displays started in a test stay in m_tool and can be reached by every
// later Cli call of that test.
class JsonOutput : public ::testing::Test {
protected:
  void SetUp() override {
    // A fatal failure here keeps the test body from running. The catalogue is opened in the
    // language that Cli passes on the command line, so the words looked up in a test are the ones
    // the tool prints.
    ASSERT_EQ(catalog.Open("English", test::BinDir() / "DIZAZUZ.MSG"), CatalogStatus::Ok);
  }

  // The result is the device name to hand to --port. The model given here is the one that the
  // expected "model=VEK-72" values rest on.
  std::string StartDisplay(std::vector<std::string> options = {}) {
    std::vector<std::string> args{"--model", "VEK-72"};
    args.insert(args.end(), options.begin(), options.end());
    return m_tool.StartDisplay(args);
  }

  // Saves `count` two-line texts, the first being "Text 0" over "world". The product set here has
  // to match the displays' model: info on such a file is expected to give VEK-72. The save is
  // checked with EXPECT because ASSERT cannot be used in a function that returns a value.
  fs::path TextsFile(std::string_view name, int count) {
    test::ScriptedUi ui;
    TTdTexts texts{ui, catalog};
    texts.SetProduct(9, 20);
    for (int i = 0; i < count; ++i) {
      texts.AddText("Text " + std::to_string(i) + "\rworld");
    }
    const fs::path file = dir.Path() / name;
    EXPECT_TRUE(texts.SaveToFile(file));
    return file;
  }

  // The run is over when this returns, so the patience given to Wait in the tests has no effect.
  std::unique_ptr<test::InProcessRun> Cli(const std::vector<std::string>& commandLine) {
    std::vector<std::string> args{"--language", "English"};
    args.insert(args.end(), commandLine.begin(), commandLine.end());
    return m_tool.Run(args);
  }

  // What kReader makes of `text` (written to a file first): its lines, or "(invalid)".
  std::vector<std::string> Parse(std::string_view mode, const std::string& text,
                                 std::string_view keys) {
    // The counter gives each call its own file, parsed0.json, then parsed1.json, so one test can
    // parse several outputs.
    const fs::path file = dir.Path() / ("parsed" + std::to_string(m_parsed++) + ".json");
    test::WriteBytes(file, text);
    // With -c, the arguments after the script become sys.argv[1] to sys.argv[3]: mode, path and
    // keys.
    Child python{{"/usr/bin/python3", "-c", std::string{kReader}, std::string{mode}, file.string(),
                  std::string{keys}}};
    // json.loads raises on bad input and Python then exits with a status other than 0. In "doc"
    // mode a second document in the text is bad input too, so a pass proves there was exactly one.
    // The placeholder line lets the caller's comparison fail normally.
    if (python.Wait() != 0) {
      ADD_FAILURE() << "not JSON: " << python.Err() << '\n' << text;
      return {"(invalid)"};
    }
    std::vector<std::string> lines;
    std::string rest = python.Out();
    // Takes one line off the front per round: "a\nb\n" gives "a" and "b", and empty output gives
    // no lines. A tail without a newline would be dropped, but Python's print ends each line with
    // one.
    for (std::size_t end = rest.find('\n'); end != std::string::npos; end = rest.find('\n')) {
      lines.push_back(rest.substr(0, end));
      rest.erase(0, end + 1);
    }
    return lines;
  }

  test::TempDir dir;
  NationalStringList catalog;

private:
  test::InProcessCli m_tool;
  int m_parsed = 0;
};

TEST_F(JsonOutput, AWriteToThreeDisplaysOneFailingGivesALineEachAndARecordLineEach) {
  const fs::path file = TextsFile("texts.txt", 3);
  const fs::path record = dir.Path() / "record.jsonl";
  const std::string first = StartDisplay();
  const std::string second = StartDisplay();
  const std::string absent = (dir.Path() / "no-such-tty").string();
  // The absent port stands between the two good ones, so the test also shows that a failure does
  // not keep the next display from being written.
  auto write = Cli({"write", file.string(), "--json", "--record", record.string(), "--port", first,
                    "--port", absent, "--port", second});
  // One failed port is enough for status 1, although the other two were written.
  EXPECT_EQ(write->Wait(std::chrono::seconds(90)), 1) << write->Err();
  const std::string keys = "port,device,result,error.code";
  // Compared unsorted: the lines must come in the order of the --port options. "-" means that the
  // reader found no error code in the document.
  EXPECT_EQ(Parse("lines", write->Out(), keys),
            (std::vector<std::string>{
                "port=" + first + " device=" + first + " result=ok error.code=-",
                "port=" + absent + " device=" + absent + " result=failed error.code=failed",
                "port=" + second + " device=" + second + " result=ok error.code=-"}));
  EXPECT_NE(write->Err().find(catalog.Lookup("sDownloadingDone")), std::string::npos);

  // If the file cannot be hashed, "?" makes the comparison below fail instead of ending the test
  // program.
  const std::string sha = FileSha256(file).value_or("?");
  std::vector<std::string> lines =
      Parse("lines", test::ReadBytes(record), "command,port,model,file,sha256,texts,result");
  // Both sides are sorted, so this comparison does not depend on the order of the record's lines.
  std::sort(lines.begin(), lines.end());
  const std::string written = " model=VEK-72 file=" + file.string() + " sha256=" + sha;
  // The port that never opened has an empty model and no count of texts, yet its line still
  // carries the file's hash.
  std::vector<std::string> expected{
      "command=write port=" + absent + " model= file=" + file.string() + " sha256=" + sha +
          " texts=- result=failed",
      "command=write port=" + first + written + " texts=3 result=ok",
      "command=write port=" + second + written + " texts=3 result=ok"};
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(lines, expected);
  const std::vector<std::string> failed = Parse("lines", test::ReadBytes(record), "message,time");
  ASSERT_EQ(failed.size(), 3U);
  EXPECT_NE(failed[1].find(catalog.LookupFormat("sNotAbleToOpenComPort", {absent})),
            std::string::npos)
      << failed[1];
  // The time is the last key asked for, so the end of the line is the end of the time.
  EXPECT_TRUE(failed[0].ends_with("Z")) << failed[0];
}

TEST_F(JsonOutput, EachCommandOnOnePortPrintsOneDocument) {
  const std::string device = StartDisplay();
  const fs::path file = TextsFile("texts.txt", 2);
  // Lets COM5 stand for the display's device. The documents then show both names: port keeps what
  // was typed, device gives the path.
  ASSERT_EQ(setenv("DIZAZUZ_COM5", device.c_str(), 1), 0);

  auto detect = Cli({"detect", "--port", "COM5", "--json"});
  EXPECT_EQ(detect->Wait(), 0) << detect->Err();
  EXPECT_EQ(Parse("doc", detect->Out(), "command,port,device,model,result"),
            std::vector<std::string>{"command=detect port=COM5 device=" + device +
                                     " model=VEK-72 result=ok"});

  auto set = Cli({"clock", "--port", "COM5", "--set", "--json"});
  EXPECT_EQ(set->Wait(), 0) << set->Err();
  const std::vector<std::string> setClock = Parse("doc", set->Out(), "set,clock");
  ASSERT_EQ(setClock.size(), 1U);
  // Only the start of the clock value is compared, so the test does not depend on the rest of the
  // time.
  EXPECT_TRUE(setClock[0].starts_with("set=true clock=20")) << setClock[0];

  auto read = Cli({"read", (dir.Path() / "read.txt").string(), "--port", "COM5", "--json"});
  EXPECT_EQ(read->Wait(std::chrono::seconds(90)), 0) << read->Err();
  EXPECT_EQ(Parse("doc", read->Out(), "file,model,result"),
            std::vector<std::string>{"file=" + (dir.Path() / "read.txt").string() +
                                     " model=VEK-72 result=ok"});

  auto verify = Cli({"verify", file.string(), "--port", "COM5", "--json"});
  // Nothing in this test writes the file to the display, so the texts differ. That has its own
  // status, 3, apart from 1 for a failure and 2 for wrong usage.
  EXPECT_EQ(verify->Wait(std::chrono::seconds(90)), 3) << verify->Err();
  const std::vector<std::string> differs = Parse("doc", verify->Out(), "result,differences");
  ASSERT_EQ(differs.size(), 1U);
  // The spacing in the expected text is that of Python's json.dumps, which prints the list again,
  // not the tool's own.
  EXPECT_TRUE(differs[0].starts_with("result=differs differences=[{\"kind\": ")) << differs[0];
  // The environment belongs to the whole process, so the variable would otherwise still be set in
  // tests that run later.
  unsetenv("DIZAZUZ_COM5");

  auto missing = Cli({"detect", "--port", (dir.Path() / "no-such-tty").string(), "--json"});
  EXPECT_EQ(missing->Wait(), 1);
  const std::vector<std::string> failure = Parse("doc", missing->Out(), "result,error.code");
  EXPECT_EQ(failure, std::vector<std::string>{"result=failed error.code=failed"});

  auto info = Cli({"info", file.string(), "--json"});
  EXPECT_EQ(info->Wait(), 0) << info->Err();
  EXPECT_EQ(Parse("doc", info->Out(), "model,setup.keyFeedback"), // the default setup
            std::vector<std::string>{"model=VEK-72 setup.keyFeedback=true"});

  // No port is named, which is a usage error, and standard output must still hold a document that
  // scripts can read.
  auto usage = Cli({"detect", "--json"});
  EXPECT_EQ(usage->Wait(), 2);
  EXPECT_EQ(Parse("doc", usage->Out(), "error.code"), std::vector<std::string>{"error.code=usage"});
  // Cli puts "--language English" in front, so this command line names a language twice and the
  // unknown one must still be refused.
  auto language = Cli({"--language", "Klingon", "detect", "--port", "COM5", "--json"});
  EXPECT_EQ(language->Wait(), 2);
  EXPECT_EQ(Parse("doc", language->Out(), "error.code"),
            std::vector<std::string>{"error.code=usage"});
}

TEST_F(JsonOutput, ProgressGoesToStandardErrorOnlyForOnePortInAPipe) {
  const std::string device = StartDisplay();
  const fs::path file = TextsFile("texts.txt", 3);
  auto write = Cli({"write", file.string(), "--port", device});
  EXPECT_EQ(write->Wait(std::chrono::seconds(90)), 0) << write->Err();
  EXPECT_EQ(write->Out(), "");
  EXPECT_NE(write->Err().find("Text 0 of "), std::string::npos) << write->Err();
  EXPECT_NE(write->Err().find(catalog.Lookup("sDownloadingDone")), std::string::npos);
  // InProcessCli tells the tool that standard error is no terminal. A carriage return would mean a
  // bar redrawn in place, which would garble a log.
  EXPECT_EQ(write->Err().find('\r'), std::string::npos) << "no bar in a pipe";

  auto read = Cli({"read", (dir.Path() / "back.txt").string(), "--port", device});
  EXPECT_EQ(read->Wait(std::chrono::seconds(90)), 0) << read->Err();
  // The whole output is compared, so any progress that slipped into standard output would fail
  // here. Unlike write, read reports its result there.
  EXPECT_EQ(read->Out(),
            catalog.LookupFormat("sTextsSavedAs", {(dir.Path() / "back.txt").string()}) + "\n");
}

} // namespace
} // namespace dz
