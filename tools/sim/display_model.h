#pragma once

// What the simulator needs to know about the model it plays, taken from the product
// catalog once so that the rest of the simulator does not depend on the catalog's layout.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace dz::sim {

struct DisplayModel {
  std::uint8_t productIndex = 0;
  std::string designation;        // as the catalog spells it, e.g. "VEK-72 /N"
  int maxTextNumber = 0;          // texts 0 to maxTextNumber
  int lineWidth = 0;              // characters per line
  bool hasTextParameters = false; // print or alarm flag per text (commands 0x86/0x87)
  bool hasReadableClock = false;  // a clock that fills time/date digits (command 0x88)
  bool hasSettableClock = false;  // a clock the computer may set (command 0x89)

  int TextCount() const { return maxTextNumber + 1; }
};

// The model of a catalog row; nothing for row 0 and the empty rows.
std::optional<DisplayModel> ModelOfProduct(int productIndex);

// The model a designation names exactly (letter case and spaces aside); nothing when the
// catalog would only fall back to its default for an unknown name.
std::optional<DisplayModel> ModelNamed(std::string_view name);

// Every designation of the catalog, comma separated, for usage and error messages.
std::string KnownDesignations();

} // namespace dz::sim
