// The program entry: the application object, the windows in their order, the event loop.

#include "language/national_strings.h"
#include "mainwindow/dizazuz_form.h"
#include "mainwindow/recovery_keeper.h"
#include "shell/command_line.h"
#include "shell/pdf_export_option.h"
#include "shell/program_windows.h"
#include "shell/qt_ui_services.h"
#include "shell/termination_signals.h"
#include "widgets/program_icon.h"
#include "widgets/splash_window.h"

#include <QApplication>

#include <iostream>
#include <memory>
#include <span>
#include <string>
#include <vector>

int main(int argc, char** argv) {
  const std::span<char* const> commandLine(argv, static_cast<std::size_t>(argc));
  if (const auto answered = dz::AnswerCommandLine(commandLine, std::cout, std::cerr)) {
    return *answered;
  }
  const std::vector<std::string> given(argv + 1, argv + argc);
  if (dz::AsksForPdfExport(given) && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
    qputenv("QT_QPA_PLATFORM", "offscreen"); // no window: works where no display is
  }
  QApplication application(argc, argv);
  if (const auto exported = dz::RunPdfExportOption(given, dz::NationalStrings, std::cerr)) {
    return *exported;
  }
  auto splash = std::make_unique<dz::TSplashForm>();
  splash->ShowAndPaint();
  QApplication::setApplicationName(QStringLiteral("DizAzuz"));
  // The desktop matches the windows to dizazuz.desktop, for the task bar's icon and name.
  QGuiApplication::setDesktopFileName(QStringLiteral("dizazuz"));
  QApplication::setWindowIcon(dz::ProgramIcon());

  // Qt has taken its own options out of argv (and lowered argc); the file names left are the
  // user's bytes, passed on as they stand.
  const std::vector<std::string> arguments =
      dz::FileArguments(std::span<char* const>(argv, static_cast<std::size_t>(argc)));
  dz::QtUiServices ui;
  auto windows = dz::CreateProgramWindows(dz::NationalStrings, ui, arguments,
                                          [&ui](dz::DialogButton button, std::string_view caption) {
                                            ui.SetButtonCaption(button, caption);
                                          });
  if (!windows) {
    return 1;
  }
  dz::TDizAzuzForm& form = *windows->mainForm;
  ui.SetWindow(&form);
  splash.reset();
  form.show();
  const dz::TerminationSignals termination(
      [&form] { return form.Recoveries().WriteNow(); },
      [&ui] { ui.ShowInfo(dz::NationalStrings.Lookup("sTextsNotKept")); });
  return QApplication::exec();
}
