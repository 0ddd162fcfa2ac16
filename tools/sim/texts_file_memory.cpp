#include "sim/texts_file_memory.h"
#include "common/quoted_input.h"

#include "common/strings.h"
#include "language/national_strings.h"
#include "platform/unattended_ui.h"
#include "texts/td_texts.h"
#include "texts/texts_file_format.h"

#include <algorithm>
#include <optional>
#include <string>

namespace dz::sim {
namespace {

// The header and mark texts of every language are recognised whichever one is open.
constexpr std::string_view kCatalogLanguage = "English";

} // namespace

DisplayMemory MemoryOfTextsFile(const std::filesystem::path& path) {
  // Nobody answers questions in the simulator; the loader's messages are gathered for the
  // error it ends in.
  std::string said;
  UnattendedUi ui([&said](std::string_view text) {
    said += said.empty() ? "" : "; ";
    said += text;
  });
  NationalStringList catalog;
  if (!CreateNationalStrings(catalog, kCatalogLanguage, ui)) {
    throw TextsFileError(said);
  }
  TTdTexts texts{ui, catalog};
  texts.SetProduct(kDefaultProductIndex);
  if (!LoadTextsFile(texts, path, ui, catalog)) {
    throw TextsFileError(QuotedPath(path) + ": " + said);
  }
  // A display holding the texts as the reader changed them would hold no file's texts.
  if (!texts.ReaderChanges.Empty()) {
    throw TextsFileError(QuotedPath(path) +
                         ": the texts would not stay as the file has them: " + said);
  }
  const std::optional<DisplayModel> model = ModelOfProduct(texts.ProductIndex);
  if (!model) {
    throw TextsFileError(QuotedPath(path) + ": names no display model the simulator can play");
  }
  DisplayMemory memory = DisplayMemory::Blank(*model);
  memory.setup = MergedSetup(memory.setup, texts.Setup);
  const int shown = std::min(model->TextCount(), texts.Count());
  for (int text = 0; text < shown; ++text) {
    const auto index = static_cast<std::size_t>(text);
    for (int line = 0; line < 2; ++line) {
      memory.texts[index][static_cast<std::size_t>(line)] =
          FitToWidth(model->lineWidth, texts.GetDisplayLine(text, line));
    }
    if (model->hasTextParameters) {
      memory.parameters[index] = texts.TextFlags[index];
    }
  }
  return memory;
}

} // namespace dz::sim
