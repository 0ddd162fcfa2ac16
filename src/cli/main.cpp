#include "cli/cli_app.h"

#include <unistd.h>
#ifndef _WIN32
#include <sys/resource.h>
#endif

#include <iostream>
#include <string>
#include <vector>

namespace {

// Every port of a plant takes a descriptor or two: the soft limit a session starts with
// (often 1024, or much less in a service) is raised to the hard one the system allows.
// Windows handles have no such limit.
void RaiseOpenFilesLimit() {
#ifndef _WIN32
  rlimit limit{};
  if (::getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur < limit.rlim_max) {
    limit.rlim_cur = limit.rlim_max;
    ::setrlimit(RLIMIT_NOFILE, &limit);
  }
#endif
}

} // namespace

int main(int argc, char* argv[]) {
  RaiseOpenFilesLimit();
  const std::vector<std::string> args(argv + 1, argv + argc);
  return dz::cli::RunCli(args, std::cin, std::cout, std::cerr, ::isatty(STDIN_FILENO) == 1);
}
