#pragma once

// A child process for tests that run the built programs: standard input empty, standard
// output and error on pipes that the test reads as it waits. Killed if still running
// when the object goes, so a hung program cannot outlive its test.

#include "platform/unique_fd.h"

#include <chrono>
#include <string>
#include <string_view>
#include <sys/types.h>
#include <vector>

namespace dz::test {

class Child {
public:
  // `args` starts with the program's path. The environment is this process's.
  explicit Child(std::vector<std::string> args);
  ~Child();
  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;

  // Reads standard output until it holds `text` or `patience` has passed.
  bool WaitForOutput(std::string_view text, std::chrono::milliseconds patience);
  // The same for standard error, where a tool's information lines and progress go.
  bool WaitForError(std::string_view text, std::chrono::milliseconds patience);

  void Signal(int signal) const;

  // The exit code once the process has ended (within `patience`, else it is killed: -1;
  // a process ended by a signal also gives -1).
  int Wait(std::chrono::milliseconds patience = std::chrono::seconds(30));

  pid_t Pid() const { return m_pid; }
  const std::string& Out() const { return m_outText; }
  const std::string& Err() const { return m_errText; }

private:
  // Takes what the pipes hold; false once both have ended.
  bool Pump(std::chrono::milliseconds patience);

  pid_t m_pid = -1;
  UniqueFd m_out;
  UniqueFd m_err;
  std::string m_outText;
  std::string m_errText;
  bool m_ended[2]{false, false};
};

} // namespace dz::test
