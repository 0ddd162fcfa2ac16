// The editor's start-up: from the moment its process is started to its main window shown
// on the screen, and its peak memory by then, against a minimal Qt Widgets program that
// shows one empty window. Both run offscreen, as separate processes, several times each.
//
//   bench_startup            runs the comparison and prints the medians and ratios
//   bench_startup --child minimal|editor   one measured start (used by the above)

#include "language/national_strings.h"
#include "mainwindow/dizazuz_form.h"
#include "shell/program_windows.h"
#include "shell/qt_ui_services.h"
#include "widgets/splash_window.h"

#include <QApplication>
#include <QWidget>
#include <QWindow>

#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

extern char** environ;

namespace {

constexpr const char* kSpawnVariable = "DIZAZUZ_BENCH_SPAWN_NS";
constexpr int kRuns = 7;

// The steady clock counts from the same origin for every process on a Linux machine, so a child
// may subtract its parent's reading from its own.
long long NowNs() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

// Prints the milliseconds since the parent started this process and the peak memory.
void ReportShown(QWidget& window) {
  // The native window does not exist until Qt creates it, hence the null test, and a call to
  // show() does not yet put it on the screen. The loop therefore handles events in short turns
  // until the window is exposed.
  while (window.windowHandle() == nullptr || !window.windowHandle()->isExposed()) {
    QApplication::processEvents(QEventLoop::AllEvents, 5);
  }
  QApplication::processEvents();
  const char* spawned = std::getenv(kSpawnVariable);
  // Without the parent's variable, as when a child is started by hand, the time is printed as 0.
  // Otherwise nanoseconds become milliseconds: 250000000 gives 250.000.
  const double ms =
      spawned != nullptr ? static_cast<double>(NowNs() - std::atoll(spawned)) / 1e6 : 0.0;
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  // RunChild parses this line, so the order and the two number types must match its sscanf.
  std::printf("%.3f %ld\n", ms, usage.ru_maxrss);
  std::fflush(stdout);
}

int Minimal(int argc, char** argv) {
  QApplication application(argc, argv);
  QWidget window;
  window.show();
  ReportShown(window);
  return 0;
}

// What the program's main() does up to showing its window.
int Editor(int argc, char** argv) {
  QApplication application(argc, argv);
  auto splash = std::make_unique<dz::TSplashForm>();
  splash->ShowAndPaint();
  QApplication::setApplicationName(QStringLiteral("DizAzuz"));
  dz::QtUiServices ui;
  auto windows = dz::CreateProgramWindows(dz::NationalStrings, ui, {},
                                          [&ui](dz::DialogButton button, std::string_view caption) {
                                            ui.SetButtonCaption(button, caption);
                                          });
  if (!windows) {
    return 1;
  }
  ui.SetWindow(windows->mainForm.get());
  // The splash window goes before the main window is shown; its making and its removal both count
  // in the measured time.
  splash.reset();
  windows->mainForm->show();
  ReportShown(*windows->mainForm);
  return 0;
}

struct Sample {
  double ms = 0;
  long kilobytes = 0;
};

// Starts this program again as one measured child, with its standard output on a pipe, and parses
// the line it prints. A child that cannot be started or reports nothing ends the whole benchmark,
// so no empty sample reaches a median.
Sample RunChild(const std::string& self, const std::string& mode, const std::string& settings) {
  int out[2];
  if (pipe(out) != 0) {
    std::exit(1);
  }
  // The first variable is the start time, set just before the spawn.
  std::vector<std::string> environment{"", "QT_QPA_PLATFORM=offscreen",
                                       "DIZAZUZ_SETTINGS=" + settings};
  // The inherited variables come after the benchmark's own, so where a name occurs twice getenv
  // finds the benchmark's value first.
  for (char** variable = environ; *variable != nullptr; ++variable) {
    environment.emplace_back(*variable);
  }
  std::string childFlag = "--child";
  std::string modeArg = mode;
  std::string program = self;
  char* argv[] = {program.data(), childFlag.data(), modeArg.data(), nullptr};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], 1);
  // The slot kept free above is filled last, so building the environment is not measured. It must
  // still come before the pointers are taken, since the assignment can move the string's buffer.
  environment[0] = std::string(kSpawnVariable) + "=" + std::to_string(NowNs());
  std::vector<char*> envp;
  for (std::string& variable : environment) {
    envp.push_back(variable.data());
  }
  envp.push_back(nullptr);
  pid_t child = 0;
  if (posix_spawn(&child, self.c_str(), &actions, nullptr, argv, envp.data()) != 0) {
    std::exit(1);
  }
  posix_spawn_file_actions_destroy(&actions);
  // The parent must give up its own write end; otherwise the read below would wait for ever on a
  // child that ends without printing.
  close(out[1]);
  char text[128] = {};
  const ssize_t got = read(out[0], text, sizeof text - 1);
  close(out[0]);
  int status = 0;
  waitpid(child, &status, 0);
  Sample sample;
  if (got <= 0 || std::sscanf(text, "%lf %ld", &sample.ms, &sample.kilobytes) != 2) {
    std::fprintf(stderr, "the %s start reported nothing\n", mode.c_str());
    std::exit(1);
  }
  return sample;
}

// Time and memory are sorted and picked apart, so the result may join the time of one run with the
// memory of another. Of 7 samples the middle is index 3, the fourth smallest.
Sample Median(std::vector<Sample> samples) {
  Sample median;
  std::sort(samples.begin(), samples.end(), [](auto a, auto b) { return a.ms < b.ms; });
  median.ms = samples[samples.size() / 2].ms;
  std::sort(samples.begin(), samples.end(),
            [](auto a, auto b) { return a.kilobytes < b.kilobytes; });
  median.kilobytes = samples[samples.size() / 2].kilobytes;
  return median;
}

int Compare(const std::string& self) {
  const std::filesystem::path settings = std::filesystem::temp_directory_path() /
                                         ("dizazuz-bench-" + std::to_string(getpid()) + ".reg");
  std::vector<Sample> minimal;
  std::vector<Sample> editor;
  for (int run = 0; run < kRuns; ++run) { // interleaved, so load changes hit both alike
    minimal.push_back(RunChild(self, "minimal", settings.string()));
    editor.push_back(RunChild(self, "editor", settings.string()));
  }
  std::filesystem::remove(settings);
  const Sample m = Median(minimal);
  const Sample e = Median(editor);
  std::printf("Start-up to the shown window, offscreen, median of %d runs\n", kRuns);
  std::printf("%-36s %9.1f ms   %-28s %9.1f ms   ratio %5.2f\n", "editor (main window shown)", e.ms,
              "minimal Qt Widgets window", m.ms, e.ms / m.ms);
  std::printf("%-36s %9ld kB   %-28s %9ld kB   ratio %5.2f\n", "editor peak memory", e.kilobytes,
              "minimal Qt Widgets window", m.kilobytes,
              static_cast<double>(e.kilobytes) / static_cast<double>(m.kilobytes));
  return 0;
}

} // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::string_view(argv[1]) == "--child") {
    // Qt gets a count of 1 and so sees only the program name, not the benchmark's own two
    // arguments.
    int qtArgc = 1;
    return std::string_view(argv[2]) == "editor" ? Editor(qtArgc, argv) : Minimal(qtArgc, argv);
  }
  // The spawn takes a path and does not search PATH, so the running binary is looked up through
  // /proc rather than by argv[0].
  return Compare(std::filesystem::canonical("/proc/self/exe").string());
}
