// Checks every language of the message file the build ships against what the program
// needs of it: every key, format texts that fit their arguments, and header and mark
// texts that let a saved text file load again.

#include "common/format.h"
#include "common/strings.h"
#include "language/national_strings.h"
#include "platform/code_pages.h"
#include "platform/profile_file.h"
#include "support/test_paths.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace dz {
namespace {

// The sample for the 's' kind. It also serves as a needle: a formatted text is searched for it to
// see that the argument really arrived.
const std::string kString = "VEK-72 /N";
// The sample for the 'd' kind, and also the surplus argument appended to see that a text takes no
// more than its own.
constexpr long long kInteger = 7;

// The keys whose texts are formats, with the kinds of argument their users pass
// ('s' a string, 'd' an integer).
const std::map<std::string, std::string> kFormatKeys = {
    {"sFileNotFound", "s"},
    {"sInvalidFileName", "s"},
    {"sLinkNotFollowed", "sss"},
    {"sNotAbleToOpenComPort", "s"},
    {"sNotAbleToSavePrint", "s"},
    {"sFileWriteError", "s"},
    {"sClockSetTo", "s"},
    {"sTextsSavedAs", "s"},
    {"sSaveOrCancel", "s"},
    {"sAttachedDisplayType", "sss"},
    {"sComXNotInstalled", "d"},
    {"sInfoOpeningComX", "d"},
    {"sInfoClosingComX", "d"},
    {"sInfoOpeningPort", "s"},
    {"sInfoClosingPort", "s"},
    {"sPortNotInstalled", "s"},
    {"sInfoProductType", "s"},
    {"sInfoVersion", "s"},
    {"sInfoDocDate", "s"},
    {"sInfoDocNo", "s"},
    {"sNotAbleToDownloadMsg", "ds"},
    {"sNotAbleToReadDspType", "s"},
    {"sNotAbleToReadSetup", "s"},
    {"sNotAbleToSaveSetup", "s"},
    {"sNotAbleToLoadTextPar", "s"},
    {"sNotAbleToSaveTextPar", "s"},
    {"sNotAbleToUploadMsg", "s"},
    {"sTimeDownloadError", "s"},
    {"sPortHeldBy", "sd"},
    {"sLineGone", "s"},
    {"sModelHasNoClock", "s"},
    {"sInfoTransferText", "dd"},
    {"sMsgString1", "d"},
    {"sVersion", "s"},
    {"sTextsReadCount", "d"},
    {"sCsvNotUtf8", "d"},
    {"sCsvStrayQuote", "d"},
    {"sCsvUnclosedQuote", "d"},
    {"sCsvHeader", "d"},
    {"sCsvTooManyColumns", "d"},
    {"sCsvBadTextNumber", "dssd"},
    {"sCsvTextTwice", "dd"},
    {"sCsvSettingTwice", "ds"},
    {"sCsvBadValue", "dss"},
    {"sCsvBadCharacter", "dss"},
    {"sCsvLoneMark", "dss"},
    {"sCsvBadMark", "dss"},
    {"sOutputIsInput", "s"},
    {"sNotATextsFile", "s"},
    {"sReplaceExistingFile", "s"},
    {"sOldBytesKeptIn", "s"},
    {"sReopenFileGone", "s"},
    {"sRecoveryFound", "ss"},
    {"sRecoveredFileChanged", "s"},
    {"sFileChangedReload", "s"},
    {"sFileChangedKeepMine", "s"},
    {"sFileChangedOverwrite", "s"},
    {"sFileGoneFromDisk", "s"},
    {"sLeftoverCopyFound", "ss"},
    {"sLeftoverCopyNotRestored", "ss"},
    {"sTextsLeftOut", "ssd"},
    {"sTextsNotLoaded", "s"},
    {"sCharactersNotKept", "s"},
    {"sCsvLineTooLong", "dddds"},
    {"sCsvTooBig", "sd"},
    {"sPrintPage", "dd"},
    {"sPdfWriteError", "s"},
    {"sCaretNotSaved", "s"},
    {"sUserGuideMissing", "s"},
    {"sGoToTextPrompt", "d"},
    {"sAccTextCell", "ds"},
    {"sAccTextDigits", "dd"},
    {"sAccVariableDigit", "s"},
    {"sAccTimeDateDigit", "ds"},
    {"sTextsBeyondModel", "ds"},
    {"sSaveDropsTexts", "s"},
    {"sComPortGone", "d"},
    {"sComPortGoneItem", "d"},
    {"sDifferenceCount", "d"},
    {"sManyDiffers", "d"},
    {"sManyFailed", "s"},
    {"sManySamePort", "s"},
    {"sDiffLine", "d"},
    {"sFindNotFound", "s"},
    {"sReplacedCount", "dd"},
    {"sUndoNamed", "s"},
    {"sRedoNamed", "s"},
    {"sUndoEditText", "d"},
    {"sUndoCutText", "d"},
    {"sUndoPasteText", "d"},
    {"sUndoDeleteText", "d"},
    {"sUndoAlarm", "d"},
    {"sUndoPrint", "d"},
    {"sUndoReplace", "d"},
    {"sUndoReplaceAll", "d"},
    {"sUndoProduct", "s"},
    {"sCsvFaults", "d"},
    {"sCsvMoreFaults", "d"},
    {"sNetworkPortNoName", "d"},
    {"sNetworkPortBadUrl", "dss"},
    {"sNetworkPortsTooMany", "d"},
    {"sTransferRecordFailed", "s"},
    {"sUndisplayableDigit", "s"},
    {"sUndisplayableMissing", "s"},
    {"sUndisplayableAt", "sddss"},
    {"sCharacterQuoted", "s"},
    {"sInvisibleCharacterName", "s"},
    {"sUndisplayableTexts", "ss"},
    {"sReaderNoNumber", "s"},
    {"sReaderCutLines", "sds"},
    {"sReaderOutOfOrder", "s"},
    {"sReaderChangedSave", "s"},
    {"sReaderShifted", "d"},
    {"sReaderUnknownModel", "ss"},
    {"sReaderLostCharacters", "s"},
    {"sReaderLoneMarks", "s"},
    {"sAndMore", "d"},
    {"sFilePlace", "dd"},
    {"sEmptyTextFile", "s"},
    {"sReaderChangedWrite", "s"},
    {"sReaderChangedCompare", "s"},
    {"sPdfNotAsRead", "s"},
    {"sStoppedAfter", "dd"},
    {"sDifferencesWritten", "d"},
    {"sBackupKept", "s"},
    {"sBackupNotKept", "s"},
    {"sUndisplayableAsk", "ss"},
    {"sDetectedModel", "ss"},
    {"sModelShownAs", "ss"},
    {"sModelChangeLoses", "s"},
    {"sLosesAlarm", "s"},
    {"sLosesPrint", "s"},
    {"sLosesLineEnds", "ds"},
    {"sLosesTexts", "sd"},
};

// Texts whose users turn backslash-n into a line break; nowhere else may one stand.
const std::set<std::string> kLineBreakKeys = {
    "sSaveOrCancel",         "sAttachedDisplayType", "sAdjustTextEditor",  "sLeftoverCopyFound",
    "sReopenFileGone",       "sRecoveryFound",       "sFileChangedReload", "sFileChangedKeepMine",
    "sFileChangedOverwrite", "sFileGoneFromDisk",    "sUserGuideMissing",  "sNotAbleToReadDspType",
    "sTransferRecordFailed", "sRecoveredFileChanged"};

// The full list of keys, held against each language in both directions: a key that is listed but
// has no text fails, and so does a key in the file that is not listed. A new text therefore needs
// an entry here and one in every section, plus one in kFormatKeys if it takes arguments and one in
// kLineBreakKeys if it holds backslash-n. The order has no effect on the tests.
const std::vector<std::string> kAllKeys = {
    // Finding and replacing.
    "sFind",
    "sFindNext",
    "sFindPrevious",
    "sReplace",
    "sFindLabel",
    "sReplaceLabel",
    "sMatchCase",
    "sReplaceOne",
    "sReplaceAll",
    "sFindWrapped",
    "sFindNotFound",
    "sReplacedCount",
    "sReplaceNoFit",
    // Undo and redo.
    "sUndo",
    "sRedo",
    "sUndoNamed",
    "sRedoNamed",
    "sUndoEditText",
    "sUndoCutText",
    "sUndoPasteText",
    "sUndoDeleteText",
    "sUndoAlarm",
    "sUndoPrint",
    "sUndoReplace",
    "sUndoReplaceAll",
    "sUndoSetup",
    "sUndoProduct",
    "sUndoRead",
    // Comparing with a display.
    "sCompareWithTD",
    "sCompareWithTDHint",
    "sComparingTexts",
    // Several displays at once.
    "sFileSaveToMany",
    "sFileSaveToManyHint",
    "sCompareWithMany",
    "sCompareWithManyHint",
    "sManyWriteCaption",
    "sManyCompareCaption",
    "sManyColumnPort",
    "sManyColumnModel",
    "sManyColumnProgress",
    "sManyColumnResult",
    "sManyStart",
    "sManyStop",
    "sManyCopy",
    "sManyClose",
    "sManyRunning",
    "sManyOk",
    "sManyDiffers",
    "sManyFailed",
    "sManyFailedPlain",
    "sManySamePort",
    "sManyStopped",
    "sDifferencesCaption",
    "sNoDifferences",
    "sDifferenceCount",
    "sColumnText",
    "sColumnDifference",
    "sColumnFile",
    "sColumnDisplay",
    "sDiffProduct",
    "sDiffSetupFont",
    "sDiffSetupLight",
    "sDiffSetupKey",
    "sDiffSetupText",
    "sDiffLine",
    "sDiffPrint",
    "sDiffAlarm",
    "sDiffOn",
    "sDiffOff",
    "sAbort",
    "sAboutCaption",
    "sAcousticFeedbackKey",
    "sAcousticFeedbackText",
    "sAdjustTextEditor",
    "sAlarm",
    "sAll",
    "sAttachedDisplayType",
    "sAttributes",
    "sAutoLoadLastUsed",
    "sAvailable",
    "sButtonCancel",
    "sButtonOk",
    "sButtonSetClock",
    "sButtonStopping",
    "sCancel",
    "sClockClose",
    "sClockDlgCaption",
    "sComXNotInstalled",
    "sCommPort",
    "sConnectionError",
    "sCopy",
    "sCopyToClipBoard",
    "sCtrl",
    "sCurrentTdTime",
    "sCurrentWinTime",
    "sCut",
    "sCutToClipBoard",
    "sDDay",
    "sDHour",
    "sDMin",
    "sDMonth",
    "sDYear",
    "sDay",
    "sDetectDisplayType",
    "sDetectDisplayTypeHint",
    "sDownloadingDone",
    "sEdit",
    "sFile",
    "sFileExit",
    "sFileExitHint",
    "sFileExtention",
    "sFileFilter",
    "sFileNew",
    "sFileNewHint",
    "sFileNotFound",
    "sFileOpen",
    "sFileOpenHint",
    "sFileReadError",
    "sFileReadFromTD",
    "sFileReadFromTDHint",
    "sFileSave",
    "sFileSaveAs",
    "sFileSaveAsHint",
    "sFileSaveHint",
    "sFileSaveToTD",
    "sFileSaveToTDHint",
    "sFileTopText0",
    "sFileTopText1",
    "sFileTopText2",
    "sFileTopText3",
    "sFileTopText4",
    "sFileWriteError",
    "sHelp",
    "sHelpAbout",
    "sHour",
    "sIgnore",
    "sInfoClosingComX",
    "sInfoClosingPort",
    "sInfoDocDate",
    "sInfoDocNo",
    "sInfoDownloadParam",
    "sInfoErrorInDispSetup",
    "sInfoFound",
    "sInfoOpeningComX",
    "sInfoOpeningPort",
    "sInfoProductType",
    "sInfoReadingProductType",
    "sInfoSetupNotAccepted",
    "sInfoTextDownloadParam",
    "sInfoTextUploadParam",
    "sInfoTransferText",
    "sInfoUploadParam",
    "sInfoVersion",
    "sInvalidFileName",
    "sLinkNotFollowed",
    "sClockSetTo",
    "sTextsSavedAs",
    "sLabelLightLevel",
    "sLanguage",
    "sLblRealTimeClock",
    "sLooseChanges",
    "sMainCaption",
    "sMin",
    "sMonth",
    "sMsgAcousticAlarm",
    "sMsgPrint",
    "sMsgString1",
    "sMsgString2",
    "sN_A",
    "sNewDspTypeAttempt",
    "sNo",
    "sNoConnection",
    "sNoToAll",
    "sNotAbleToDownloadMsg",
    "sComPortGone",
    "sComPortGoneItem",
    "sNotAbleToLoadTextPar",
    "sNotAbleToOpenComPort",
    "sNotAbleToReadDspType",
    "sNotAbleToReadSetup",
    "sNotAbleToSavePrint",
    "sNotAbleToSaveSetup",
    "sNotAbleToSaveTextPar",
    "sNotAbleToUploadMsg",
    "sOk",
    "sOptionsForm",
    "sPaste",
    "sPasteToClipBoard",
    "sPortHeldBy",
    "sLineGone",
    "sModelHasNoClock",
    "sProtocolView",
    "sTraceFile",
    "sTraceFileHint",
    "sCheckConnection",
    "sCheckConnectionTitle",
    "sPortNotInstalled",
    "sPreferences",
    "sPrint",
    "sPrintToggle",
    "sProductNameDescription",
    "sProductType",
    "sReadDisplayType",
    "sReadingTexts",
    "sReadingTime",
    "sReopen",
    "sReplyBrokenHint",
    "sRetry",
    "sSaveOrCancel",
    "sShift",
    "sTabProperties",
    "sTabText",
    "sText",
    "sTextAlarmToggle",
    "sTextAttributeError",
    "sTextDisplayFont",
    "sTextNo",
    "sTextsReadCount",
    "sTimeDateDigits",
    "sTimeDownloadError",
    "sTimeDownloaded",
    "sToManyTexts",
    "sTransmitTime",
    "sUploadingDone",
    "sUploadingTexts",
    "sVariableDigits",
    "sVersion",
    "sWD",
    "sWritingTexts",
    "sYear",
    "sYes",
    "sYesToAll",
    "sCsvNotUtf8",
    "sCsvStrayQuote",
    "sCsvUnclosedQuote",
    "sCsvHeader",
    "sCsvTooManyColumns",
    "sCsvBadTextNumber",
    "sCsvTextTwice",
    "sCsvSettingTwice",
    "sCsvBadValue",
    "sCsvBadCharacter",
    "sCsvLineTooLong",
    "sCsvTooBig",
    "sCsvFilter",
    "sFileImport",
    "sFileImportHint",
    "sFileExport",
    "sFileExportHint",
    "sFilePrint",
    "sFilePrintHint",
    "sFilePrintPreview",
    "sFilePrintPreviewHint",
    "sFileExportPdf",
    "sFileExportPdfHint",
    "sPrintEmptyTexts",
    "sPdfFilter",
    "sPrintFile",
    "sPrintUntitled",
    "sPrintDate",
    "sPrintPage",
    "sPdfWriteError",
    "sPrintError",
    "sCaretNotSaved",
    "sTextsBeyondModel",
    "sSaveDropsTexts",
    "sSave",
    "sSaveAs",
    "sCaretRefused",
    "sHelpUserGuide",
    "sUserGuideCaption",
    "sUserGuideMissing",
    "sGuideFind",
    "sGuideNotFound",
    "sHelpKeyboardShortcuts",
    "sShortcutsCaption",
    "sShortcutsCommand",
    "sShortcutsKeys",
    "sShortcutVariableDigits",
    "sShortcutTimeDateDigits",
    "sGoToText",
    "sGoToTextCaption",
    "sGoToTextPrompt",
    "sSetClockMenu",
    "sAccEditBox",
    "sAccTextList",
    "sAccTextCell",
    "sAccTextDigits",
    "sAccVariableDigit",
    "sAccTimeDateDigit",
    "sAccClockField0",
    "sAccClockField1",
    "sAccClockField2",
    "sAccClockField3",
    "sAccClockField4",
    "sAccClockField5",
    "sAccClockField6",
    "sAccClockField7",
    "sAccClockField8",
    "sAccClockField9",
    "sAccCloseFindBar",
    "sCsvLoneMark",
    "sCsvBadMark",
    "sOutputIsInput",
    "sNotATextsFile",
    "sReplaceExistingFile",
    "sCharacterRefused",
    "sTextsLeftOut",
    "sTextsNotLoaded",
    "sCharactersNotKept",
    // The language itself, and the words of Qt's that follow it.
    "sLanguageName",
    "sLocaleName",
    "sGuideNotTranslated",
    "sCsvFaults",
    "sCsvMoreFaults",
    // Network ports in the preferences.
    "sNetworkPorts",
    "sNetworkPortName",
    "sNetworkPortUrl",
    "sNetworkPortCa",
    "sNetworkPortPin",
    "sNetworkPortCert",
    "sNetworkPortKey",
    "sNetworkPortHint",
    "sNetworkPortAdd",
    "sNetworkPortRemove",
    "sNetworkPortNoName",
    "sNetworkPortBadUrl",
    "sNetworkPortsTooMany",
    "sTransferRecord",
    "sTransferRecordBrowse",
    "sTransferRecordHint",
    "sTransferRecordTitle",
    "sTransferRecordFilter",
    "sTransferRecordFailed",
    "sTransferReason",
    "sWeekday1",
    "sWeekday2",
    "sWeekday3",
    "sWeekday4",
    "sWeekday5",
    "sWeekday6",
    "sWeekday7",
    // Characters the display cannot show, what the reader changed, a stop.
    "sUndisplayableSharpS",
    "sUndisplayableDigit",
    "sUndisplayableMissing",
    "sUndisplayableAt",
    "sCharacterQuoted",
    "sNoBreakSpaceName",
    "sSoftHyphenName",
    "sInvisibleCharacterName",
    "sUndisplayableTexts",
    "sUndisplayableRefused",
    "sReaderNoNumber",
    "sReaderCutLines",
    "sReaderOutOfOrder",
    "sReaderChangedSave",
    "sReaderShifted",
    "sReaderUnknownModel",
    "sReaderUtf8",
    "sReaderLostCharacters",
    "sReaderLoneMarks",
    "sAndMore",
    "sFilePlace",
    "sEmptyTextFile",
    "sReaderChangedWrite",
    "sReaderChangedCompare",
    "sPdfNotAsRead",
    "sStoppedAfter",
    "sDisplayChangedSinceCompare",
    "sDifferencesNotConfirmed",
    "sDifferencesWritten",
    "sWriteTheseDifferences",
    "sDisplayBackups",
    "sDisplayBackupsHint",
    "sBackupKept",
    "sBackupNotKept",
    "sUndisplayableAsk",
    "sDetectedModel",
    "sModelShownAs",
    "sModelChangeLoses",
    "sLosesAlarm",
    "sLosesPrint",
    "sLosesLineEnds",
    "sLosesTexts",
    "sAdjustTextEditorLosing",
    "sDisplayPreview",
    "sPreviewSample",
    "sPreviewZeros",
    "sPreviewCounting",
    "sOldFileIntact",
    "sOldBytesKeptIn",
    "sLeftoverCopyFound",
    "sLeftoverCopyNotRestored",
    "sReopenFileGone",
    "sRecoveryFound",
    "sRecoveredFileChanged",
    "sTextsNotKept",
    "sRecoveryUntitled",
    "sFileChangedReload",
    "sFileChangedKeepMine",
    "sFileChangedOverwrite",
    "sFileGoneFromDisk",
};

// Gives the file as raw bytes, for the checks that a loaded catalog cannot answer: line ends,
// repeated keys and the encoding on disk. A file that cannot be opened gives an empty string and
// no error, so a caller has to test for that itself.
std::string ShippedBytes() {
  // Without binary mode Windows would turn each CR LF into a lone LF while reading, and the check
  // of the line ends would fail on a correct file.
  std::ifstream in(test::BinDir() / "DIZAZUZ.MSG", std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// Turns a string of kinds into sample arguments in the same order: "ds" gives 7 and then "VEK-72
// /N". Every letter other than 's' yields the integer, so the table may hold no kinds but 's' and
// 'd'.
std::vector<FormatArg> Arguments(const std::string& kinds) {
  std::vector<FormatArg> args;
  for (const char kind : kinds) {
    args.push_back(kind == 's' ? FormatArg{kString} : FormatArg{kInteger});
  }
  return args;
}

// What the text file reader makes of a header line: spaces gone, a-z upper-cased.
std::string Normalised(std::string_view line) {
  // With the sample model, "VEK-72 /N" becomes "VEK-72/N". Letters outside a-z keep their case.
  return UpperCaseAscii(RemoveSpaces(line));
}

// Looks for lower-case letters of code page 1252, accented ones included. The text is converted
// first so that each character is a single byte and plain range tests will do; in UTF-8 an
// accented letter would be spread over two.
bool HasLowerCaseLetter(std::string_view utf8) {
  for (const char c : Utf8ToCp1252(utf8)) {
    // Where char is signed, bytes from 0x80 up are negative and would miss every range below.
    const auto byte = static_cast<unsigned char>(c);
    // Beside a-z, code page 1252 has three lower-case letters at 0x9A, 0x9C and 0x9E, and the rest
    // from 0xDF to 0xFF, where 0xF7 is the division sign and no letter. So "ä", 0xE4, counts as
    // lower case and "Ä", 0xC4, does not.
    const bool lower = (byte >= 'a' && byte <= 'z') || byte == 0x9A || byte == 0x9C ||
                       byte == 0x9E || (byte >= 0xDF && byte != 0xF7);
    if (lower) {
      return true;
    }
  }
  return false;
}

// Runs each TEST_P once for every language named in the instantiation further down. The parameter
// is the section name as it stands in the file, not the name the language has for itself.
class ShippedCatalog : public testing::TestWithParam<std::string> {
protected:
  void SetUp() override {
    // A fatal failure in SetUp makes GoogleTest skip the test body. Otherwise a catalog that did
    // not open would answer each lookup with the key and bury the real cause under hundreds of
    // failures.
    ASSERT_EQ(m_catalog.Open(GetParam(), test::BinDir() / "DIZAZUZ.MSG"), CatalogStatus::Ok);
  }
  // A key with no text, or a blank one, comes back as the key itself. The tests below recognise a
  // gap by that.
  std::string Text(const std::string& key) const { return m_catalog.Lookup(key); }

  NationalStringList m_catalog;
};

// Checks both directions by different means. Lookup finds the listed keys that have no text, but
// it can show neither an unknown key, for which nobody asks, nor a repeated one, of which it sees
// the first alone. For those the section is read entry by entry from the raw file.
TEST_P(ShippedCatalog, HoldsEveryKeyAndNoOther) {
  for (const std::string& key : kAllKeys) {
    EXPECT_NE(Text(key), key) << "missing: " << key;
  }
  const ProfileData data(ShippedBytes());
  std::set<std::string> seen;
  // The parameter goes in without conversion to code page 1252, which works because the
  // instantiated names are plain ASCII. A section name with an accent would have to be converted
  // first, as EverySectionCarriesTheSameFileWords does.
  for (const auto& [key, value] : data.SectionEntries(GetParam())) {
    // This comparison is exact, although Lookup matches in any case: a key written "sfilenew" in
    // the file would work in the program and still be reported here.
    EXPECT_NE(std::find(kAllKeys.begin(), kAllKeys.end(), key), kAllKeys.end())
        << "unknown key: " << key;
    // The insertion reports false when the key is already in the set. Upper-casing makes
    // "sFileNew" and "SFILENEW" one key, as they are to Lookup, which would never reach the
    // second.
    EXPECT_TRUE(seen.insert(UpperCaseAscii(key)).second) << "repeated key: " << key;
  }
}

// Tries each format with its own arguments, with one fewer and with one more. FormatText is called
// directly because LookupFormat hides a misfit by returning the unformatted text. The calls belong
// together: the first would prove little if FormatText let a shortage or a surplus pass.
TEST_P(ShippedCatalog, FormatTextsTakeExactlyTheirArguments) {
  for (const auto& [key, kinds] : kFormatKeys) {
    const std::vector<FormatArg> args = Arguments(kinds);
    // A missing text is caught here as well: Text then gives the key, which has no placeholder for
    // the arguments.
    EXPECT_NO_THROW(FormatText(Text(key), args)) << key;
    // Needs at least one argument, since end() - 1 of an empty vector is undefined. So no entry of
    // kFormatKeys may have an empty string of kinds; a text without arguments does not belong in
    // that table.
    std::vector<FormatArg> fewer(args.begin(), args.end() - 1);
    EXPECT_THROW(FormatText(Text(key), fewer), FormatError) << key;
    std::vector<FormatArg> more = args;
    // The surplus goes to the end, so the arguments before it still meet their own placeholders
    // and nothing but the count is wrong.
    more.push_back(FormatArg{kInteger});
    EXPECT_THROW(FormatText(Text(key), more), FormatError) << key;
  }
  // That nothing was thrown says little about the result, so one text is searched for its
  // argument.
  EXPECT_NE(FormatText(Text("sFileNotFound"), Arguments("s")).find(kString), std::string::npos);
}

TEST_P(ShippedCatalog, PlainTextsHoldNoPlaceholderOrStrayLineBreak) {
  for (const std::string& key : kAllKeys) {
    if (kFormatKeys.count(key) == 0) {
      // A percent sign outside kFormatKeys is a failure, so a new format text that was not entered
      // there is noticed here instead of going without the argument check.
      EXPECT_EQ(Text(key).find('%'), std::string::npos) << key;
    }
    if (kLineBreakKeys.count(key) == 0) {
      // The literal is the two characters backslash and n, as they stand in the file, not a line
      // break.
      EXPECT_EQ(Text(key).find("\\n"), std::string::npos) << key;
    }
  }
}

// Builds each header line as its text followed by a value, normalises it as the reader does and
// then checks that the value can be taken out again and that the line cannot be confused with
// another header.
TEST_P(ShippedCatalog, HeaderTextsLetASavedFileLoadAgain) {
  // Paired by index with sFileTopText0 to sFileTopText4. The first value contains a space, so what
  // is read back differs from what was written: "VEK-72/N" is expected, not "VEK-72 /N".
  const std::vector<std::string> values = {"VEK-72 /N", "1", "4", "0", "1"};
  for (int k = 0; k < 5; ++k) {
    const std::string text = Text("sFileTopText" + std::to_string(k));
    SCOPED_TRACE(text);
    // The line is upper-cased before the search, while the text searched for only loses its
    // spaces. A letter a-z in the text could therefore never be found in its own line.
    EXPECT_FALSE(HasLowerCaseLetter(text));
    const std::string line = Normalised(text + values[static_cast<std::size_t>(k)]);
    // Has to be fatal, because front() on an empty string is undefined.
    ASSERT_FALSE(line.empty());
    // A header line must not begin as a number would, with a digit or a minus sign.
    EXPECT_TRUE(line.front() != '-' && (line.front() < '0' || line.front() > '9'));
    // The reader takes the value from behind the line's first "=", which the text holds.
    ASSERT_NE(text.find('='), std::string::npos);
    // The text stands before the value, so the first "=" is the text's own, and the assertion
    // above makes sure there is one. A text "LIGHT = " with the value "4" would give "LIGHT=4"
    // and, from behind the sign, "4". Anything but spaces after the "=" in the text would end up
    // in the value and fail the next check.
    const std::size_t equals = line.find('=');
    EXPECT_EQ(line.substr(equals + 1), Normalised(values[static_cast<std::size_t>(k)]));
    // A header is found by its text anywhere in a line, so no other header line may hold it.
    for (int j = 0; j < 5; ++j) {
      // Each of the other lines is built with its own value, since a header text could also turn
      // up across the join of text and value.
      const std::string other = Normalised(Text("sFileTopText" + std::to_string(j)) +
                                           values[static_cast<std::size_t>(j)]);
      // Both sides must agree: found in its own line, where j equals k, and absent from the
      // others. If one text were "LIGHT=" and another "KEYLIGHT=", the first would also be found
      // in the second's line and this would fail.
      EXPECT_EQ(other.find(RemoveSpaces(text)) != std::string::npos, j == k) << "line " << j;
    }
  }
}

// The marks are one byte each from A to Z. The size is counted in UTF-8 bytes, so an accented
// capital, which takes two, fails as well. That size check is fatal because the next line reads
// the first character.
TEST_P(ShippedCatalog, MarkTextsAreDistinctUpperCaseLetters) {
  const std::string print = Text("sPrintToggle");
  const std::string alarm = Text("sTextAlarmToggle");
  for (const std::string& mark : {print, alarm}) {
    ASSERT_EQ(mark.size(), 1u) << mark;
    EXPECT_TRUE(mark[0] >= 'A' && mark[0] <= 'Z') << mark;
  }
  // With one letter for both, a mark could not tell print from alarm.
  EXPECT_NE(print, alarm);
}

TEST(ShippedLanguages, AreListedUnderTheirOwnNamesAndKeepTheirSectionNames) {
  NationalStringList catalog;
  ASSERT_EQ(catalog.Open("English", test::BinDir() / "DIZAZUZ.MSG"), CatalogStatus::Ok);
  std::vector<std::string> own;
  // Only English is open here, yet each language must give its own name, so OwnName has to reach
  // beyond the open section.
  for (const std::string& language : catalog.GetLanguages()) {
    own.push_back(catalog.OwnName(language));
  }
  // The names come in the file's order of sections. The accented letters are written directly, so
  // the source must be compiled as UTF-8 for them to equal the catalog's texts.
  EXPECT_EQ(own, (std::vector<std::string>{"English", "Deutsch", "Français", "Español"}));
  // The section is matched in any case, and a name with no section comes back unchanged, so a
  // caller has something to show either way.
  EXPECT_EQ(catalog.OwnName("german"), "Deutsch");
  EXPECT_EQ(catalog.OwnName("Klingon"), "Klingon");
}

// The names are section names that Open must find. A further language has to be added here to get
// the tests of keys, formats and headers, and also to the expected lists in the tests that compare
// GetLanguages and the own names.
INSTANTIATE_TEST_SUITE_P(Languages, ShippedCatalog,
                         testing::Values("English", "German", "French", "Spanish"));

TEST(ShippedCatalogFile, EveryLineEndsInCrLfAndEverySectionIsALanguage) {
  const std::string bytes = ShippedBytes();
  // Fatal, because an empty string would pass the loop untouched and then make substr below throw,
  // its start having wrapped round to a huge position.
  ASSERT_FALSE(bytes.empty());
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    // The two branches complete each other: a CR needs an LF after it and an LF needs a CR before
    // it, so neither can stand alone. The bounds are tested first, which keeps a CR as the last
    // byte or an LF as the first from reading outside the string.
    if (bytes[i] == '\r') {
      ASSERT_TRUE(i + 1 < bytes.size() && bytes[i + 1] == '\n') << "lone CR at " << i;
    } else if (bytes[i] == '\n') {
      ASSERT_TRUE(i > 0 && bytes[i - 1] == '\r') << "lone LF at " << i;
    }
  }
  // The loop accepts a last line with no line end at all, so this is checked separately.
  EXPECT_EQ(bytes.substr(bytes.size() - 2), "\r\n");

  NationalStringList catalog;
  ASSERT_EQ(catalog.Open("English", test::BinDir() / "DIZAZUZ.MSG"), CatalogStatus::Ok);
  // The exact list also catches a stray heading, since every section counts as a language whether
  // or not it can be opened.
  EXPECT_EQ(catalog.GetLanguages(),
            (std::vector<std::string>{"English", "German", "French", "Spanish"}));
}

// A text file is data, not a sentence: it must not depend on the language it was saved in.
TEST(ShippedCatalogFile, EverySectionCarriesTheSameFileWords) {
  const std::vector<std::string> fileKeys = {"sFileTopText0",   "sFileTopText1", "sFileTopText2",
                                             "sFileTopText3",   "sFileTopText4", "sPrintToggle",
                                             "sTextAlarmToggle"};
  NationalStringList catalog;
  ASSERT_EQ(catalog.Open("English", test::BinDir() / "DIZAZUZ.MSG"), CatalogStatus::Ok);
  for (const std::string& key : fileKeys) {
    // With several languages in the file, a size of 1 means that equal texts are folded into one;
    // a section with a different word would add a second.
    EXPECT_EQ(catalog.LookupEveryLanguage(key).size(), 1u) << key;
  }
  // The same question put to the raw sections, where a failure names the language that differs.
  const ProfileData data(ShippedBytes());
  const std::vector<std::string> languages = catalog.GetLanguages();
  for (const std::string& language : languages) {
    for (const std::string& key : fileKeys) {
      // GetLanguages gives UTF-8 while the raw data still has its section names in code page 1252,
      // hence the conversion back. Both values are unconverted bytes, so they can be compared
      // directly.
      EXPECT_EQ(data.ReadString(Utf8ToCp1252(language), key), data.ReadString("English", key))
          << language << ": " << key;
    }
  }
}

TEST(ShippedCatalogFile, GermanIsStoredInCodePage1252) {
  // Real umlauts on disk, as single 1252 bytes, and as UTF-8 once loaded.
  EXPECT_NE(ShippedBytes().find('\xE4'), std::string::npos);
  NationalStringList catalog;
  ASSERT_EQ(catalog.Open("German", test::BinDir() / "DIZAZUZ.MSG"), CatalogStatus::Ok);
  // Once loaded, "ä" is the two bytes C3 A4. A missing text fails here too, because the key that
  // Lookup then returns has no umlaut.
  EXPECT_NE(catalog.Lookup("sSaveOrCancel").find("\xC3\xA4"), std::string::npos);
}

} // namespace
} // namespace dz
