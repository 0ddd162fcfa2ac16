/*
 * Keeps the faults with the lowest line numbers while counting all of them. Add inserts in line
 * order and drops the last entry once the cap is passed; Message joins what was kept and derives
 * the remainder from the count.
 */
#include "texts/csv_faults.h"

#include "language/national_strings.h"

#include <algorithm>

namespace dz {

void CsvFaults::Add(int line, const std::function<std::string()>& message) {
  ++m_count;
  if (m_listed == 0 || (m_faults.size() == m_listed && m_faults.back().line <= line)) {
    return;
  }
  const auto at =
      std::upper_bound(m_faults.begin(), m_faults.end(), line,
                       [](int value, const Fault& fault) { return value < fault.line; });
  m_faults.insert(at, Fault{line, message()});
  if (m_faults.size() > m_listed) {
    m_faults.pop_back();
  }
}

std::string CsvFaults::Message(const NationalStringList& catalog) const {
  if (m_count == 1 && !m_faults.empty()) {
    return m_faults.front().message;
  }
  std::string text = catalog.LookupFormat("sCsvFaults", {static_cast<long long>(m_count)});
  for (const Fault& fault : m_faults) {
    (text += '\n') += fault.message;
  }
  if (m_count > m_faults.size()) {
    (text += '\n') +=
        catalog.LookupFormat("sCsvMoreFaults", {static_cast<long long>(m_count - m_faults.size())});
  }
  return text;
}

} // namespace dz
