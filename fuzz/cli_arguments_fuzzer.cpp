// The command-line tool's arguments, one per NUL-separated part of the input, checked
// against the command the first one names.
// - Checking never crashes.
// - A refusal is a message that a terminal can show: no control characters and no more
//   than a few lines, whatever the arguments held.
// - Accepted arguments hold the files the command needs and a port where it needs one (a
//   command that only may take a port runs without it too).

#include "cli/command_table.h"
#include "fuzz_files.h"

#include <vector>

using dz::fuzz::Finding;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  std::vector<std::string> args;
  std::size_t start = 0;
  while (start <= input.size()) {
    const std::size_t end = std::min(input.find('\0', start), input.size());
    args.emplace_back(input.substr(start, end - start));
    start = end + 1;
  }
  const dz::cli::CommandEntry* entry = dz::cli::FindCommand(args.front());
  if (entry == nullptr) {
    return 0;
  }
  dz::cli::CommandArguments parsed;
  const std::span<const std::string> rest(args.data() + 1, args.size() - 1);
  if (const auto problem = dz::cli::ParseCommandArguments(*entry, rest, parsed)) {
    if (problem->size() > 2048) {
      Finding("a refusal repeats its arguments at full length");
    }
    for (const char c : *problem) {
      const auto byte = static_cast<unsigned char>(c);
      if (byte < 0x20U || byte == 0x7FU) {
        Finding("a refusal holds a control character");
      }
    }
    return 0;
  }
  if (parsed.help) {
    return 0;
  }
  if (parsed.files.size() != entry->files) {
    Finding("accepted without the files the command needs");
  }
  if (entry->port && !entry->portOptional && parsed.ports.empty() && !parsed.allPorts) {
    Finding("accepted without a port");
  }
  return 0;
}
