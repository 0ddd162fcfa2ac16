#pragma once

// A UiServices for tests: records every message and question, answers questions and file
// dialogs from queues the test fills, and never blocks.

#include "platform/ui_services.h"

#include <deque>
#include <optional>
#include <string>
#include <vector>

namespace dz::test {

class ScriptedUi : public UiServices {
public:
  struct Question {
    std::string text;
    std::vector<DialogButton> buttons;
    MessageIcon icon;
    DialogButton safe;
  };

  void ShowInfo(std::string_view text) override;
  DialogButton Ask(std::string_view text, std::span<const DialogButton> buttons, MessageIcon icon,
                   DialogButton safe) override;
  std::optional<std::string> AskOpenFileName(const FileDialogRequest& request) override;
  std::optional<std::string> AskSaveFileName(const FileDialogRequest& request) override;
  void Beep() override { ++beeps; }
  void BeginBusy() override {
    ++busyDepth;
    ++busyCalls;
  }
  void EndBusy() override { --busyDepth; }

  // What the test queues: the next answers, first in first out. A question with no queued
  // answer gets its safe answer, as Escape would; a file dialog with none is cancelled.
  std::deque<DialogButton> answers;
  std::deque<std::optional<std::string>> fileNames;

  // What the code under test showed.
  std::vector<std::string> infos;
  std::vector<Question> questions;
  std::vector<FileDialogRequest> fileRequests;
  int beeps = 0;
  int busyDepth = 0;
  int busyCalls = 0;
};

} // namespace dz::test
