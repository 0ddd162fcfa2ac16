#pragma once

// The faults one spreadsheet import finds, kept in file order and capped, so that a user
// fixes them all in one pass and a file of nothing but faults cannot fill the memory.

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace dz {

class NationalStringList;

class CsvFaults {
public:
  explicit CsvFaults(std::size_t listed) : m_listed(listed) {}

  // Counts a fault on `line`; `message` is only called when the fault will be listed.
  // Faults of one line stay in the order they were added.
  void Add(int line, const std::function<std::string()>& message);

  [[nodiscard]] bool Empty() const { return m_count == 0; }

  // One fault as its own message; several under a heading, one a line, the ones past the
  // cap counted at the end.
  [[nodiscard]] std::string Message(const NationalStringList& catalog) const;

private:
  struct Fault {
    int line;
    std::string message;
  };

  std::size_t m_listed;
  std::size_t m_count = 0;
  std::vector<Fault> m_faults; // sorted by line, at most m_listed
};

} // namespace dz
