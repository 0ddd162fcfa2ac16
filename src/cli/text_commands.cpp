/*
 * Prints a texts file or converts it to another format, and holds the checks that stop a command
 * before texts are lost or altered. RunInfo and RunConvert both load into a fresh collection, then
 * ask RefusesFileAsRead, and only then print or save. The checks return true to stop and have by
 * then written their reasons to the error stream, so a caller only has to return its failure code.
 */
#include "cli/text_commands.h"
#include "common/quoted_input.h"

#include "cli/first_error_line.h"
#include "cli/loaded_texts.h"
#include "cli/result_report.h"
#include "common/strings.h"
#include "language/national_strings.h"
#include "platform/same_file.h"
#include "platform/unattended_ui.h"
#include "texts/display_characters.h"
#include "texts/printable_line.h"
#include "texts/product_catalog.h"
#include "texts/setup_words.h"
#include "texts/td_texts.h"
#include "texts/texts_file_format.h"
#include "texts/texts_not_carried.h"

#include <ostream>

namespace dz::cli {
namespace {

void PrintSetup(std::ostream& out, const TTdTexts& texts, const NationalStringList& catalog) {
  const auto label = [&catalog](std::string_view key) { return CaptionLabel(key, catalog) + ": "; };
  out << label("sProductType") << ProductRecord(texts.ProductIndex).Name << '\n'
      << label("sTextDisplayFont") << SetupFontName(texts.SetupValue(kSetupFont)) << '\n'
      << label("sLabelLightLevel") << SetupLightLevel(texts.SetupValue(kSetupLightLevel)) << '\n'
      << label("sAcousticFeedbackKey") << SetupYesNo(texts.SetupValue(kSetupKeyFeedback), catalog)
      << '\n'
      << label("sAcousticFeedbackText") << SetupYesNo(texts.SetupValue(kSetupTextFeedback), catalog)
      << '\n';
}

void PrintTexts(std::ostream& out, const TTdTexts& texts, const NationalStringList& catalog) {
  for (int textIndex = 0; textIndex < kMaxTexts; ++textIndex) {
    const std::string switches = SwitchWords(texts, textIndex, catalog);
    const TMessageRecord& message = texts.Items(textIndex).Message;
    // A text with both lines empty is still printed if a switch is on, since it holds something
    // then.
    if (message.Lines[0].empty() && message.Lines[1].empty() && switches.empty()) {
      continue;
    }
    // Three digits and two spaces take five columns, so the five spaces before the second line put
    // its quote under the first one.
    out << '\n'
        << ZeroPaddedNumber(textIndex, 3) << "  \""
        << PrintableLine(texts.GetEditLine(textIndex, 0)) << "\"\n     \""
        << PrintableLine(texts.GetEditLine(textIndex, 1)) << "\"\n";
    if (!switches.empty()) {
      out << "     " << switches << '\n';
    }
  }
}

// A collection as the editor starts one: the default product's line width, so a file
// without a product line keeps its texts.
bool Load(TTdTexts& texts, const std::filesystem::path& fileName, const CliContext& context) {
  texts.SetProduct(kDefaultProductIndex);
  return LoadTextsFile(texts, fileName, context.ui, context.catalog);
}

} // namespace

int RunInfo(const CliContext& context, const std::filesystem::path& fileName) {
  TTdTexts texts{context.ui, context.catalog};
  // The verdict is asked only after a successful load, as a collection that failed to load says
  // nothing about the file.
  if (!Load(texts, fileName, context) || RefusesFileAsRead(context, texts)) {
    if (context.json) {
      // With JSON, standard output gets a document on failure too. `errors` may be null, and the
      // message is then empty.
      context.out << ErrorJson("failed", context.errors != nullptr ? context.errors->First() : "")
                  << std::flush;
    }
    return kExitFailure;
  }
  if (context.json) {
    context.out << InfoJson(texts, fileName.string()) << '\n';
  } else {
    PrintSetup(context.out, texts, context.catalog);
    PrintTexts(context.out, texts, context.catalog);
  }
  // Buffered output can fail as late as the flush, on a full disk for example; without this test a
  // truncated listing would end in success.
  if (!context.out.flush()) {
    context.err << "dizazuz-cli: the output could not be written\n";
    return kExitFailure;
  }
  return kExitSuccess;
}

bool RefusesTextsLeftOut(const CliContext& context, const TTdAbstractTexts& texts) {
  const std::vector<std::string> notes = LeftOutNotes(texts, context.catalog);
  // The notes are printed only when they stop the command; with the option to accept changes this
  // function stays silent.
  if (notes.empty() || context.dropExtraTexts) {
    return false;
  }
  for (const std::string& note : notes) {
    context.err << "dizazuz-cli: " << note << '\n';
  }
  context.err << "dizazuz-cli: stopped, as those texts would be lost; choose a model with room "
                 "for them, or give --accept-changes to leave them out\n";
  return true;
}

namespace {

// The reader placed the texts as the format's rules say, which is not what the file meant;
// a conversion or a write would make that permanent. The load has said what changed.
bool RefusesReaderChanges(const CliContext& context, const TTdAbstractTexts& texts) {
  if (texts.ReaderChanges.Empty() || context.dropExtraTexts) {
    return false;
  }
  context.err << "dizazuz-cli: stopped, as the texts would not stay as the file has them; "
                 "mend the file, or give --accept-changes to take them as they were read\n";
  return true;
}

} // namespace

bool RefusesFileAsRead(const CliContext& context, const TTdAbstractTexts& texts) {
  // The reader's changes are judged first, and a refusal there ends the check, so the texts
  // without room are not listed in the same run.
  if (RefusesReaderChanges(context, texts) || RefusesTextsLeftOut(context, texts)) {
    return true;
  }
  if (context.result != nullptr) {
    // Reaching this with changes or notes present means they were accepted. The flag makes
    // RecordResult leave out the file's hash. It is assigned either way, so a file taken unchanged
    // clears it; commands without a result pass null.
    context.result->fileNotAsRead =
        !texts.ReaderChanges.Empty() || !LeftOutNotes(texts, context.catalog).empty();
  }
  return false;
}

bool RefusesUndisplayable(const CliContext& context, const LoadedTexts& file) {
  if (!file.loaded) {
    return false; // each port's job says why
  }
  // Quiet: each port's job says what the load said.
  UnattendedUi quiet{[](std::string_view) {}};
  // The check works on a collection of its own, filled from the content already loaded, so the
  // file is not read again and `file` stays as it was.
  TTdTexts texts{quiet, context.catalog};
  texts.SetContent(file.content);
  const std::vector<UndisplayableInText> found = UndisplayableTexts(texts);
  if (found.empty()) {
    return false;
  }
  // Limits the list for a file that is wrong throughout: 53 finds give 50 named places and then
  // "... 3 more".
  constexpr std::size_t kNamed = 50;
  for (std::size_t i = 0; i < found.size() && i < kNamed; ++i) {
    context.err << "dizazuz-cli: "
                << UndisplayablePlace(found[i].text, found[i].at, context.catalog) << '\n';
  }
  if (found.size() > kNamed) {
    context.err << "dizazuz-cli: ... " << found.size() - kNamed << " more\n";
  }
  return true;
}

int RunConvert(const CliContext& context, const std::filesystem::path& input,
               const std::filesystem::path& output, CsvSeparator separator) {
  // Tested before anything is loaded or written, as saving onto the input would replace the only
  // copy of the source.
  if (IsSameFile(output, input)) {
    context.err << "dizazuz-cli: "
                << context.catalog.LookupFormat("sOutputIsInput", {QuotedPath(output)}) << '\n';
    return kExitFailure;
  }
  TTdTexts texts{context.ui, context.catalog};
  // The order matters: each step runs only if the one before it passed, so a file that fails to
  // load or is refused never reaches the save, and an existing output stays untouched.
  if (!Load(texts, input, context) || RefusesFileAsRead(context, texts) ||
      !SaveTextsFile(texts, output, context.ui, context.catalog, separator)) {
    return kExitFailure;
  }
  return kExitSuccess;
}

} // namespace dz::cli
