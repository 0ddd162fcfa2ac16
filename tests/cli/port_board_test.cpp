// The board several ports print to at once: whole lines led by their port, bars that stay
// below the lines on a terminal, plain quarter lines elsewhere, and no line torn apart
// when ports write at the same time.

#include "cli/port_board.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>

#include <ostream>
#include <sstream>
#include <thread>
#include <vector>

namespace dz::cli {
namespace {

TEST(PortBoard, PlainLinesAreWholeAndLedByTheirPort) {
  std::ostringstream out;
  std::ostringstream err;
  PortBoard board{out, err, false, {"COM1", "/dev/ttyUSB1"}};
  {
    PortLineBuffer firstOut{board, 0, false};
    PortLineBuffer secondErr{board, 1, true};
    std::ostream first{&firstOut};
    std::ostream second{&secondErr};
    first << "Opening";
    second << "dizazuz-cli: no answer\nsecond line\n";
    first << " COM1\n"
          << "unfinished";
    EXPECT_EQ(secondErr.FirstLine(), "no answer");
  }
  // Every port's lines are words for people: the output keeps the results alone.
  EXPECT_EQ(out.str(), "");
  EXPECT_EQ(err.str(), "/dev/ttyUSB1: dizazuz-cli: no answer\n/dev/ttyUSB1: second line\n"
                       "COM1: Opening COM1\nCOM1: unfinished\n");

  // Progress without a terminal: a line at each quarter, not at each step.
  err.str("");
  for (int i = 0; i <= 8; ++i) {
    board.Progress(0, i, 8, "Text " + std::to_string(i));
  }
  EXPECT_EQ(err.str(), "COM1: Text 0\nCOM1: Text 2\nCOM1: Text 4\nCOM1: Text 6\nCOM1: Text 8\n");
}

TEST(PortBoard, OnATerminalBarsStayBelowThePrintedLines) {
  std::ostringstream out;
  std::ostringstream err;
  PortBoard board{out, err, true, {"A", "B"}};
  board.Progress(1, 1, 2, "half");
  EXPECT_EQ(err.str(), "A \nB " + BarText(1, 2) + " half\n");
  err.str("");
  board.Line(0, true, "message");
  // Up over both bars, cleared, the line, then the bars again.
  EXPECT_EQ(err.str(), "\x1b[2A\r\x1b[JA: message\nA \nB " + BarText(1, 2) + " half\n");
  err.str("");
  board.Finish();
  EXPECT_EQ(err.str(), "\x1b[2A\r\x1b[J");
}

// Progress redraws the bars at most ten times a second, however often it comes; a line
// still shows the bars as they are at once.
TEST(PortBoard, ProgressRedrawsAtMostTenTimesASecond) {
  std::ostringstream out;
  std::ostringstream err;
  std::chrono::steady_clock::time_point now{};
  PortBoard board{out, err, true, {"A"}, [&now] { return now; }};
  const auto draws = [&err] {
    const std::string text = err.str();
    return std::count(text.begin(), text.end(), '\n');
  };
  for (int i = 0; i < 50; ++i) {
    board.Progress(0, i, 100, "step");
  }
  EXPECT_EQ(draws(), 1);
  now += std::chrono::milliseconds(99);
  board.Progress(0, 50, 100, "step");
  EXPECT_EQ(draws(), 1);
  now += std::chrono::milliseconds(1);
  board.Progress(0, 51, 100, "last");
  EXPECT_EQ(draws(), 2);
  EXPECT_TRUE(err.str().ends_with("A " + BarText(51, 100) + " last\n"));
  board.Progress(0, 52, 100, "held");
  board.Line(0, true, "message");
  EXPECT_TRUE(err.str().ends_with("A: message\nA " + BarText(52, 100) + " held\n")) << err.str();
}

// More ports than the terminal has rows: a summary line and the busy ports under it.
TEST(PortBoard, ATerminalTooShortForEveryPortShowsASummary) {
  std::ostringstream out;
  std::ostringstream err;
  std::chrono::steady_clock::time_point now{};
  PortBoard board{out, err, true, {"A", "B", "C", "D", "E"}, [&now] { return now; }, 4};
  board.Progress(0, 4, 4, "done");
  now += std::chrono::seconds(1);
  board.Progress(1, 1, 4, "one");
  now += std::chrono::seconds(1);
  board.Progress(2, 2, 4, "two");
  EXPECT_TRUE(err.str().ends_with("\x1b[2A\r\x1b[J5 ports: 2 waiting, 2 busy, 1 through\nB " +
                                  BarText(1, 4) + " one\nC " + BarText(2, 4) + " two\n"))
      << err.str();
  err.str("");
  board.Finish();
  EXPECT_EQ(err.str(), "\x1b[3A\r\x1b[J") << "the lines drawn are the ones taken away";
}

TEST(PortBoard, PortsWritingAtOnceNeverTearALine) {
  std::ostringstream out;
  std::ostringstream err;
  PortBoard board{out, err, false, {"A", "B", "C", "D"}};
  {
    std::vector<std::jthread> ports;
    for (std::size_t row = 0; row < 4; ++row) {
      ports.emplace_back([&board, row] {
        PortLineBuffer buffer{board, row, false};
        std::ostream stream{&buffer};
        for (int i = 0; i < 200; ++i) {
          stream << "line " << i << " of port " << row << '\n';
        }
      });
    }
  }
  EXPECT_EQ(out.str(), "");
  std::istringstream lines{err.str()};
  int count = 0;
  for (std::string line; std::getline(lines, line); ++count) {
    const std::string port = line.substr(0, 1);
    const std::size_t row = static_cast<std::size_t>(port[0] - 'A');
    EXPECT_TRUE(line.starts_with(port + ": line ")) << line;
    EXPECT_TRUE(line.ends_with(" of port " + std::to_string(row))) << line;
  }
  EXPECT_EQ(count, 800);
}

} // namespace
} // namespace dz::cli
