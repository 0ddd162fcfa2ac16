#pragma once

// The file a protocol trace goes to: one line per event, from one or several ports at
// once. It is bounded: once it reaches its cap it ends with a note saying so and takes no
// more. A file that cannot be made or written never fails a transfer: the trace stops,
// and Problem() says why, for the caller to tell the user.

#include "platform/unique_fd.h"

#include <cstddef>
#include <mutex>
#include <string>
#include <string_view>

namespace dz {

// Where the lines of a protocol trace go; Write may be called from several threads.
class TraceSink {
public:
  TraceSink() = default;
  virtual ~TraceSink() = default;
  TraceSink(const TraceSink&) = delete;
  TraceSink& operator=(const TraceSink&) = delete;
  virtual void Write(std::string_view line) = 0;
};

class TraceFile final : public TraceSink {
public:
  static constexpr std::size_t kDefaultCapBytes = std::size_t{16} * 1024 * 1024;

  // Makes or empties `path` (0600 when made).
  explicit TraceFile(std::string path, std::size_t capBytes = kDefaultCapBytes);

  // Appends `line` and a line break; safe from several threads at once.
  void Write(std::string_view line) override;

  // Empty while the trace is kept; otherwise why it is not, in words for the user.
  [[nodiscard]] std::string Problem() const;
  [[nodiscard]] const std::string& Path() const { return m_path; }

private:
  void Fail(int error);

  const std::string m_path;
  const std::size_t m_cap;
  mutable std::mutex m_mutex;
  UniqueFd m_fd;
  std::size_t m_written = 0;
  bool m_full = false;
  std::string m_problem;
};

} // namespace dz
