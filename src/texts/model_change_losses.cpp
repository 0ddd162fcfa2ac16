/*
 * Compares the catalog records of the texts' present model and a new one, and collects the numbers
 * of the texts that would lose something. LossesOfModelChange only reads the texts, so it has to
 * run while ProductIndex still names the old model. ModelChangeLossesText then words the result
 * and needs the same new index, since it takes the name and limits from that record.
 */
#include "texts/model_change_losses.h"

#include "language/national_strings.h"
#include "texts/product_catalog.h"
#include "texts/td_abstract_texts.h"
#include "texts/texts_not_carried.h"

namespace dz {
namespace {

// A set print or alarm switch counts as content even when both lines are empty.
bool HoldsSomething(const TTdAbstractTexts& texts, int textIndex) {
  const TMessageRecord& message = texts.Items(textIndex).Message;
  return !message.Lines[0].empty() || !message.Lines[1].empty() || texts.GetPrint(textIndex) ||
         texts.GetAlarm(textIndex);
}

bool WiderThan(const TMessageRecord& message, std::int32_t width) {
  // A negative width is taken as 0, because converted directly it would become a huge limit that
  // no line exceeds.
  const auto limit = static_cast<std::size_t>(width < 0 ? 0 : width);
  return message.Lines[0].size() > limit || message.Lines[1].size() > limit;
}

} // namespace

ModelChangeLosses LossesOfModelChange(const TTdAbstractTexts& texts, std::uint8_t newProductIndex) {
  const TProductRecord& from = ProductRecord(texts.ProductIndex);
  const TProductRecord& to = ProductRecord(newProductIndex);
  ModelChangeLosses losses;
  // Only what the texts still carry: past the old model's last number nothing is saved.
  for (int textIndex = 0; textIndex <= from.MaxTextNumber && textIndex < kMaxTexts; ++textIndex) {
    // A text past the new model's end is reported once, as a whole, and skips the checks below.
    // From VEK-71 (last 199) to VEK-70 (last 99) this covers texts 100 to 199.
    if (textIndex > to.MaxTextNumber) {
      if (HoldsSomething(texts, textIndex)) {
        losses.textsPastLast.push_back(textIndex);
      }
      continue;
    }
    // A switch is lost only if the old model had it: VEK-72P to VEK-71P drops alarm but keeps
    // print.
    if (from.HasAlarm && !to.HasAlarm && texts.GetAlarm(textIndex)) {
      losses.alarmSwitches.push_back(textIndex);
    }
    if (from.HasPrint && !to.HasPrint && texts.GetPrint(textIndex)) {
      losses.printSwitches.push_back(textIndex);
    }
    // A line exactly as long as the new width fits; from VEK-91 (24) to VEK-75 (20), 21 characters
    // are too many.
    if (WiderThan(texts.Items(textIndex).Message, to.LineWidth)) {
      losses.cutTexts.push_back(textIndex);
    }
  }
  return losses;
}

std::string ModelChangeLossesText(const ModelChangeLosses& losses, std::uint8_t newProductIndex,
                                  const NationalStringList& catalog) {
  if (losses.Empty()) {
    return {};
  }
  const TProductRecord& to = ProductRecord(newProductIndex);
  std::string text = catalog.LookupFormat("sModelChangeLoses", {std::string{to.Name}});
  const auto add = [&text](const std::string& line) { text += "\n- " + line; };
  if (!losses.alarmSwitches.empty()) {
    add(catalog.LookupFormat("sLosesAlarm", {TextNumberList(losses.alarmSwitches)}));
  }
  if (!losses.printSwitches.empty()) {
    add(catalog.LookupFormat("sLosesPrint", {TextNumberList(losses.printSwitches)}));
  }
  if (!losses.cutTexts.empty()) {
    add(catalog.LookupFormat(
        "sLosesLineEnds", {static_cast<long long>(to.LineWidth), TextNumberList(losses.cutTexts)}));
  }
  if (!losses.textsPastLast.empty()) {
    add(catalog.LookupFormat("sLosesTexts", {TextNumberList(losses.textsPastLast),
                                             static_cast<long long>(to.MaxTextNumber)}));
  }
  return text;
}

} // namespace dz
