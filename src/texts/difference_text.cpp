/*
 * Turns one TextDifference into words. DifferenceReportLine builds on the other two functions:
 * DifferenceSubjectText names what differs, and DifferenceValueText is called once for each side
 * to read that side's own value. The subject decides how `detail` and `textIndex` are read, so the
 * switches of both functions must stay in step.
 */
#include "texts/difference_text.h"

#include "common/strings.h"
#include "language/national_strings.h"
#include "texts/printable_line.h"

namespace dz {
namespace {

// Text feedback has no case of its own: it is the default, so a new setup position would get its
// label until a case is added.
std::string SetupPositionKey(int position) {
  switch (position) {
  case kSetupFont:
    return "sDiffSetupFont";
  case kSetupLightLevel:
    return "sDiffSetupLight";
  case kSetupKeyFeedback:
    return "sDiffSetupKey";
  default:
    return "sDiffSetupText";
  }
}

std::string Quoted(std::string_view text) {
  std::string quoted;
  quoted.reserve(text.size() + 2);
  quoted.append(1, '"').append(text).append(1, '"');
  return quoted;
}

} // namespace

std::string DifferenceSubjectText(const TextDifference& difference,
                                  const NationalStringList& catalog) {
  switch (difference.subject) {
  case DifferenceSubject::Product:
    return catalog.Lookup("sDiffProduct");
  case DifferenceSubject::Setup:
    return catalog.Lookup(SetupPositionKey(difference.detail));
  case DifferenceSubject::Line:
    // `detail` counts lines from 0 here, while the user sees them from 1. For a setup difference
    // it is the setup position instead.
    return catalog.LookupFormat("sDiffLine", {difference.detail + 1});
  case DifferenceSubject::Print:
    return catalog.Lookup("sDiffPrint");
  case DifferenceSubject::Alarm:
    return catalog.Lookup("sDiffAlarm");
  }
  return {};
}

// The difference itself carries no values; they are read from `side`, which must still hold the
// state that was compared. `textIndex` is used for lines and switches only, as the product and the
// setup belong to the whole collection.
std::string DifferenceValueText(const TTdAbstractTexts& side, const TextDifference& difference,
                                const NationalStringList& catalog) {
  switch (difference.subject) {
  case DifferenceSubject::Product:
    return std::string{ProductRecord(side.ProductIndex).Name};
  case DifferenceSubject::Setup:
    return PrintableLine(std::string(1, side.SetupValue(difference.detail)));
  case DifferenceSubject::Line:
    return PrintableLine(side.GetEditLine(difference.textIndex, difference.detail));
  case DifferenceSubject::Print:
    return catalog.Lookup(side.GetPrint(difference.textIndex) ? "sDiffOn" : "sDiffOff");
  case DifferenceSubject::Alarm:
    return catalog.Lookup(side.GetAlarm(difference.textIndex) ? "sDiffOn" : "sDiffOff");
  }
  return {};
}

std::string DifferenceReportLine(const TTdAbstractTexts& file, const TTdAbstractTexts& display,
                                 const TextDifference& difference,
                                 const NationalStringList& catalog) {
  std::string line;
  // Product and setup differences have no text number, so their line starts with the subject. Text
  // 7 starts with "007 ".
  if (difference.textIndex != kNoText) {
    line = ZeroPaddedNumber(difference.textIndex, 3) + ' ';
  }
  line += DifferenceSubjectText(difference, catalog) + ": " + catalog.Lookup("sColumnFile") + ' ' +
          Quoted(DifferenceValueText(file, difference, catalog)) + ", " +
          catalog.Lookup("sColumnDisplay") + ' ' +
          Quoted(DifferenceValueText(display, difference, catalog));
  return line;
}

} // namespace dz
