// Windows tells no program which process holds a COM port, so none is named: the open's
// own message ("in use") stands alone rather than beside a wrong guess.

#include "comm/port_holder.h"

namespace dz {

std::optional<PortHolder> FindPortHolder(const std::string& /*device*/,
                                         const std::string& /*procRoot*/) {
  return std::nullopt;
}

} // namespace dz
