#pragma once

// The port's error texts: the fixed English words followed by the errno value.

#include <string>
#include <string_view>

namespace dz {

inline constexpr std::string_view kOpenFailed = "Unable to open com port: ";
inline constexpr std::string_view kSetStateFailed = "Unable to set com state: ";
inline constexpr std::string_view kAbortFailed = "Cannot abort operation: ";
inline constexpr std::string_view kOperationFailed = "Operation failed: ";
inline constexpr std::string_view kOperationAborted = "Operation aborted: ";
inline constexpr std::string_view kStatusFailed = "Unable to read com status: ";

// `detail` follows the code as the line gives it (see ByteLine::Detail).
[[noreturn]] void RaiseComError(std::string_view text, int code, std::string_view detail = {});

// "Unable to open com port: <code>" with what the user can do about it: for EACCES the
// group that may use `device`, for a missing device that there is none.
[[noreturn]] void RaiseOpenError(const std::string& device, std::string_view comName, int code);

} // namespace dz
