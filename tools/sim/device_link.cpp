#include "sim/device_link.h"
#include "common/quoted_input.h"

#include <stdexcept>
#include <system_error>

namespace dz::sim {

namespace fs = std::filesystem;

DeviceLink::DeviceLink(fs::path linkPath, fs::path device)
    : m_linkPath(std::move(linkPath)), m_device(std::move(device)) {
  std::error_code error;
  const fs::file_status status = fs::symlink_status(m_linkPath, error);
  if (fs::exists(status) && !fs::is_symlink(status)) {
    throw std::runtime_error(QuotedPath(m_linkPath) +
                             " exists and is not a symbolic link; it is left as it is");
  }
  // Made under a temporary name and renamed over the old link, so the name never points
  // nowhere for a program that opens it just then.
  fs::path temporary = m_linkPath;
  temporary += ".dizazuz-sim-new";
  fs::remove(temporary, error);
  fs::create_symlink(m_device, temporary, error);
  if (!error) {
    fs::rename(temporary, m_linkPath, error);
  }
  if (error) {
    const std::string reason = error.message();
    fs::remove(temporary, error);
    throw std::runtime_error("cannot link " + QuotedPath(m_linkPath) + " to " +
                             QuotedPath(m_device) + ": " + reason);
  }
}

DeviceLink::~DeviceLink() {
  std::error_code error;
  if (fs::read_symlink(m_linkPath, error) == m_device && !error) {
    fs::remove(m_linkPath, error);
  }
}

} // namespace dz::sim
