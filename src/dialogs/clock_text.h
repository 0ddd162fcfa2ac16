#pragma once

// The texts of the clock dialog: a clock reading in the platform's short date and long
// time formats followed by the day of the week by name in the catalog's language, and the
// line shown instead when a display's reading is no valid date or time.

#include "comm/clock_time.h"

#include <QDateTime>
#include <QString>

namespace dz {

class NationalStringList;

// The platform's formats, and the separators they use.
struct ClockFormats {
  QString shortDate;     // e.g. "dd.MM.yy"
  QString longTime;      // e.g. "HH:mm:ss", without a time zone
  QString dateSeparator; // e.g. "."
  QString timeSeparator; // e.g. ":"
};

// The formats of the system's locale.
ClockFormats SystemClockFormats();

// The formats given, with their separators found in them.
ClockFormats MakeClockFormats(const QString& shortDate, const QString& longTime);

// "<date> <time> <weekday>" for a display's reading (see WeekdayWords: a day number out
// of range is shown as the display sent it), or the "Date/Time error : ..." line when
// month, day, hour, minute or second are out of range.
QString DisplayClockText(const ClockTime& reading, const ClockFormats& formats,
                         const NationalStringList& catalog);

// The same for the computer's clock.
QString ComputerClockText(const QDateTime& now, const ClockFormats& formats,
                          const NationalStringList& catalog);

// The computer's time as the display takes it: year within the century, 1 = Monday.
ClockTime ClockTimeOf(const QDateTime& now);

} // namespace dz
