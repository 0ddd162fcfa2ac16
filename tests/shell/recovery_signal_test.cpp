// A logout or `systemctl stop` with unsaved texts: the program, a real process, keeps them
// in a recovery file when SIGTERM (or SIGHUP, SIGINT) comes and ends at once; the next
// start offers them and restores them as unsaved texts of their file.

#include "language/national_strings.h"
#include "mainwindow/dizazuz_form.h"
#include "support/child_process.h"
#include "support/file_bytes.h"
#include "support/scripted_ui.h"
#include "support/test_paths.h"
#include "texts/product_catalog.h"
#include "texts/td_texts.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <memory>
#include <optional>

class QApplication;

// The test program's one application object (support/qt_test_app.h, whose helpers clash
// with the child process's name).
namespace dz::test {
QApplication& QtApp();
} // namespace dz::test

namespace dz {
namespace {

namespace fs = std::filesystem;

// An environment variable set for the object's lifetime.
class Env {
public:
  Env(const char* name, const fs::path& value) : m_name(name) {
    if (const char* old = std::getenv(name)) {
      m_old = old;
    }
    ::setenv(name, value.c_str(), 1);
  }
  ~Env() {
    if (m_old) {
      ::setenv(m_name, m_old->c_str(), 1);
    } else {
      ::unsetenv(m_name);
    }
  }
  Env(const Env&) = delete;
  Env& operator=(const Env&) = delete;

private:
  const char* m_name;
  std::optional<std::string> m_old;
};

class RecoveryAfterSignal : public ::testing::TestWithParam<int> {
protected:
  RecoveryAfterSignal() {
    test::QtApp();
    catalog.Open("English", test::BinDir() / "DIZAZUZ.MSG");
  }
  fs::path StateFolder() const { return dir.Path() / "state" / "dizazuz"; }

  fs::path TextFile() {
    TTdTexts texts(ui, catalog);
    texts.SetProduct(9);
    texts.AddText("SAVED\r");
    const fs::path file = dir.Path() / "doc.txt";
    EXPECT_TRUE(texts.SaveToFile(file));
    return file;
  }

  std::unique_ptr<TDizAzuzForm> StartWindow() {
    auto form =
        std::make_unique<TDizAzuzForm>(catalog, ui, [] { return std::vector<ComPortEntry>{}; });
    EXPECT_TRUE(form->FormCreate({}));
    return form;
  }

  test::TempDir dir;
  Env settings{"DIZAZUZ_SETTINGS", dir.Path() / "settings" / "s.reg"};
  Env state{"XDG_STATE_HOME", dir.Path() / "state"};
  test::ScriptedUi ui;
  NationalStringList catalog;
};

TEST_P(RecoveryAfterSignal, KeepsTheUnsavedEditWhichTheNextStartRestores) {
  const fs::path file = TextFile();
  const std::string saved = test::ReadBytes(file);
  test::Child child({(test::BinDir() / "dizazuz-recovery-child").string(), file.string()});
  ASSERT_TRUE(child.WaitForOutput("edited", std::chrono::seconds(60))) << child.Err();
  child.Signal(GetParam());
  EXPECT_EQ(child.Wait(std::chrono::seconds(30)), 0) << "ends by itself: " << child.Err();
  EXPECT_EQ(test::ReadBytes(file), saved) << "nothing is saved without asking";
  ASSERT_EQ(test::FolderEntries(StateFolder()).size(), 2u);

  ui.answers = {DialogButton::Yes};
  auto form = StartWindow();
  ASSERT_EQ(ui.questions.size(), 1u);
  const std::string& offer = ui.questions[0].text;
  EXPECT_NE(offer.find(file.string()), std::string::npos) << offer;
  EXPECT_EQ(ui.questions[0].buttons,
            (std::vector{DialogButton::Yes, DialogButton::No, DialogButton::Cancel}));
  EXPECT_EQ(form->Texts().GetLine(0, 0), "UNSAVED EDIT");
  EXPECT_TRUE(form->Document().Unsaved());
  EXPECT_EQ(form->CurrentFileName(), file.string());

  // The restored texts are this run's now, and closing without saving drops them.
  ui.answers = {DialogButton::No};
  form->close();
  EXPECT_TRUE(test::FolderEntries(StateFolder()).empty());
  EXPECT_EQ(test::ReadBytes(file), saved);
}

// A state folder that takes nothing (here one whose parent is a file; in life a full disk,
// a quota, a read-only home): the texts go to the next place, and where none takes them
// the program does not end.
class RecoveryWithoutStateFolder : public RecoveryAfterSignal {
protected:
  RecoveryWithoutStateFolder() { test::WriteBytes(dir.Path() / "blocked", "a file, not a folder"); }
  Env brokenState{"XDG_STATE_HOME", dir.Path() / "blocked" / "state"};
  Env brokenRuntime{"XDG_RUNTIME_DIR", dir.Path() / "blocked" / "runtime"};
};

TEST_F(RecoveryWithoutStateFolder, TheTextsGoBesideTheFileAndTheNextStartOffersThem) {
  const fs::path file = TextFile();
  test::Child child({(test::BinDir() / "dizazuz-recovery-child").string(), file.string()});
  ASSERT_TRUE(child.WaitForOutput("edited", std::chrono::seconds(60))) << child.Err();
  child.Signal(SIGTERM);
  EXPECT_EQ(child.Wait(std::chrono::seconds(30)), 0) << child.Err();
  const fs::path beside = dir.Path() / ".dizazuz-recovery";
  ASSERT_EQ(test::FolderEntries(beside).size(), 2u);
  EXPECT_EQ(fs::status(beside).permissions() & fs::perms::all, fs::perms::owner_all);

  ui.answers = {DialogButton::Yes};
  auto form =
      std::make_unique<TDizAzuzForm>(catalog, ui, [] { return std::vector<ComPortEntry>{}; });
  ASSERT_TRUE(form->FormCreate(std::vector<std::string>{file.string()}));
  ASSERT_EQ(ui.questions.size(), 1u) << "offered from beside the file";
  EXPECT_EQ(form->Texts().GetLine(0, 0), "UNSAVED EDIT");
  ui.answers = {DialogButton::No};
  form->close();
}

TEST_F(RecoveryWithoutStateFolder, WhereNoPlaceTakesTheTextsTheProgramStaysAndSaysSo) {
  const fs::path file = TextFile();
  test::WriteBytes(dir.Path() / ".dizazuz-recovery", "a file where the folder would go");
  test::Child child({(test::BinDir() / "dizazuz-recovery-child").string(), file.string()});
  ASSERT_TRUE(child.WaitForOutput("edited", std::chrono::seconds(60))) << child.Err();
  child.Signal(SIGTERM);
  EXPECT_TRUE(child.WaitForOutput("not kept", std::chrono::seconds(30))) << child.Err();
  EXPECT_FALSE(child.WaitForOutput("no such text", std::chrono::seconds(1)));
  EXPECT_EQ(::kill(child.Pid(), 0), 0) << "still running, with the texts";
  child.Signal(SIGKILL);
  child.Wait();
}

INSTANTIATE_TEST_SUITE_P(Signals, RecoveryAfterSignal, ::testing::Values(SIGTERM, SIGHUP, SIGINT),
                         [](const auto& param) { return std::string(strsignal(param.param)); });

} // namespace
} // namespace dz
