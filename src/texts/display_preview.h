#pragma once

// What the display shows of a text: time/date digits filled from a clock, variable digits
// from a sample, and on the seven-bit fonts 1 to 4 the national letters the display draws
// for the placeholders "}][{|\". The clock reading is handed in, so the preview is the same
// for the window, the printout and a test.

#include <array>
#include <string>

namespace dz {

class TTdAbstractTexts;
struct TMessageRecord;

struct PreviewTime {
  int year = 2000; // four digits; the display shows the last two
  int month = 1;
  int day = 1;
  int hour = 0;
  int minute = 0;
};

// What variable digits show until the equipment fills them in.
enum class VariableSample {
  Zeros,    // every one 0
  Counting, // 1, 2, ... 9, 0, 1, ... in reading order over both lines
};

// The digit a time/date digit shows: 0/1 minute ones/tens, 2/3 hour, 4/5 day, 6/7 month,
// 8/9 year, as the display's clock record orders them.
[[nodiscard]] char TimeDateDigit(char code, const PreviewTime& time);

// The two lines of text `textIndex` as the display shows them (UTF-8), without the padding
// to the line width.
[[nodiscard]] std::array<std::string, 2> DisplayPreview(const TTdAbstractTexts& texts,
                                                        int textIndex, const PreviewTime& time,
                                                        VariableSample sample);
// The same for `message`, a text not stored in `texts` yet (one being typed), in their font.
[[nodiscard]] std::array<std::string, 2> DisplayPreview(const TTdAbstractTexts& texts,
                                                        const TMessageRecord& message,
                                                        const PreviewTime& time,
                                                        VariableSample sample);

} // namespace dz
