/*
 * Builds a small message file in memory and opens the fixture's catalog on one of its four
 * sections. UseLanguage writes the whole file into the test's folder on each call and then opens
 * the named section, so a test can switch language halfway. The sections share one block of
 * messages and differ in their marks, alarm word and header texts. SetUp in the header makes the
 * first call, with "English".
 */
#include "catalog_fixture.h"

#include "language/national_strings.h"

#include <array>
#include <fstream>

namespace dz::test {
namespace {

// Goes into the first three sections; [Other] spells out its own five header texts. Each entry
// ends in CR LF, so whatever is appended next starts on a new line.
constexpr std::string_view kSetupHeaders = "sFileTopText1=DISPLAY FONT =\r\n"
                                           "sFileTopText2=LIGHT LEVEL =\r\n"
                                           "sFileTopText3=KEY FEEDBACK =\r\n"
                                           "sFileTopText4=TEXT FEEDBACK =\r\n";

// Tests compare against these wordings: the full-disk test expects "Could not save Old file
// intact.", which is sNotAbleToSavePrint and sOldFileIntact with a space between.
constexpr std::string_view kMessages = "sAvailable=yes\r\n"
                                       "sToManyTexts=Too many texts\r\n"
                                       "sTextAttributeError=Damaged character kind\r\n"
                                       "sPrint=Print\r\n"
                                       "sCaretNotSaved=Caret lost in %s\r\n"
                                       "sTextsBeyondModel=%d beyond %s\r\n"
                                       "sTextsLeftOut=Left out %s past %s %d\r\n"
                                       "sTextsNotLoaded=Not loaded %s\r\n"
                                       "sCharactersNotKept=Characters lost in %s\r\n"
                                       "sInvalidFileName=Invalid file name\r\n"
                                       "sNotAbleToSavePrint=Could not save\r\n"
                                       "sFileWriteError=Write error\r\n"
                                       "sOldFileIntact=Old file intact.\r\n"
                                       "sOldBytesKeptIn=Old bytes in %s.\r\n"
                                       "sFileNotFound=File %s not found\r\n"
                                       "sFileReadError=Read error\r\n"
                                       "sEmptyTextFile=sEmptyTextFile %s\r\n"
                                       "sNotATextsFile=sNotATextsFile %s\r\n"
                                       "sReaderShifted=sReaderShifted %d\r\n"
                                       "sReaderNoNumber=sReaderNoNumber %s\r\n"
                                       "sAndMore=\" sAndMore %d\"\r\n";

std::string CatalogBytes() {
  std::string bytes;
  bytes += "[English]\r\n";
  bytes += "sPrintToggle=P\r\nsTextAlarmToggle=A\r\nsAlarm=Alarm\r\n";
  bytes += "sFileTopText0=PRODUCT TYPE =\r\n";
  bytes += kSetupHeaders;
  bytes += kMessages;
  // Code page 1252 on disk: Ä, Ö, and "Älarm".
  bytes += "[Umlaut]\r\n";
  // One byte for each letter. A hex escape runs on while hex digits follow, so "\xC4larm" works
  // only because "l" is not one.
  bytes += "sPrintToggle=\xC4\r\nsTextAlarmToggle=\xD6\r\nsAlarm=\xC4larm\r\n";
  bytes += "sFileTopText0=PRODUCT TYPE =\r\n";
  bytes += kSetupHeaders;
  bytes += kMessages;
  bytes += "[Lower]\r\n";
  bytes += "sPrintToggle=P\r\nsTextAlarmToggle=A\r\nsAlarm=Alarm\r\n";
  bytes += "sFileTopText0=product type =\r\n";
  bytes += kSetupHeaders;
  bytes += kMessages;
  bytes += "[Other]\r\n";
  bytes += "sPrintToggle=D\r\nsTextAlarmToggle=L\r\nsAlarm=Laut\r\n";
  // The first equals sign ends the key and the second belongs to the text, as in "PRODUCT TYPE =".
  bytes += "sFileTopText0=MODELL:=\r\nsFileTopText1=SCHRIFT:=\r\nsFileTopText2=HELL:=\r\n"
           "sFileTopText3=TASTE:=\r\nsFileTopText4=SIGNAL:=\r\n";
  bytes += kMessages;
  return bytes;
}

} // namespace

void CatalogTest::UseLanguage(std::string_view language) {
  const std::filesystem::path catalog = File("DIZAZUZ.MSG");
  WriteBytes(catalog, CatalogBytes());
  // A failed ASSERT leaves only this function; the code that called it goes on.
  ASSERT_EQ(m_catalog.Open(language, catalog), CatalogStatus::Ok);
}

} // namespace dz::test
