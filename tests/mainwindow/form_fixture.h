#pragma once

// A main window under test: its settings store in a fresh folder ($DIZAZUZ_SETTINGS), its
// message boxes and file dialogs answered by a ScriptedUi, and a chosen number of ports.

#include "language/national_strings.h"
#include "mainwindow/display_commands.h"
#include "mainwindow/dizazuz_form.h"
#include "support/qt_test_app.h"
#include "support/scripted_ui.h"
#include "support/test_paths.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace dz::test {

class FormFixture : public ::testing::Test {
protected:
  FormFixture();
  ~FormFixture() override;

  std::filesystem::path SettingsFile() const { return dir.Path() / "settings" / "DIZAZUZ32.reg"; }
  // Writes the store with these value lines under the settings key.
  void WriteSettings(const std::string& valueLines);
  std::string ReadFile(const std::filesystem::path& file) const;

  // Makes the window with `portCount` ports and runs its start-up sequence.
  TDizAzuzForm& Start(std::vector<std::string> arguments = {}, int portCount = 3);

  // A text file with `lines` as texts 0, 1, ... (first line only) for `product`.
  std::filesystem::path TextFile(const std::string& name, std::vector<std::string> lines,
                                 std::uint8_t product = 9);

  // Shows the window and makes it the active one, so that focus and shortcuts work as
  // for a person at the keyboard.
  void ShowActive();

  // The window's caption as UTF-8.
  std::string Caption() const;

  TempDir dir;
  ScriptedUi ui;
  // The catalog the window speaks, the test's own; it outlives the window.
  NationalStringList catalog;
  std::unique_ptr<ScopedEnv> settingsEnv;
  // Recovery files and copies of old bytes go to the test's own state folder.
  std::unique_ptr<ScopedEnv> stateEnv;
  std::unique_ptr<TDizAzuzForm> form;
};

} // namespace dz::test
