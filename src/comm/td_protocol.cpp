#include "comm/td_protocol.h"

#include "common/format.h"
#include "common/strings.h"
#include "language/national_strings.h"
#include "platform/ui_services.h"
#include "texts/product_catalog.h"
#include "texts/td_texts.h"
#include "texts/texts_not_carried.h"

#include <utility>

#include <exception>

namespace dz {

TTdProtocol::TTdProtocol(TTdTexts& texts, UiServices& ui, const NationalStringList& catalog,
                         ProtocolEvents* events)
    : m_texts(texts), m_ui(ui), m_catalog(catalog), m_events(events) {}

std::string TTdProtocol::Text(std::string_view key) const {
  return m_catalog.Lookup(key);
}

bool TTdProtocol::OpenLink() {
  return true;
}
bool TTdProtocol::CloseLink() {
  return true;
}
bool TTdProtocol::CheckLink() {
  return true;
}

bool TTdProtocol::IdentifyDisplay() {
  m_stoppedWaiting = false;
  if (!CheckLink()) {
    return false;
  }
  std::uint8_t product = m_texts.ProductIndex;
  const bool identified = ReadProductType(product);
  if (identified && m_events != nullptr) {
    m_events->ModelFound(product);
  }
  m_texts.SetProduct(product, m_texts.LineWidth);
  return identified;
}

void TTdProtocol::WriteText(int /*textIndex*/, bool& failed) {
  failed = true;
}
void TTdProtocol::ReadText(int /*textIndex*/, bool& failed) {
  failed = true;
}
void TTdProtocol::WriteSetup(bool& failed) {
  failed = false;
}
void TTdProtocol::ReadSetup(bool& failed) {
  failed = false;
}
void TTdProtocol::WriteTextParameters(bool& failed) {
  failed = false;
}
void TTdProtocol::ReadTextParameters(bool& failed) {
  failed = false;
}
void TTdProtocol::SetClock(const ClockTime& /*time*/, bool& failed) {
  failed = false;
}
void TTdProtocol::ReadClock(ClockTime& /*time*/, bool& failed) {
  failed = false;
}
bool TTdProtocol::ReadProductType(std::uint8_t& /*productIndex*/) {
  return false;
}

void TTdProtocol::DoInfo(std::string_view text) {
  if (m_events != nullptr) {
    m_events->Info(text);
  }
}

void TTdProtocol::DoProgress(int index, int count) {
  if (m_events != nullptr) {
    m_events->Progress(index, count);
  }
}

bool TTdProtocol::DoCancelQuery() {
  return m_events != nullptr && m_events->StopRequested();
}

void TTdProtocol::DoError(std::string_view text, int code) {
  if (m_events != nullptr) {
    m_events->Error(text, code);
  } else {
    m_ui.ShowInfo(text);
  }
}

void TTdProtocol::ReportError(std::string_view text, int code) {
  m_shortfall = true;
  DoError(text, code);
}

int TTdProtocol::MaxTextNumber() const {
  return ProductRecord(m_texts.ProductIndex).MaxTextNumber;
}

TransferOutcome TTdProtocol::Outcome(bool failed, bool stopped) const {
  if (failed || m_shortfall) {
    return TransferOutcome::Failed;
  }
  return stopped ? TransferOutcome::Stopped : TransferOutcome::Done;
}

// An attached display of another model takes the texts only when its row lists the
// selected model as compatible; otherwise the selection is put back and nothing is sent.
bool TTdProtocol::AcceptsAttachedDisplay(std::uint8_t selected) {
  const std::uint8_t attached = m_texts.ProductIndex;
  if (attached == selected || IsCompatible(attached, selected)) {
    return true;
  }
  if (attached != 0) {
    const std::string attachedName{ProductRecord(attached).Name};
    m_ui.ShowInfo(
        FormatOrRaw(ExpandLineBreaks(Text("sAttachedDisplayType")),
                    {attachedName, attachedName, std::string{ProductRecord(selected).Name}}));
  }
  m_texts.SetProduct(selected, m_texts.LineWidth);
  return false;
}

// A setup that did not come from a display holds only the positions a text file keeps;
// spaces elsewhere are invalid on the display. The display's own values fill them, read
// first; the collection keeps its setup as it was. A display whose setup cannot be read
// gets nothing at all, rather than a setup it would take for nonsense: false then.
bool TTdProtocol::WriteDisplaySetup(bool& failed) {
  if (m_texts.SetupFromDisplay) {
    WriteSetup(failed);
    return true;
  }
  const std::string ours = m_texts.Setup;
  ReadSetup(failed);
  if (failed) {
    m_texts.Setup = ours;
    return false;
  }
  m_texts.Setup = MergedSetup(m_texts.Setup, ours);
  WriteSetup(failed);
  m_texts.Setup = ours;
  return true;
}

TransferOutcome TTdProtocol::DownloadTexts() {
  m_shortfall = false;
  const std::uint8_t selected = m_texts.ProductIndex;
  if (!IdentifyDisplay()) {
    return m_stoppedWaiting ? TransferOutcome::Stopped : TransferOutcome::Failed;
  }
  if (!AcceptsAttachedDisplay(selected)) {
    return TransferOutcome::Failed;
  }
  m_currentText = 0;
  bool failed = false;
  bool stopped = false;
  DoInfo(Text("sInfoDownloadParam"));
  if (!WriteDisplaySetup(failed)) {
    return TransferOutcome::Failed;
  }
  for (const std::string& note : LeftOutNotes(m_texts, m_catalog)) {
    DoInfo(note);
  }
  if (!failed) {
    DoInfo(Text("sWritingTexts") + "\r\n");
  }
  int& textsWritten = m_textsMoved.emplace(0);
  while (m_currentText <= MaxTextNumber() && !failed) {
    if (DoCancelQuery()) {
      stopped = true;
      break;
    }
    DoProgress(m_currentText, MaxTextNumber());
    WriteText(m_currentText, failed);
    if (!failed) {
      ++textsWritten;
    }
    ++m_currentText;
  }
  const bool failedBeforeParameters = failed;
  WriteTextParameters(failed);
  const TransferOutcome outcome = Outcome(failedBeforeParameters || failed, stopped);
  EndLog(outcome, textsWritten, "sDownloadingDone");
  m_textsMoved.reset();
  return outcome;
}

// A transfer that did not move every text never says it finished: the last line tells how
// far it came, so nobody takes a partial display or collection for a whole one.
void TTdProtocol::EndLog(TransferOutcome outcome, int textsMoved, std::string_view doneKey) {
  if (outcome == TransferOutcome::Done) {
    DoInfo(Text(doneKey));
    return;
  }
  DoInfo(m_catalog.LookupFormat("sStoppedAfter", {textsMoved, MaxTextNumber() + 1}));
}

TransferOutcome TTdProtocol::UploadTexts() {
  m_shortfall = false;
  if (!IdentifyDisplay()) {
    return m_stoppedWaiting ? TransferOutcome::Stopped : TransferOutcome::Failed;
  }
  // Only a display that answered may replace the texts: a wrong port or a silent display
  // leaves the collection as the user had it.
  StartFreshCollection();
  m_currentText = 0;
  int& textsRead = m_textsMoved.emplace(0);
  bool failed = false;
  bool stopRequested = false;
  DoInfo(Text("sInfoUploadParam"));
  ReadSetup(failed);
  if (!failed) {
    m_texts.SetupFromDisplay = true;
    ReadTextParameters(failed);
  }
  if (!failed) {
    DoInfo(Text("sUploadingTexts") + "\r\n");
  }
  while (m_currentText <= MaxTextNumber() && !failed) {
    DoProgress(m_currentText, MaxTextNumber());
    ReadText(m_currentText, failed);
    if (!failed) {
      ++textsRead;
    }
    if (!failed && DoCancelQuery()) {
      failed = stopRequested = true;
    }
    ++m_currentText;
  }
  // A stop asked after the last text came too late to leave anything out.
  const TransferOutcome outcome =
      Outcome(failed && !stopRequested, stopRequested && m_currentText <= MaxTextNumber());
  if (const std::vector<int> lost = TextsWithLostCharacters(m_texts); !lost.empty()) {
    DoInfo(m_catalog.LookupFormat("sCharactersNotKept", {TextNumberList(lost)}));
  }
  // The user must know how much of the display the collection now holds.
  EndLog(outcome, textsRead, "sUploadingDone");
  m_textsMoved.reset();
  return outcome;
}

void TTdProtocol::StartFreshCollection() {
  const std::uint8_t attached = m_texts.ProductIndex;
  m_texts.Clear();
  m_texts.SetProduct(attached, m_texts.LineWidth);
}

TransferOutcome TTdProtocol::RunOnLink(const std::function<TransferOutcome()>& job,
                                       bool closeUnopened) {
  // A failure that ends a procedure inside its text loop still tells how far it came.
  const auto escaped = [this](std::string_view what) {
    ReportError(EscapedFailure(what), kErrorEscaped);
    if (const std::optional<int> moved = std::exchange(m_textsMoved, std::nullopt)) {
      EndLog(TransferOutcome::Failed, *moved, {});
    }
  };
  const auto guarded = [&escaped](const auto& step, auto fallback) {
    try {
      return step();
    } catch (const std::exception& error) {
      escaped(error.what());
    } catch (...) {
      escaped("Unexpected error");
    }
    return fallback;
  };
  TransferOutcome outcome = TransferOutcome::Failed;
  const bool opened = guarded([this] { return OpenLink(); }, false);
  m_linkOpened = opened;
  if (opened) {
    outcome = guarded(job, TransferOutcome::Failed);
  }
  if ((opened || closeUnopened) && !guarded([this] { return CloseLink(); }, false)) {
    outcome = TransferOutcome::Failed;
  }
  return outcome;
}

} // namespace dz
