#pragma once

// What changing the texts' model from their own to another loses, named before the change,
// so the question that asks for it says what will go rather than that the texts are kept.

#include <cstdint>
#include <string>
#include <vector>

namespace dz {

class NationalStringList;
class TTdAbstractTexts;

struct ModelChangeLosses {
  std::vector<int> alarmSwitches; // texts whose alarm switch the new model has no place for
  std::vector<int> printSwitches; // the same for print
  std::vector<int> cutTexts;      // texts with a line wider than the new model's
  std::vector<int> textsPastLast; // texts past the new model's last number that hold something

  [[nodiscard]] bool Empty() const {
    return alarmSwitches.empty() && printSwitches.empty() && cutTexts.empty() &&
           textsPastLast.empty();
  }
  bool operator==(const ModelChangeLosses&) const = default;
};

[[nodiscard]] ModelChangeLosses LossesOfModelChange(const TTdAbstractTexts& texts,
                                                    std::uint8_t newProductIndex);

// One line per kind of loss, led by the new model's name; empty when nothing is lost.
[[nodiscard]] std::string ModelChangeLossesText(const ModelChangeLosses& losses,
                                                std::uint8_t newProductIndex,
                                                const NationalStringList& catalog);

} // namespace dz
