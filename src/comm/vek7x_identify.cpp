// Identification of the attached display (command 0x83) with its retry sequence.

#include "comm/vek7x.h"

#include "comm/vek7x_frames.h"
#include "common/format.h"
#include "common/strings.h"
#include "platform/code_pages.h"
#include "texts/product_catalog.h"

#include <algorithm>

namespace dz {

namespace {

constexpr int kIdentifyAttempts = 3;
constexpr std::uint32_t kRetryPauseMs = 2000;
constexpr std::uint8_t kIdentityLengthByte = vek::kIdentityLength + 1;

// What the display sent is shown to people: no NULs, code page 850 made readable.
std::string Readable(std::string_view field) {
  std::string text{field};
  std::erase(text, '\0');
  return Cp850ToUtf8(text);
}

} // namespace

bool TVek7x::ReadProductType(std::uint8_t& productIndex) {
  DoInfo(Text("sInfoReadingProductType"));
  int missing = 0;
  int malformed = 0;
  for (;;) {
    switch (RequestIdentity(productIndex, missing, malformed)) {
    case IdentifyStep::Identified:
      return true;
    case IdentifyStep::GiveUp:
      if (DoCancelQuery()) {
        NoteStoppedWaiting(); // the stop cut the waits short: the display was not at fault
        return false;
      }
      ReportError(ExpandLineBreaks(OnPort("sNotAbleToReadDspType")), 8);
      return false;
    case IdentifyStep::Retry:
      if (DoCancelQuery()) {
        NoteStoppedWaiting();
        return false;
      }
      break;
    }
  }
}

// One request and what its reply leads to. A missing answer is followed by a lone ETX,
// NAK or ACK (first, second, third time) and a pause; a malformed one by a NAK.
TVek7x::IdentifyStep TVek7x::RequestIdentity(std::uint8_t& productIndex, int& missing,
                                             int& malformed) {
  bool failed = false;
  std::string frame;
  SendFrame(vek::BuildFrame(vek::Command::ReadProductType), failed);
  if (!ReceiveReply(vek::kIdentityLength + vek::kFrameOverhead, frame, failed)) {
    ++missing;
    SendByte(missing == 1 ? vek::kEtx : missing == 2 ? vek::kNak : vek::kAck);
    m_ticks.Sleep(kRetryPauseMs);
    if (missing >= kIdentifyAttempts) {
      DoLineEvent("no answer to " + std::to_string(kIdentifyAttempts) +
                  " identify requests: given up");
      return IdentifyStep::GiveUp;
    }
    DoLineEvent("retry: identify request " + std::to_string(missing + 1) + " of " +
                std::to_string(kIdentifyAttempts));
    DoInfo(Text("sNewDspTypeAttempt"));
    return IdentifyStep::Retry;
  }
  if (!vek::IsValidFrame(frame, vek::Command::ReadProductType, kIdentityLengthByte)) {
    SendByte(vek::kNak);
    DoLineEvent("malformed identify reply: refused, the request is made again");
    return ++malformed >= kMaxMalformedIdentifyReplies ? IdentifyStep::GiveUp : IdentifyStep::Retry;
  }
  const std::string_view record = vek::FrameData(frame);
  productIndex = FindProduct(vek::ParseIdentity(record).name);
  SendByte(vek::kAck);
  ReportIdentity(record);
  return IdentifyStep::Identified;
}

void TVek7x::ReportIdentity(std::string_view record) {
  const vek::DisplayIdentity& identity = m_identity.emplace(vek::ParseIdentity(record));
  DoInfo(Text("sInfoFound"));
  DoInfo(FormatOrRaw(Text("sInfoProductType"), {Readable(identity.name)}));
  DoInfo(FormatOrRaw(Text("sInfoVersion"), {Readable(identity.version)}));
  DoInfo(FormatOrRaw(Text("sInfoDocDate"), {Readable(identity.docDate)}));
  DoInfo(FormatOrRaw(Text("sInfoDocNo"), {Readable(identity.docNumber)}));
}

} // namespace dz
