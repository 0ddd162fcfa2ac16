#include "cli/text_commands.h"

#include "common/strings.h"
#include "language/national_strings.h"
#include "texts/printable_line.h"
#include "texts/product_catalog.h"
#include "texts/setup_words.h"
#include "texts/td_texts.h"
#include "texts/texts_file_format.h"

#include <ostream>

namespace dz {
namespace {

void PrintSetup(std::ostream& out, const TTdTexts& texts) {
  out << CaptionLabel("sProductType") << ": " << ProductRecord(texts.ProductIndex).Name << '\n'
      << CaptionLabel("sTextDisplayFont") << ": " << SetupFontName(texts.SetupValue(kSetupFont))
      << '\n'
      << CaptionLabel("sLabelLightLevel") << ": "
      << SetupLightLevel(texts.SetupValue(kSetupLightLevel)) << '\n'
      << CaptionLabel("sAcousticFeedbackKey") << ": "
      << SetupYesNo(texts.SetupValue(kSetupKeyFeedback)) << '\n'
      << CaptionLabel("sAcousticFeedbackText") << ": "
      << SetupYesNo(texts.SetupValue(kSetupTextFeedback)) << '\n';
}

void PrintTexts(std::ostream& out, const TTdTexts& texts) {
  for (int textIndex = 0; textIndex < kMaxTexts; ++textIndex) {
    const std::string switches = SwitchWords(texts, textIndex);
    const TMessageRecord& message = texts.Items(textIndex).Message;
    if (message.Lines[0].empty() && message.Lines[1].empty() && switches.empty()) {
      continue;
    }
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
bool Load(TTdTexts& texts, const std::filesystem::path& fileName, UiServices& ui) {
  texts.SetProduct(kDefaultProductIndex);
  return LoadTextsFile(texts, fileName, ui);
}

} // namespace

int RunInfo(const CliContext& context, const std::filesystem::path& fileName) {
  TTdTexts texts{context.ui};
  if (!Load(texts, fileName, context.ui)) {
    return kExitFailure;
  }
  PrintSetup(context.out, texts);
  PrintTexts(context.out, texts);
  if (!context.out.flush()) {
    context.err << "dizazuz-cli: the output could not be written\n";
    return kExitFailure;
  }
  return kExitSuccess;
}

int RunConvert(const CliContext& context, const std::filesystem::path& input,
               const std::filesystem::path& output) {
  TTdTexts texts{context.ui};
  if (!Load(texts, input, context.ui) || !SaveTextsFile(texts, output, context.ui)) {
    return kExitFailure;
  }
  return kExitSuccess;
}

} // namespace dz
