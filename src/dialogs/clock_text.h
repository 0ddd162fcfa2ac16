#pragma once

// The texts of the clock dialog: a clock reading in the platform's short date and long
// time formats followed by the catalog's day-of-week word and number, and the line shown
// instead when a display's reading is no valid date or time.

#include "comm/clock_time.h"

#include <QDateTime>
#include <QString>

namespace dz {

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

// "<date> <time><weekDayWord><day of week>" for a display's reading, or the
// "Date/Time error : ..." line when month, day, hour, minute or second are out of range.
// The day of week is shown as the display sent it.
QString DisplayClockText(const ClockTime& reading, const ClockFormats& formats,
                         const QString& weekDayWord);

// The same for the computer's clock (day of week 1 = Monday to 7 = Sunday).
QString ComputerClockText(const QDateTime& now, const ClockFormats& formats,
                          const QString& weekDayWord);

// The computer's time as the display takes it: year within the century, 1 = Monday.
ClockTime ClockTimeOf(const QDateTime& now);

} // namespace dz
