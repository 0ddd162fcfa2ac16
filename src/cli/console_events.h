#pragma once

// A display job's events as the command-line tool shows them: information lines to
// standard output as the catalog words them, errors to standard error, progress as a bar,
// and the stop request from a flag that Ctrl-C raises.

#include "comm/display_job.h"

#include <atomic>
#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>

namespace dz {
class NationalStringList;
}

namespace dz::cli {

class ProgressBar;

struct ConsoleOutput {
  std::ostream& out;
  std::ostream& err;
  ProgressBar& progress;
  const std::atomic<bool>& stopRequested;
};

class ConsoleEvents final : public JobEvents {
public:
  ConsoleEvents(const NationalStringList& catalog, ConsoleOutput console)
      : m_catalog(catalog), m_console(console) {}

  void Info(std::string_view text) override;
  void Progress(int index, int count) override;
  bool StopRequested() override;
  // The clock's success report comes this way too; it goes to standard output.
  void Error(std::string_view text, int code) override;
  void ModelFound(std::uint8_t productIndex) override { m_model = productIndex; }

  // The model the display named, if it did; the first error in full, all its lines.
  [[nodiscard]] std::optional<std::uint8_t> Model() const { return m_model; }
  [[nodiscard]] const std::string& FirstError() const { return m_firstError; }

private:
  void WriteLine(std::ostream& stream, std::string_view text);

  const NationalStringList& m_catalog;
  ConsoleOutput m_console;
  std::optional<std::uint8_t> m_model;
  std::string m_firstError;
};

} // namespace dz::cli
