// A program run by the termination tests: the real main window and the program's own
// signal handling, with one unsaved edit, waiting in its event loop to be told to end.
// Questions are answered by a script that cancels them, so nothing waits for a person.

#include "language/national_strings.h"
#include "mainwindow/dizazuz_form.h"
#include "mainwindow/recovery_keeper.h"
#include "shell/program_windows.h"
#include "shell/termination_signals.h"
#include "support/qt_arranged_texts.h"
#include "support/scripted_ui.h"
#include "texts/td_texts.h"

#include <QApplication>

#include <iostream>
#include <string>
#include <vector>

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  dz::test::ScriptedUi ui;
  dz::NationalStringList catalog;
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  auto windows = dz::CreateProgramWindows(catalog, ui, arguments);
  if (!windows) {
    return 1;
  }
  dz::TDizAzuzForm& form = *windows->mainForm;
  form.show();
  // A note on standard output in place of the box, for the test to wait for.
  const dz::TerminationSignals termination([&form] { return form.Recoveries().WriteNow(); },
                                           [] { std::cout << "not kept" << std::endl; });
  dz::test::ArrangeTexts(form.Document(), [](dz::TTdTexts& t) { t.SetLine(0, 0, "UNSAVED EDIT"); });
  dz::test::ArrangeUnsaved(form.Document(), true); // unsaved, as after an edit
  std::cout << (termination.Installed() ? "edited" : "no handlers") << std::endl;
  return QApplication::exec();
}
