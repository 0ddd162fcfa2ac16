#pragma once

#include <stdexcept>

namespace dz {

// Raised by the text collection for a text that does not fit (too many texts, a damaged
// character kind). The message is the catalog's text, UTF-8, ready to show to the user.
class TextRangeError : public std::out_of_range {
public:
  using std::out_of_range::out_of_range;
};

} // namespace dz
