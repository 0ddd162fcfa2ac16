/*
 * Wraps a byte line so that a protocol trace hears of its traffic, failures and end, while callers
 * get the same results as from the line itself. The factory made by TracedLines writes the opening
 * to the trace, opens the real line and only then wraps it; the wrapper's destructor writes the
 * closing. An open that fails is therefore traced as failed and never as closed.
 */
#include "comm/traced_line.h"

#include "comm/network_line.h"
#include "comm/protocol_trace.h"

#include <cerrno>
#include <cstring>
#include <exception>

namespace dz {

namespace {
constexpr std::string_view kGone =
    "the line is gone: the adapter or the server at the other end went away";
} // namespace

TracedLine::TracedLine(std::unique_ptr<ByteLine> line, ProtocolTrace& trace)
    : m_line(std::move(line)), m_trace(trace) {}

TracedLine::~TracedLine() {
  m_trace.Closed();
}

// Reading, counting and Gone() can each find the same loss, and callers may ask again and again;
// the flag keeps it to one event for each line.
void TracedLine::NoteGone(std::string_view how) {
  if (!m_goneNoted) {
    m_goneNoted = true;
    m_trace.Event(how);
  }
}

ssize_t TracedLine::ReadSome(char* dest, std::size_t size) {
  const ssize_t got = m_line->ReadSome(dest, size);
  // Callers tell "nothing now" from a failure by errno, and writing the trace may change it, so it
  // is saved at once and put back before returning.
  const int error = errno;
  if (got > 0) {
    m_trace.Received(std::string_view{dest, static_cast<std::size_t>(got)});
  } else if (got == 0 && size > 0) {
    // A read of no bytes into a buffer with room means the other end is gone; with a size of 0 it
    // would mean nothing.
    NoteGone(kGone);
  } else if (got < 0 && error != EAGAIN && error != EINTR) {
    // EAGAIN and EINTR are the ordinary results of polling and would flood the trace.
    m_trace.Event("read failed: " + std::string{std::strerror(error)});
  }
  errno = error;
  return got;
}

ssize_t TracedLine::WriteSome(const char* data, std::size_t size) {
  const ssize_t done = m_line->WriteSome(data, size);
  const int error = errno;
  if (done > 0) {
    // Only the part the line took is traced; the caller offers the rest again, and it is traced
    // then.
    m_trace.Sent(std::string_view{data, static_cast<std::size_t>(done)});
  } else if (done < 0 && error != EAGAIN && error != EINTR) {
    m_trace.Event("write failed: " + std::string{std::strerror(error)});
  }
  errno = error;
  return done;
}

void TracedLine::ApplySettings(const TComPort& port) {
  try {
    m_line->ApplySettings(port);
  } catch (const std::exception& error) {
    m_trace.Event(std::string{"line settings refused: "} + error.what());
    // Rethrown as it was, so the caller still sees the original exception type.
    throw;
  }
}

int TracedLine::InputWaiting() {
  const int waiting = m_line->InputWaiting();
  const int error = errno;
  // These errors mean the device itself went away, so they share the single "gone" event; other
  // errors are traced each time.
  if (waiting < 0 && (error == EIO || error == ENXIO || error == ENODEV)) {
    NoteGone(kGone);
  } else if (waiting < 0) {
    m_trace.Event("counting the input failed: " + std::string{std::strerror(error)});
  }
  errno = error;
  return waiting;
}

// The bytes are gone unread, so only their count can be told.
void TracedLine::DiscardInput() {
  // Counted first, since nothing is left to count after the discard.
  const int waiting = m_line->InputWaiting();
  m_line->DiscardInput();
  if (waiting > 0) {
    m_trace.Event(std::to_string(waiting) + (waiting == 1 ? " byte" : " bytes") +
                  " waiting on the line thrown away unread");
  }
}

bool TracedLine::Gone() {
  const bool gone = m_line->Gone();
  if (gone) {
    NoteGone(kGone);
  }
  return gone;
}

LineFactory TracedLines(LineFactory lines, ProtocolTrace& trace, std::string portName) {
  return [lines = std::move(lines), &trace,
          portName = std::move(portName)](const std::string& device, const std::string& name,
                                          TickSource& ticks) -> std::unique_ptr<ByteLine> {
    trace.Opening(portName == device ? portName : portName + " (" + device + ")");
    std::unique_ptr<ByteLine> line;
    try {
      line = lines(device, name, ticks);
    } catch (const std::exception& error) {
      trace.OpenFailed(error.what());
      throw;
    }
    trace.Opened();
    // This has to come before the wrapping, because the cast would not find a NetworkLine behind a
    // TracedLine. The callback holds `trace` by reference, as the wrapper does.
    if (auto* network = dynamic_cast<NetworkLine*>(line.get())) {
      network->TraceNegotiation([&trace](std::string_view what) { trace.Event(what); });
    }
    return std::make_unique<TracedLine>(std::move(line), trace);
  };
}

} // namespace dz
