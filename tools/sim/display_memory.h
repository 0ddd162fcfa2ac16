#pragma once

// What a display keeps between commands: its setup, its texts in the display's own byte
// form and the text parameter bytes, laid out for one model. The clock runs on its own
// (display_clock.h).

#include "sim/display_model.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace dz::sim {

inline constexpr std::size_t kSetupLength = 32;
inline constexpr std::uint8_t kPlainTextParameter = 0x80; // neither print nor alarm

// Font 5, full light, the plainest values in positions 3 to 5, both acoustic feedbacks on.
inline constexpr std::string_view kFactorySetup = "541E1 11                        ";

using TextLines = std::array<std::string, 2>; // line 0 (upper) and line 1, display bytes

struct DisplayMemory {
  DisplayModel model;
  std::string setup;                    // exactly kSetupLength bytes
  std::vector<TextLines> texts;         // model.TextCount() texts of two lineWidth-byte lines
  std::vector<std::uint8_t> parameters; // one byte per text

  // A display of `model` as it leaves the factory: blank texts, plain parameters.
  static DisplayMemory Blank(const DisplayModel& model);

  // The same memory laid out for `model`: what fits is kept, lines are cut or padded.
  DisplayMemory ForModel(const DisplayModel& model) const;

  // Whether the sizes match the model; a memory handed in from outside is checked first.
  bool IsConsistent() const;
};

// How the display names itself in its identification reply.
struct Identity {
  std::string name;      // model designation, padded to 16 bytes on the wire
  std::string docNumber; // 5 bytes
  std::string version;   // 3 bytes, shown by the computer as "2.10" for "210"
  std::string docDate;   // 8 bytes

  static Identity Of(const DisplayModel& model);

  // The 32 data bytes of the identification reply.
  std::string Record() const;
};

} // namespace dz::sim
