// The protocol trace's own rules: bytes are put together into what they form whatever
// pieces they come in, what is left of a frame is shown when something else happens, a
// shared trace names each port, and the file stops at its cap with a note.

#include "comm/protocol_trace.h"

#include "comm/trace_file.h"
#include "support/fake_ticks.h"
#include "support/file_bytes.h"
#include "support/test_paths.h"

#include <gtest/gtest.h>

namespace dz {
namespace {

class ProtocolTraceTest : public ::testing::Test {
protected:
  std::string Written() { return test::ReadBytes(file); }

  test::TempDir dir;
  std::string file = (dir.Path() / "t.trace").string();
  test::FakeTicks ticks;
};

TEST_F(ProtocolTraceTest, PiecesOfTheLineBecomeWholeUnits) {
  {
    TraceFile out{file};
    ProtocolTrace trace{out, ticks, "COM2"};
    ticks.SetStep(0);
    trace.Opening("COM2");
    ticks.Advance(12);
    const std::string reply = std::string{"\x06\x02\x04\x80"} + "007" + "\x03";
    for (const char byte : reply) {
      trace.Received(std::string_view{&byte, 1}); // as a slow line hands them over
    }
    trace.Received("\xff");
    trace.Sent(std::string{"\x02\x2c\x84", 3}); // a frame cut short by a timeout
    trace.Event("timeout");
    trace.Closed();
  }
  EXPECT_EQ(Written(), "COM2        0 ms -- opening COM2\n"
                       "COM2       12 ms <- 06  ACK: the request is taken\n"
                       "COM2       12 ms <- 02 04 80 30 30 37 03  reply frame: STX, length 4, "
                       "read text (0x80) 7, ETX\n"
                       "COM2       12 ms <- ff  stray byte\n"
                       "COM2       12 ms -> 02 2c 84  frame cut short: 3 of 47 bytes\n"
                       "COM2       12 ms -- timeout\n"
                       "COM2       12 ms -- closed\n");
}

TEST_F(ProtocolTraceTest, TheFileEndsWithANoteAtItsCap) {
  {
    TraceFile out{file, 1000};
    ProtocolTrace trace{out, ticks};
    for (int i = 0; i < 100; ++i) {
      trace.Event("event " + std::to_string(i));
    }
  }
  const std::string written = Written();
  EXPECT_LE(written.size(), 1000U);
  EXPECT_TRUE(written.ends_with("... the trace ends here: the file reached its limit of 1000 "
                                "bytes\n"))
      << written;
  EXPECT_NE(written.find(" -- event 0\n"), std::string::npos);
}

} // namespace
} // namespace dz
