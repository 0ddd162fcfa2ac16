/*
 * Turns clock readings into the dialog's text, and the computer's time into the numbers a display
 * takes. Both clocks share one formatter for date, time and weekday. A display's reading is
 * checked first, since its numbers may form no date; it is then printed field by field instead.
 */
#include "dialogs/clock_text.h"

#include "common/format.h"
#include "language/weekday_names.h"

#include <QLocale>
#include <QRegularExpression>

namespace dz {

namespace {

// The first character of `format` that is no part of a field (letters and quotes are).
QString SeparatorIn(const QString& format, const QString& fallback) {
  // Spaces are skipped too, so "d. M. yyyy" gives "." while "HH mm ss" gives the fallback.
  for (const QChar c : format) {
    if (!c.isLetter() && c != QLatin1Char('\'') && !c.isSpace()) {
      return QString(c);
    }
  }
  return fallback;
}

// The weekday is passed in and not derived from the date, so a display's own day number shows even
// where it disagrees with its date.
QString DateTimeText(const QDate& date, const QTime& time, int dayOfWeek,
                     const ClockFormats& formats, const NationalStringList& catalog) {
  const QLocale locale = QLocale::system();
  return locale.toString(date, formats.shortDate) + QLatin1Char(' ') +
         locale.toString(time, formats.longTime) +
         QString::fromStdString(WeekdayWords(dayOfWeek, catalog));
}

} // namespace

ClockFormats MakeClockFormats(const QString& shortDate, const QString& longTime) {
  return {shortDate, longTime, SeparatorIn(shortDate, QStringLiteral("/")),
          SeparatorIn(longTime, QStringLiteral(":"))};
}

ClockFormats SystemClockFormats() {
  const QLocale locale = QLocale::system();
  // Qt's long time format names the time zone; the clock fields do not show one.
  static const QRegularExpression zone(QStringLiteral("\\s*t+\\s*"));
  // One space replaces the zone so that fields on either side stay apart; "HH:mm:ss t" becomes
  // "HH:mm:ss ", and the trim below drops the end.
  QString longTime = locale.timeFormat(QLocale::LongFormat).replace(zone, QStringLiteral(" "));
  return MakeClockFormats(locale.dateFormat(QLocale::ShortFormat), longTime.trimmed());
}

QString DisplayClockText(const ClockTime& reading, const ClockFormats& formats,
                         const NationalStringList& catalog) {
  const int year = FullYearOfDisplay(reading.year);
  if (IsValidClockTime(reading)) {
    return DateTimeText(QDate(year, reading.month, reading.day),
                        QTime(reading.hour, reading.minute, reading.second), reading.dayOfWeek,
                        formats, catalog);
  }
  // QDate and QTime cannot hold such values, so the raw numbers are printed: year 2024, month 13,
  // day 5 with "." gives "2024.13.5".
  const std::string dateSep = formats.dateSeparator.toStdString();
  const std::string timeSep = formats.timeSeparator.toStdString();
  return QString::fromStdString(
      FormatOrRaw("Date/Time error : %.4d%s%.2d%s%.d %.2d%s%.2d%s%.2d",
                  {year, dateSep, reading.month, dateSep, reading.day, reading.hour, timeSep,
                   reading.minute, timeSep, reading.second}));
}

QString ComputerClockText(const QDateTime& now, const ClockFormats& formats,
                          const NationalStringList& catalog) {
  return DateTimeText(now.date(), now.time(), now.date().dayOfWeek(), formats, catalog);
}

ClockTime ClockTimeOf(const QDateTime& now) {
  const QDate date = now.date();
  const QTime time = now.time();
  // Values go in by position, so their order matters: Sunday 9 March 2025 gives year 25 and
  // weekday 7.
  return {date.year() % 100, date.month(),  date.day(),      time.hour(),
          time.minute(),     time.second(), date.dayOfWeek()};
}

} // namespace dz
