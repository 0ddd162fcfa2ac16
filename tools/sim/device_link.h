#pragma once

// A symbolic link to the simulator's device for as long as the simulator runs, so that a
// fixed name (say, the one DIZAZUZ_COM1 names) reaches whichever pseudo-terminal it got.

#include <filesystem>

namespace dz::sim {

class DeviceLink {
public:
  // Makes `linkPath` point to `device`, replacing an older symbolic link there. Anything
  // else at that path is left alone: throws std::runtime_error instead.
  DeviceLink(std::filesystem::path linkPath, std::filesystem::path device);
  // Removes the link, unless it has been pointed elsewhere meanwhile.
  ~DeviceLink();
  DeviceLink(const DeviceLink&) = delete;
  DeviceLink& operator=(const DeviceLink&) = delete;

private:
  std::filesystem::path m_linkPath;
  std::filesystem::path m_device;
};

} // namespace dz::sim
