// dizazuz-sim: one text display on a pseudo-terminal. Prints the device it serves on its
// first output line, then serves until SIGINT, SIGTERM or SIGHUP (or the end of standard
// input when asked), and saves its memory on the way out when asked.

#include "common/quoted_input.h"
#include "sim/device_link.h"
#include "sim/display_simulator.h"
#include "sim/memory_file.h"
#include "sim/sim_arguments.h"
#include "sim/texts_file_memory.h"

#include "dizazuz_version.h"

#include <array>
#include <csignal>
#include <iostream>
#include <optional>
#include <poll.h>
#include <sys/signalfd.h>
#include <unistd.h>
#include <vector>

namespace {

using namespace dz::sim;

// How often the main thread looks whether the display has dropped its line.
constexpr int kDropCheckMilliseconds = 200;

sigset_t EndingSignals() {
  sigset_t signals;
  sigemptyset(&signals);
  sigaddset(&signals, SIGINT);
  sigaddset(&signals, SIGTERM);
  sigaddset(&signals, SIGHUP);
  return signals;
}

// Returns when a signal arrives, standard input ends (if watched) or the line was dropped.
void WaitForEnd(int signalFd, bool watchStdin, const DisplaySimulator& sim) {
  std::array<pollfd, 2> fds{{{signalFd, POLLIN, 0}, {watchStdin ? STDIN_FILENO : -1, POLLIN, 0}}};
  while (!sim.LineDropped()) {
    if (poll(fds.data(), fds.size(), kDropCheckMilliseconds) < 0 && errno != EINTR) {
      return;
    }
    if (fds[0].revents != 0) {
      return;
    }
    if (fds[1].revents != 0) {
      std::array<char, 512> discarded{};
      if (::read(STDIN_FILENO, discarded.data(), discarded.size()) <= 0) {
        return;
      }
    }
  }
  std::cerr << "dizazuz-sim: closed the line after the texts --drop-after allowed\n";
}

// The memory to start with, from --load or --texts; none for a factory-fresh display.
std::optional<StoredDisplay> StartingMemory(const SimArguments& args) {
  if (args.loadFile) {
    return LoadMemoryFile(*args.loadFile);
  }
  if (args.textsFile) {
    return StoredDisplay{MemoryOfTextsFile(*args.textsFile), std::nullopt};
  }
  return std::nullopt;
}

DisplayModel ChooseModel(const SimArguments& args, const std::optional<StoredDisplay>& stored) {
  if (stored && args.model && args.model->productIndex != stored->memory.model.productIndex) {
    const std::filesystem::path& source = args.loadFile ? *args.loadFile : *args.textsFile;
    throw ArgumentError("the memory in " + dz::QuotedPath(source) + " is for a " +
                        stored->memory.model.designation + ", not a " + args.model->designation +
                        "; leave out --model to use it");
  }
  if (args.model) {
    return *args.model;
  }
  return stored ? stored->memory.model : *ModelNamed("VEK-70");
}

int Serve(const SimArguments& args, int signalFd) {
  const std::optional<StoredDisplay> stored = StartingMemory(args);
  SimOptions options;
  options.model = ChooseModel(args, stored);
  options.pace = args.pace;
  options.faults = args.faults;
  options.lineRate = args.lineRate;
  DisplaySimulator sim(options);
  if (stored) {
    sim.SetMemory(stored->memory);
    if (stored->clock) {
      sim.SetClock(*stored->clock);
    }
  }
  std::optional<DeviceLink> link;
  if (args.linkPath) {
    link.emplace(*args.linkPath, sim.DevicePath());
  }
  sim.Start();
  std::cout << sim.DevicePath() << std::endl;
  std::cerr << "dizazuz-sim: a " << options.model.designation << " on " << sim.DevicePath()
            << (args.linkPath ? " (also " + args.linkPath->string() + ")" : "")
            << (args.pace ? " at 1200 baud" : "") << "\n";
  WaitForEnd(signalFd, args.untilStdinEof, sim);
  sim.Stop();
  if (args.saveFile) {
    SaveMemoryFile(*args.saveFile, StoredDisplay{sim.Memory(), sim.Clock()});
  }
  return 0;
}

} // namespace

int main(int argc, char** argv) {
  const std::vector<std::string_view> arguments(argv + std::min(argc, 1), argv + argc);
  SimArguments args;
  try {
    args = ParseSimArguments(arguments);
  } catch (const ArgumentError& error) {
    std::cerr << "dizazuz-sim: " << error.what() << "\n";
    return 2;
  }
  if (args.help) {
    std::cout << SimUsage();
    return 0;
  }
  if (args.version) {
    std::cout << "dizazuz-sim " << dz::kProgramVersion << "\n";
    return 0;
  }
  // Blocked before the display's thread starts, so only the signal descriptor sees them
  // and the memory is saved however the simulator is told to end.
  const sigset_t signals = EndingSignals();
  pthread_sigmask(SIG_BLOCK, &signals, nullptr);
  std::signal(SIGPIPE, SIG_IGN);
  const int signalFd = signalfd(-1, &signals, SFD_CLOEXEC);
  if (signalFd < 0) {
    std::cerr << "dizazuz-sim: cannot watch for signals\n";
    return 1;
  }
  try {
    return Serve(args, signalFd);
  } catch (const ArgumentError& error) {
    std::cerr << "dizazuz-sim: " << error.what() << "\n";
    return 2;
  } catch (const std::exception& error) {
    std::cerr << "dizazuz-sim: " << error.what() << "\n";
    return 1;
  }
}
