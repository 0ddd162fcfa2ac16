#pragma once

// A texts file read once, before any port's job starts: every port of a run gets its own
// collection from it, so that a run of many ports opens each file one time and holds no
// descriptor for it while the ports are open. What the load said is kept and said again
// on each port's services, so every port's result tells it as its own load would have.

#include "texts/load_changes.h"
#include "texts/td_abstract_texts.h"

#include <filesystem>
#include <string>
#include <vector>

namespace dz {
class NationalStringList;
class UiServices;
} // namespace dz

namespace dz::cli {

struct LoadedTexts {
  std::filesystem::path file;
  bool loaded = false; // false: `notes` say why
  TextsContent content{};
  std::vector<int> notLoaded{};
  LoadChanges readerChanges{};
  std::vector<std::string> notes{}; // what the load said, in its order
};

// Loads `fileName` as the editor opens a file, of the default model when it names none.
LoadedTexts LoadTextsOnce(const std::filesystem::path& fileName, const NationalStringList& catalog);

// Puts `loaded` into `texts` and says its load's notes on `ui`; false when it did not load.
bool TakeLoadedTexts(const LoadedTexts& loaded, TTdAbstractTexts& texts, UiServices& ui);

} // namespace dz::cli
