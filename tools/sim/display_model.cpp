#include "sim/display_model.h"

#include "common/strings.h"
#include "texts/product_catalog.h"

namespace dz::sim {

std::optional<DisplayModel> ModelOfProduct(int productIndex) {
  if (productIndex <= 0 || productIndex >= kProductCount) {
    return std::nullopt;
  }
  const TProductRecord& row = ProductTable[static_cast<std::size_t>(productIndex)];
  if (row.Name.empty()) {
    return std::nullopt;
  }
  DisplayModel model;
  model.productIndex = static_cast<std::uint8_t>(productIndex);
  model.designation = std::string(row.Name);
  model.maxTextNumber = row.MaxTextNumber;
  model.lineWidth = row.LineWidth;
  model.hasTextParameters = row.HasPrint || row.HasAlarm;
  model.hasSettableClock = row.HasClock;
  // Time/date digits are filled from a clock, so a model that shows them has one to read
  // even where the catalog says it cannot be set.
  model.hasReadableClock = row.HasClock || row.HasTimeDate;
  return model;
}

std::optional<DisplayModel> ModelNamed(std::string_view name) {
  const std::uint8_t index = FindProduct(name);
  const std::optional<DisplayModel> model = ModelOfProduct(index);
  // FindProduct answers VEK-71 for any name it does not know; only accept that row when
  // it was really asked for.
  if (!model || RemoveSpaces(UpperCaseAscii(name)) != RemoveSpaces(model->designation)) {
    return std::nullopt;
  }
  return model;
}

std::string KnownDesignations() {
  std::string names;
  for (int index = 1; index < kProductCount; ++index) {
    if (const std::optional<DisplayModel> model = ModelOfProduct(index)) {
      names += names.empty() ? "" : ", ";
      names += model->designation;
    }
  }
  return names;
}

} // namespace dz::sim
