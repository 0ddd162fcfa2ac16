/*
 * Hands RunCli the arguments without the program's name and whether input is a terminal.
 */
#include "cli/cli_app.h"

#include <unistd.h>

#include <iostream>
#include <string>
#include <vector>

int main(int argc, char* argv[]) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  return dz::cli::RunCli(args, std::cin, std::cout, std::cerr, ::isatty(STDIN_FILENO) == 1);
}
