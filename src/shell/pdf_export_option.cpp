#include "shell/pdf_export_option.h"

#include "language/default_language.h"
#include "language/national_strings.h"
#include "mainwindow/text_printout.h"
#include "platform/same_file.h"
#include "platform/unattended_ui.h"
#include "texts/product_catalog.h"
#include "texts/td_texts.h"
#include "texts/text_file.h"
#include "texts/texts_file_format.h"

#include <algorithm>
#include <ostream>

namespace dz {
namespace {

constexpr std::string_view kOption = "--export-pdf";
constexpr std::string_view kWithEmptyTexts = "--with-empty-texts";
constexpr int kSuccess = 0;
constexpr int kFailure = 1;
constexpr int kUsage = 2; // as the command-line tool's usage errors

} // namespace

bool AsksForPdfExport(std::span<const std::string> arguments) {
  // The option counts only as the first argument after the program name, which gives
  // RunPdfExportOption fixed positions: output at 1, input at 2.
  return !arguments.empty() && arguments.front() == kOption;
}

std::optional<int> RunPdfExportOption(std::span<const std::string> arguments,
                                      NationalStringList& catalog, std::ostream& err) {
  if (!AsksForPdfExport(arguments)) {
    return std::nullopt;
  }
  const bool withEmpty = arguments.size() == 4 && arguments[3] == kWithEmptyTexts;
  if (arguments.size() != 3 && !withEmpty) {
    err << "dizazuz: usage: dizazuz --export-pdf OUT.pdf FILE [--with-empty-texts]\n";
    return kUsage;
  }
  // Messages go to standard error; there is nobody to answer a question.
  UnattendedUi ui([&err](std::string_view text) { err << text << '\n'; });
  if (!CreateNationalStrings(catalog, DefaultLanguage(), ui)) {
    return kFailure;
  }
  const std::string& output = arguments[1];
  const std::string& input = arguments[2];
  // Swapped arguments would replace the texts by their own printout.
  if (IsSameFile(output, input)) {
    err << catalog.LookupFormat("sOutputIsInput", {output}) << '\n';
    return kFailure;
  }
  TTdTexts texts{ui, catalog};
  texts.SetProduct(kDefaultProductIndex);
  if (!LoadTextsFile(texts, input, ui, catalog)) {
    return kFailure;
  }
  // A printout vouches for the file's texts; what the reader changed (said above) is not.
  if (!texts.ReaderChanges.Empty()) {
    err << catalog.LookupFormat("sPdfNotAsRead", {input}) << '\n';
    return kFailure;
  }
  if (!WriteTextsPdf(output, texts, {input, withEmpty, QDateTime::currentDateTime()}, catalog)) {
    err << catalog.LookupFormat("sPdfWriteError", {output}) << '\n';
    return kFailure;
  }
  return kSuccess;
}

} // namespace dz
