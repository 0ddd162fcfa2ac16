// Writing only what differs: one text frame per differing text instead of the whole
// collection, after making sure the display is still the one that was compared.

#include "comm/td_protocol.h"

#include "language/national_strings.h"
#include "texts/product_catalog.h"
#include "texts/td_texts.h"

#include <algorithm>
#include <vector>

namespace dz {

namespace {

struct WritePlan {
  std::vector<int> texts; // in number order, each once
  bool setup = false;
  bool switches = false;
};

// What the differences ask to send to a display of `model`: a text beyond its last has no
// place there, switches go only to a model that has them, and the model is not the
// display's to change.
WritePlan PlanOf(std::span<const TextDifference> differences, const TProductRecord& model) {
  const int lastText = model.MaxTextNumber;
  WritePlan plan;
  for (const TextDifference& difference : differences) {
    switch (difference.subject) {
    case DifferenceSubject::Product:
      break;
    case DifferenceSubject::Setup:
      plan.setup = true;
      break;
    case DifferenceSubject::Line:
      if (difference.textIndex >= 0 && difference.textIndex <= lastText &&
          !std::ranges::binary_search(plan.texts, difference.textIndex)) {
        plan.texts.insert(std::ranges::upper_bound(plan.texts, difference.textIndex),
                          difference.textIndex);
      }
      break;
    case DifferenceSubject::Print:
    case DifferenceSubject::Alarm:
      plan.switches = model.HasPrint || model.HasAlarm;
      break;
    }
  }
  return plan;
}

// Whether `difference` is one the write was meant to put right.
bool Covered(const TextDifference& difference, const DifferencesWritten& written,
             std::span<const int> texts) {
  switch (difference.subject) {
  case DifferenceSubject::Product:
    return false;
  case DifferenceSubject::Setup:
    return written.setup;
  case DifferenceSubject::Line:
    return std::ranges::binary_search(texts, difference.textIndex);
  case DifferenceSubject::Print:
  case DifferenceSubject::Alarm:
    return written.switches;
  }
  return false;
}

} // namespace

TransferOutcome TTdProtocol::WriteDifferences(const TTdTexts& file,
                                              std::span<const TextDifference> differences,
                                              DifferencesWritten& written,
                                              const std::function<bool()>& beforeWriting) {
  m_shortfall = false;
  written = {};
  const TextsContent compared = m_texts.Content();
  if (!IdentifyDisplay()) {
    return m_stoppedWaiting ? TransferOutcome::Stopped : TransferOutcome::Failed;
  }
  const bool sameModel = m_texts.ProductIndex == compared.productIndex;
  if (!sameModel || !AcceptsAttachedDisplay(file.ProductIndex)) {
    if (!sameModel) {
      ReportError(Text("sDisplayChangedSinceCompare"), kErrorDisplayChanged);
    }
    return TransferOutcome::Failed;
  }
  const WritePlan plan = PlanOf(differences, ProductRecord(m_texts.ProductIndex));
  bool failed = false;
  bool stopped = false;
  if (!StillAsCompared(compared, plan.texts, failed, stopped)) {
    if (!failed && !stopped) {
      ReportError(Text("sDisplayChangedSinceCompare"), kErrorDisplayChanged);
    }
    return Outcome(failed, stopped);
  }
  written.checked = true;
  if (beforeWriting && !beforeWriting()) {
    m_shortfall = true;
    return TransferOutcome::Failed;
  }
  SendDifferences(file, plan.texts, plan.setup, plan.switches, written, failed, stopped);
  const std::span<const int> sent{plan.texts.data(), static_cast<std::size_t>(written.texts)};
  if (!failed && !ReadBackShows(file, written, sent, failed) && !failed) {
    ReportError(Text("sDifferencesNotConfirmed"), kErrorNotConfirmed);
  }
  const TransferOutcome outcome = Outcome(failed, stopped);
  DoInfo(m_catalog.LookupFormat("sDifferencesWritten", {written.texts}));
  if (outcome == TransferOutcome::Done) {
    DoInfo(Text("sDownloadingDone"));
  }
  return outcome;
}

bool TTdProtocol::StillAsCompared(const TextsContent& compared, std::span<const int> texts,
                                  bool& failed, bool& stopped) {
  ReadSetup(failed);
  if (failed || m_texts.Setup != compared.setup) {
    return false;
  }
  for (const int textIndex : texts) {
    if (DoCancelQuery()) {
      stopped = true;
      return false;
    }
    m_currentText = textIndex;
    ReadText(textIndex, failed);
    if (failed || m_texts.Items(textIndex).Message !=
                      compared.messages.at(static_cast<std::size_t>(textIndex))) {
      return false;
    }
  }
  return true;
}

void TTdProtocol::SendDifferences(const TTdTexts& file, std::span<const int> texts, bool setup,
                                  bool switches, DifferencesWritten& written, bool& failed,
                                  bool& stopped) {
  // The lines go out in the display characters of the file's font, so the setup comes
  // first; only the positions a file holds are the file's, unless it came from a display.
  if (setup) {
    m_texts.Setup = file.SetupFromDisplay ? file.Setup : MergedSetup(m_texts.Setup, file.Setup);
    WriteSetup(failed);
    written.setup = !failed;
  }
  DoInfo(Text("sWritingTexts") + "\r\n");
  const int count = static_cast<int>(texts.size());
  for (int i = 0; i < count && !failed; ++i) {
    if (DoCancelQuery()) {
      stopped = true;
      return;
    }
    DoProgress(i, count);
    const int textIndex = texts[static_cast<std::size_t>(i)];
    m_currentText = textIndex;
    m_texts.SetMessage(textIndex, file.Items(textIndex).Message);
    WriteText(textIndex, failed);
    if (!failed) {
      ++written.texts;
    }
  }
  if (switches && !failed) {
    const int last = MaxTextNumber();
    std::copy_n(file.TextFlags.begin(), last + 1, m_texts.TextFlags.begin());
    WriteTextParameters(failed);
    written.switches = !failed;
  }
}

bool TTdProtocol::ReadBackShows(const TTdTexts& file, const DifferencesWritten& written,
                                std::span<const int> texts, bool& failed) {
  if (written.setup) {
    ReadSetup(failed);
  }
  for (const int textIndex : texts) {
    if (!failed) {
      ReadText(textIndex, failed);
    }
  }
  if (written.switches && !failed) {
    ReadTextParameters(failed);
  }
  if (failed) {
    return false;
  }
  return std::ranges::none_of(FindDifferences(file, m_texts),
                              [&](const TextDifference& d) { return Covered(d, written, texts); });
}

} // namespace dz
