#pragma once

// Who runs the program and where, as a record names them.

#include <string>

namespace dz {

// The login name of the process's user; its number when the system has no name for it.
std::string UserName();

// This computer's host name; empty when the system gives none.
std::string HostName();

} // namespace dz
