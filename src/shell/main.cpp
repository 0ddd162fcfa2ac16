// The program entry: the application object, the windows in their order, the event loop.

#include "mainwindow/dizazuz_form.h"
#include "shell/program_windows.h"
#include "shell/qt_ui_services.h"

#include <QApplication>

#include <string>
#include <vector>

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  // The splash window is shown and painted here, before anything else is created.
  QApplication::setApplicationName(QStringLiteral("DizAzuz"));

  // Qt has taken its own options out of argv; the file names left are the user's bytes,
  // passed on as they stand.
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  dz::QtUiServices ui;
  auto windows = dz::CreateProgramWindows(
      ui, arguments,
      [&ui](dz::DialogButton button, std::string_view caption) { ui.SetButtonCaption(button, caption); });
  if (!windows) {
    return 1;
  }
  dz::TDizAzuzForm& form = *windows->mainForm;
  ui.SetWindow(&form);
  // The splash window is released here.
  form.show();
  return QApplication::exec();
}
