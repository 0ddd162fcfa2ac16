#include "sim/texts_file_memory.h"

#include "common/strings.h"
#include "language/national_strings.h"
#include "platform/ui_services.h"
#include "texts/td_texts.h"
#include "texts/texts_file_format.h"

#include <algorithm>
#include <optional>
#include <string>

namespace dz::sim {
namespace {

// Nobody answers questions in the simulator; the loader's messages are gathered for the
// error it ends in.
class CollectingUi : public UiServices {
public:
  void ShowInfo(std::string_view text) override {
    m_shown += m_shown.empty() ? "" : "; ";
    m_shown += text;
  }
  DialogButton Ask(std::string_view text, std::span<const DialogButton> buttons,
                   MessageIcon /*icon*/) override {
    ShowInfo(text);
    const bool cancel =
        std::find(buttons.begin(), buttons.end(), DialogButton::Cancel) != buttons.end();
    return cancel || buttons.empty() ? DialogButton::Cancel : buttons.back();
  }
  std::optional<std::string> AskOpenFileName(const FileDialogRequest& /*request*/) override {
    return std::nullopt;
  }
  std::optional<std::string> AskSaveFileName(const FileDialogRequest& /*request*/) override {
    return std::nullopt;
  }
  void Beep() override {}
  void BeginBusy() override {}
  void EndBusy() override {}

  const std::string& Shown() const { return m_shown; }

private:
  std::string m_shown;
};

// The header and mark texts of every language are recognised whichever one is open.
constexpr std::string_view kCatalogLanguage = "English";

} // namespace

DisplayMemory MemoryOfTextsFile(const std::filesystem::path& path) {
  CollectingUi ui;
  NationalStringList catalog;
  if (!CreateNationalStrings(catalog, kCatalogLanguage, ui)) {
    throw TextsFileError(ui.Shown());
  }
  TTdTexts texts{ui, catalog};
  texts.SetProduct(kDefaultProductIndex);
  if (!LoadTextsFile(texts, path, ui, catalog)) {
    throw TextsFileError(path.string() + ": " + ui.Shown());
  }
  const std::optional<DisplayModel> model = ModelOfProduct(texts.ProductIndex);
  if (!model) {
    throw TextsFileError(path.string() + ": names no display model the simulator can play");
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
