/*
 * Starts a program with a pipe on each of its output streams and collects what it writes while a
 * test waits. Pump does all the reading and fills m_outText and m_errText; the waiting methods
 * call it in steps of 20 ms until they have what they want, both streams end or their patience
 * runs out. Wait also collects the exit status and forgets the process, so Signal has to come
 * before it. A child not waited for is killed by the destructor.
 */
#include "support/child_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace dz::test {

using Clock = std::chrono::steady_clock;

Child::Child(std::vector<std::string> args) {
  int outPipe[2];
  int errPipe[2];
  if (pipe2(outPipe, O_CLOEXEC) != 0) {
    throw std::runtime_error("no pipe");
  }
  m_out.Reset(outPipe[0]);
  // The writing ends go to the child; ours close when the constructor ends.
  const UniqueFd outWrite{outPipe[1]};
  if (pipe2(errPipe, O_CLOEXEC) != 0) {
    throw std::runtime_error("no pipe");
  }
  m_err.Reset(errPipe[0]);
  const UniqueFd errWrite{errPipe[1]};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  // The copies at 1 and 2 lose the close-on-exec flag, while the pipe ends themselves keep it and
  // vanish in the child.
  posix_spawn_file_actions_adddup2(&actions, outWrite.Get(), 1);
  posix_spawn_file_actions_adddup2(&actions, errWrite.Get(), 2);
  std::vector<char*> argv;
  for (std::string& arg : args) {
    argv.push_back(arg.data());
  }
  argv.push_back(nullptr);
  // No search through PATH is made, so the first argument must be a path. The child gets this
  // process's environment as it is now, with any variable a test has set.
  const int failed = posix_spawn(&m_pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (failed != 0) {
    m_pid = -1;
  }
}

Child::~Child() {
  if (m_pid > 0) {
    ::kill(m_pid, SIGKILL);
    ::waitpid(m_pid, nullptr, 0);
  }
}

bool Child::WaitForOutput(std::string_view text, std::chrono::milliseconds patience) {
  const auto until = Clock::now() + patience;
  while (m_outText.find(text) == std::string::npos && Clock::now() < until) {
    if (!Pump(std::chrono::milliseconds(20))) {
      break;
    }
  }
  // Looked for once more, because the last Pump may have brought the text together with the end of
  // the streams.
  return m_outText.find(text) != std::string::npos;
}

bool Child::WaitForError(std::string_view text, std::chrono::milliseconds patience) {
  const auto until = Clock::now() + patience;
  while (m_errText.find(text) == std::string::npos && Clock::now() < until) {
    if (!Pump(std::chrono::milliseconds(20))) {
      break;
    }
  }
  return m_errText.find(text) != std::string::npos;
}

void Child::Signal(int signal) const {
  ::kill(m_pid, signal);
}

int Child::Wait(std::chrono::milliseconds patience) {
  const auto until = Clock::now() + patience;
  // The pipes are drained before waitpid, since a child blocked on a full pipe would never exit.
  while (Pump(std::chrono::milliseconds(20)) && Clock::now() < until) {
  }
  int status = 0;
  if (Clock::now() >= until) {
    ::kill(m_pid, SIGKILL);
  }
  ::waitpid(m_pid, &status, 0);
  m_pid = -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

bool Child::Pump(std::chrono::milliseconds patience) {
  // poll passes over a negative descriptor. A stream that has ended would otherwise report its
  // hang-up at once every time and turn the waiting into a busy loop.
  pollfd fds[2]{{m_ended[0] ? -1 : m_out.Get(), POLLIN, 0},
                {m_ended[1] ? -1 : m_err.Get(), POLLIN, 0}};
  if (::poll(fds, 2, static_cast<int>(patience.count())) <= 0) {
    return true;
  }
  std::string* const texts[2]{&m_outText, &m_errText};
  for (int i = 0; i < 2; ++i) {
    if (fds[i].revents == 0) {
      continue;
    }
    char chunk[4096];
    // A hang-up can be reported while bytes are still in the pipe, so reading goes on until it
    // yields nothing.
    const ssize_t got = ::read(fds[i].fd, chunk, sizeof chunk);
    if (got > 0) {
      texts[i]->append(chunk, static_cast<std::size_t>(got));
    } else {
      m_ended[i] = true;
    }
  }
  return !m_ended[0] || !m_ended[1];
}

} // namespace dz::test
