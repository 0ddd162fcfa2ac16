#pragma once

// What a display command came to on one port, for the report on the output (words for
// people or JSON) and for the transfer record. The command fills it in as it runs; the
// run around it adds the port's names, the time and why it failed.

#include "comm/clock_time.h"
#include "comm/vek7x_frames.h"

#include <optional>
#include <string>
#include <vector>

namespace dz::cli {

struct DifferenceItem {
  std::string kind{};        // product, setup, line, print, alarm
  int text = -1;             // the text's number; -1 for the product and the setup
  int detail = 0;            // the line (0, 1) or the setup's position
  std::string description{}; // as the interface language words it
};

struct PortResult {
  std::string command{};
  std::string port{};   // as the user named it
  std::string device{}; // what the name stood for
  std::string model{};  // as the display reported it
  std::string file{};
  // The texts the reader changed, or some were left out: what ran is not the file's bytes,
  // and the record does not vouch for them.
  bool fileNotAsRead = false;
  std::optional<int> texts{}; // texts holding something that were written, read or compared
  std::optional<ClockTime> clock{};
  bool clockSet = false;
  std::vector<DifferenceItem> differences{};
  std::optional<int> written{};     // write --changed-only: the text frames sent
  std::string display{};            // plan and apply: the plant's name of the display
  std::vector<std::string> lines{}; // the result as people read it, one line each
  int exitCode = 1;
  bool stopped = false;
  std::string message{}; // why it did not succeed
  // The job's first failure in full, as the window's record gives it; empty when the job
  // reported none (the run failed before it, or succeeded).
  std::string jobError{};
  // What the display said of itself, and the SHA-256 of its texts before and after the
  // job, where the job learned them (JobResult).
  std::optional<vek::DisplayIdentity> identity{};
  std::optional<std::string> before{};
  std::optional<std::string> after{};
};

} // namespace dz::cli
