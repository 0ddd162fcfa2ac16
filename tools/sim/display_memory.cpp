/*
 * Builds and checks the contents of a simulated display: its setup, its two-line texts and one
 * parameter per text. The model fixes the number of texts and their line width, so changing model
 * means building a new memory through ForModel, which starts from a blank one and copies over what
 * fits.
 */
#include "sim/display_memory.h"

#include "common/strings.h"

#include <algorithm>

namespace dz::sim {

DisplayMemory DisplayMemory::Blank(const DisplayModel& model) {
  DisplayMemory memory;
  memory.model = model;
  memory.setup = std::string(kFactorySetup);
  const std::string blankLine(static_cast<std::size_t>(model.lineWidth), ' ');
  memory.texts.assign(static_cast<std::size_t>(model.TextCount()), TextLines{blankLine, blankLine});
  memory.parameters.assign(static_cast<std::size_t>(model.TextCount()), kPlainTextParameter);
  return memory;
}

DisplayMemory DisplayMemory::ForModel(const DisplayModel& newModel) const {
  DisplayMemory memory = Blank(newModel);
  memory.setup = setup;
  // Going from 200 texts to 100 drops the upper half; going the other way leaves the added texts
  // blank with plain parameters.
  const std::size_t kept = std::min(texts.size(), memory.texts.size());
  for (std::size_t text = 0; text < kept; ++text) {
    for (std::size_t line = 0; line < 2; ++line) {
      memory.texts[text][line] = FitToWidth(newModel.lineWidth, texts[text][line]);
    }
    // Uses the text's index, so the source must hold a parameter for every text copied.
    memory.parameters[text] = parameters[text];
  }
  return memory;
}

bool DisplayMemory::IsConsistent() const {
  const auto count = static_cast<std::size_t>(model.TextCount());
  if (setup.size() != kSetupLength || texts.size() != count || parameters.size() != count) {
    return false;
  }
  for (const TextLines& lines : texts) {
    for (const std::string& line : lines) {
      if (line.size() != static_cast<std::size_t>(model.lineWidth)) {
        return false;
      }
    }
  }
  return true;
}

Identity Identity::Of(const DisplayModel& model) {
  return Identity{model.designation, "40217", "210", "15.03.23"};
}

std::string Identity::Record() const {
  // Fixed-width fields without separators, 16 + 5 + 3 + 8 = 32 characters.
  return FitToWidth(16, name) + FitToWidth(5, docNumber) + FitToWidth(3, version) +
         FitToWidth(8, docDate);
}

} // namespace dz::sim
