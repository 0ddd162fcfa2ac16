// Transfers, the input count and pending operations of TComPort.
//
// Neither a terminal nor a socket has asynchronous transfers with deadlines, so each
// transfer is a record that takes what the line accepts without blocking, and when waited
// for, blocks in the line's own wait until it is ready or the transfer's time is up.

#include "comm/com_port.h"

#include "comm/byte_line.h"
#include "comm/com_port_error.h"
#include "comm/com_port_pending.h"
#include "comm/line_timing.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <optional>

namespace dz {
namespace {

using Millis = std::optional<std::uint64_t>; // nothing = no limit

std::uint32_t AsUnsigned(std::int32_t value) {
  return static_cast<std::uint32_t>(value);
}

std::uint64_t TotalLimit(std::int32_t multiplier, std::int32_t constant, std::size_t count) {
  return std::uint64_t{AsUnsigned(multiplier)} * count + AsUnsigned(constant);
}

Millis Earlier(Millis a, Millis b) {
  if (!a) {
    return b;
  }
  return b ? std::min(*a, *b) : a;
}

// Milliseconds left of `limit` counted from `since`; the tick difference is correct
// across the counter's wrap.
std::uint64_t Left(std::uint32_t now, std::uint32_t since, std::uint64_t limit) {
  const std::uint32_t elapsed = now - since;
  return elapsed >= limit ? 0 : limit - elapsed;
}

bool Finish(PendingOp& op, int error = 0) {
  op.error = error;
  op.finished = true;
  return true;
}

bool HasUnfinished(const std::vector<std::unique_ptr<PendingOp>>& pending, PendingOp::Kind kind) {
  return std::any_of(pending.begin(), pending.end(),
                     [kind](const auto& op) { return op->kind == kind && !op->finished; });
}

} // namespace

int TComPort::Write(std::string_view data, bool waitForCompletion) {
  if (!m_isOpen) {
    Raise(kOperationFailed, EBADF);
  }
  auto op = std::make_unique<PendingOp>();
  op->kind = PendingOp::Kind::Write;
  op->data.assign(data);
  op->target = data.size();
  op->start = m_ticks.Now();
  op->totalLimitMs =
      TotalLimit(m_timeouts.WriteTotalMultiplier(), m_timeouts.WriteTotalConstant(), data.size());
  return StartTransfer(std::move(op), waitForCompletion);
}

int TComPort::Read(std::string& buffer, int count, bool waitForCompletion) {
  buffer.assign(static_cast<std::size_t>(std::max(count, 0)), '\0');
  if (!m_isOpen) {
    Raise(kOperationAborted, EBADF);
  }
  auto op = std::make_unique<PendingOp>();
  op->kind = PendingOp::Kind::Read;
  op->buffer = &buffer;
  op->target = buffer.size();
  op->start = m_ticks.Now();
  op->totalLimitMs =
      TotalLimit(m_timeouts.ReadTotalMultiplier(), m_timeouts.ReadTotalConstant(), buffer.size());
  return StartTransfer(std::move(op), waitForCompletion);
}

int TComPort::StartTransfer(std::unique_ptr<PendingOp> op, bool waitForCompletion) {
  PendingOp& record = *op;
  // Bytes keep their order: a transfer queued behind an unfinished one of its kind waits.
  const bool queued = HasUnfinished(m_pending, record.kind);
  m_pending.push_back(std::move(op));
  if (!queued && Advance(record, false)) {
    const int error = record.error;
    const int count = static_cast<int>(record.done);
    const bool isWrite = record.kind == PendingOp::Kind::Write;
    m_pending.pop_back();
    if (error != 0) {
      Raise(isWrite ? kOperationFailed : kOperationAborted, error);
    }
    return count;
  }
  return waitForCompletion ? WaitForPending() : -1;
}

int TComPort::WaitForPending() {
  if (m_pending.empty()) {
    return -2;
  }
  // Every record on the stack is older than the newest, and transfers end in the order
  // they were started.
  for (const auto& op : m_pending) {
    if (!op->finished) {
      Advance(*op, true);
    }
  }
  const int error = m_pending.back()->error;
  const int count = static_cast<int>(m_pending.back()->done);
  m_pending.pop_back();
  if (error != 0) {
    Raise(kOperationFailed, error);
  }
  return count;
}

// Nothing of a pending transfer is inside the kernel (what it accepted is on its way), so
// cancelling is dropping the records and cannot fail.
void TComPort::AbortPending() {
  m_pending.clear();
}

int TComPort::BytesAvailable() {
  if (!m_isOpen) {
    Raise(kStatusFailed, EBADF);
  }
  const int waiting = m_line->InputWaiting();
  if (waiting < 0) {
    Raise(kStatusFailed, errno);
  }
  // An unplugged adapter or a dropped connection must not look like a quiet line to a
  // caller polling this count.
  if (m_line->Gone()) {
    Raise(kStatusFailed, EIO);
  }
  return waiting;
}

void TComPort::WaitForInput(std::uint32_t maxMs) {
  if (m_isOpen) {
    m_ticks.SleepWaiting([this](std::uint32_t ms) { m_line->WaitReadable(ms); }, maxMs);
  } else {
    m_ticks.Sleep(maxMs);
  }
}

void TComPort::DiscardInput() {
  if (m_isOpen) {
    m_line->DiscardInput();
  }
}

bool TComPort::Advance(PendingOp& op, bool blocking) {
  return op.kind == PendingOp::Kind::Write ? AdvanceWrite(op, blocking) : AdvanceRead(op, blocking);
}

bool TComPort::AdvanceWrite(PendingOp& op, bool blocking) {
  const auto timeLeft = [&]() -> Millis {
    if (op.totalLimitMs == 0) {
      return std::nullopt;
    }
    return Left(m_ticks.Now(), op.start, op.totalLimitMs);
  };
  while (op.done < op.target) {
    const ssize_t written = m_line->WriteSome(op.data.data() + op.done, op.target - op.done);
    if (written > 0) {
      op.done += static_cast<std::size_t>(written);
      continue;
    }
    if (written < 0 && errno != EAGAIN && errno != EINTR) {
      return Finish(op, errno);
    }
    if (!blocking) {
      return false;
    }
    const Millis left = timeLeft();
    if (left == 0U) {
      return Finish(op); // time is up: the count says how much went
    }
    m_line->WaitWritable(left);
  }
  // The bytes count as out when they have left this machine's queue too: callers time
  // their peer's answer from here. The queue drains at the line's rate, so wait that long.
  int queued = 0;
  while ((queued = m_line->OutputQueued()) > 0) {
    if (!blocking) {
      return false;
    }
    const Millis left = timeLeft();
    if (left == 0U) {
      break;
    }
    const std::uint64_t drain = LineTimeMs(*this, static_cast<unsigned>(queued));
    const std::uint64_t wait = std::max<std::uint64_t>(Earlier(left, drain).value_or(drain), 1);
    m_ticks.Sleep(static_cast<std::uint32_t>(std::min<std::uint64_t>(wait, UINT32_MAX)));
  }
  return Finish(op);
}

bool TComPort::AdvanceRead(PendingOp& op, bool blocking) {
  const bool immediate = AsUnsigned(m_timeouts.ReadInterval()) == UINT32_MAX &&
                         m_timeouts.ReadTotalMultiplier() == 0 &&
                         m_timeouts.ReadTotalConstant() == 0;
  const std::uint32_t interval = AsUnsigned(m_timeouts.ReadInterval());
  while (op.done < op.target) {
    char* dest = op.buffer->data() + op.done;
    const ssize_t got = m_line->ReadSome(dest, op.target - op.done);
    if (got > 0) {
      char* end = dest + got;
      if (m_discardNull) {
        char* kept = std::remove(dest, end, '\0');
        std::fill(kept, end, '\0');
        end = kept;
      }
      op.done += static_cast<std::size_t>(end - dest);
      op.lastByte = m_ticks.Now();
      op.receivedAny = op.receivedAny || end != dest;
      continue;
    }
    if (got == 0) {
      return Finish(op, EIO); // 0 bytes only once the line is gone
    }
    if (errno == EINTR) {
      continue;
    }
    if (errno != EAGAIN) {
      return Finish(op, errno);
    }
    if (immediate) {
      return Finish(op);
    }
    if (!blocking) {
      return false;
    }
    const std::uint32_t now = m_ticks.Now();
    Millis left;
    if (op.totalLimitMs != 0) {
      left = Left(now, op.start, op.totalLimitMs);
    }
    if (interval != 0 && op.receivedAny) {
      left = Earlier(left, Left(now, op.lastByte, interval));
    }
    if (left == 0U) {
      return Finish(op);
    }
    m_line->WaitReadable(left);
  }
  return Finish(op);
}

} // namespace dz
