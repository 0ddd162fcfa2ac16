/*
 * Reads a texts file into a collection used for that load alone and keeps its content and messages
 * as values, from which other collections are later filled without opening the file again.
 */
#include "cli/loaded_texts.h"

#include "platform/unattended_ui.h"
#include "texts/td_texts.h"
#include "texts/texts_file_format.h"

namespace dz::cli {

LoadedTexts LoadTextsOnce(const std::filesystem::path& fileName,
                          const NationalStringList& catalog) {
  LoadedTexts loaded{.file = fileName};
  UnattendedUi noting{[&loaded](std::string_view text) { loaded.notes.emplace_back(text); }};
  TTdTexts texts{noting, catalog};
  // Without a line width the file's texts would be cut to nothing.
  texts.SetProduct(kDefaultProductIndex);
  loaded.loaded = LoadTextsFile(texts, fileName, noting, catalog);
  if (loaded.loaded) {
    loaded.content = texts.Content();
    loaded.notLoaded = texts.NotLoaded;
    loaded.readerChanges = texts.ReaderChanges;
  }
  return loaded;
}

bool TakeLoadedTexts(const LoadedTexts& loaded, TTdAbstractTexts& texts, UiServices& ui) {
  // The notes are said before the check, so that a failed load still tells its reason; `texts` is
  // then left as it was.
  for (const std::string& note : loaded.notes) {
    ui.ShowInfo(note);
  }
  if (!loaded.loaded) {
    return false;
  }
  texts.SetContent(loaded.content);
  texts.NotLoaded = loaded.notLoaded;
  texts.ReaderChanges = loaded.readerChanges;
  return true;
}

} // namespace dz::cli
