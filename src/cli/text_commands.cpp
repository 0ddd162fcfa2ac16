#include "cli/text_commands.h"

#include "common/strings.h"
#include "language/national_strings.h"
#include "platform/code_pages.h"
#include "texts/product_catalog.h"
#include "texts/td_texts.h"
#include "texts/texts_file_format.h"

#include <array>
#include <cstdio>
#include <ostream>

namespace dz {
namespace {

// The font list's words, as the properties page offers them.
constexpr std::array<std::string_view, 10> kFontNames{
    "1. Danish",        "2. UK English",       "3. Swedish",       "4. German",
    "5. Danish CP850",  "6. UK English CP850", "7. Swedish CP850", "8. German CP850",
    "9. Swiss/1 CP850", "10. French CP850"};
constexpr std::array<std::string_view, 4> kLightLevels{"20 %", "40 %", "60 %", "100 %"};

// A window caption as a label: without its accelerator mark and closing colon.
std::string Label(std::string_view key) {
  std::string label = NationalStrings.Lookup(key);
  std::erase(label, '&');
  label = TrimTrailingSpaces(label);
  if (!label.empty() && label.back() == ':') {
    label.pop_back();
  }
  return TrimTrailingSpaces(label);
}

std::string FontName(char font) {
  const int index = font - '1';
  return index >= 0 && index < static_cast<int>(kFontNames.size())
             ? std::string{kFontNames[static_cast<std::size_t>(index)]}
             : std::string(1, font);
}

std::string LightLevel(char level) {
  const int index = level - '1';
  return index >= 0 && index < static_cast<int>(kLightLevels.size())
             ? std::string{kLightLevels[static_cast<std::size_t>(index)]}
             : std::string(1, level);
}

std::string YesNo(char value) {
  if (value == '0' || value == '1') {
    return Label(value == '1' ? "sYes" : "sNo");
  }
  return std::string(1, value);
}

// A line of the file for a terminal: UTF-8, with control characters written as \xNN so
// that a file cannot send commands to the terminal that shows it.
std::string Printable(std::string_view cp850) {
  std::string printable;
  for (const char c : Cp850ToUtf8(cp850)) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7F) {
      std::array<char, 5> escaped{};
      std::snprintf(escaped.data(), escaped.size(), "\\x%02X", byte);
      printable += escaped.data();
    } else {
      printable += c;
    }
  }
  return printable;
}

std::string Switches(const TTdTexts& texts, int textIndex) {
  std::string switches;
  if (texts.GetAlarm(textIndex)) {
    switches = Label("sAlarm");
  }
  if (texts.GetPrint(textIndex)) {
    switches += (switches.empty() ? "" : ", ") + Label("sPrint");
  }
  return switches;
}

void PrintSetup(std::ostream& out, const TTdTexts& texts) {
  out << Label("sProductType") << ": " << ProductRecord(texts.ProductIndex).Name << '\n'
      << Label("sTextDisplayFont") << ": " << FontName(texts.SetupValue(kSetupFont)) << '\n'
      << Label("sLabelLightLevel") << ": " << LightLevel(texts.SetupValue(kSetupLightLevel)) << '\n'
      << Label("sAcousticFeedbackKey") << ": " << YesNo(texts.SetupValue(kSetupKeyFeedback)) << '\n'
      << Label("sAcousticFeedbackText") << ": " << YesNo(texts.SetupValue(kSetupTextFeedback))
      << '\n';
}

void PrintTexts(std::ostream& out, const TTdTexts& texts) {
  for (int textIndex = 0; textIndex < kMaxTexts; ++textIndex) {
    const std::string switches = Switches(texts, textIndex);
    const TMessageRecord& message = texts.Items(textIndex).Message;
    if (message.Lines[0].empty() && message.Lines[1].empty() && switches.empty()) {
      continue;
    }
    out << '\n'
        << ZeroPaddedNumber(textIndex, 3) << "  \"" << Printable(texts.GetEditLine(textIndex, 0))
        << "\"\n     \"" << Printable(texts.GetEditLine(textIndex, 1)) << "\"\n";
    if (!switches.empty()) {
      out << "     " << switches << '\n';
    }
  }
}

// A collection as the editor starts one: the default product's line width, so a file
// without a product line keeps its texts.
bool Load(TTdTexts& texts, const std::filesystem::path& fileName, UiServices& ui) {
  texts.LineWidth = ProductRecord(kDefaultProductIndex).LineWidth;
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
