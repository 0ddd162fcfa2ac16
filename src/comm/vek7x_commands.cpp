// The per-item commands: texts, setup, text parameters and the clock.

#include "comm/vek7x.h"

#include "comm/vek7x_frames.h"
#include "common/format.h"
#include "common/strings.h"
#include "texts/product_catalog.h"
#include "texts/td_texts.h"

#include <algorithm>

namespace dz {

namespace {

constexpr std::uint32_t kAfterTextParametersMs = 100;
constexpr std::size_t kTextNumberLength = 3;

// The size of the whole reply to wait for, with the four bytes that BuildFrame puts around the
// data: 43 data bytes make a frame of 47.
int FrameLength(std::size_t dataLength) {
  return static_cast<int>(dataLength + vek::kFrameOverhead);
}

} // namespace

// The width the display speaks is its model's, the one the collection holds.
int TVek7x::WireLineWidth() const {
  return ProductRecord(Texts().ProductIndex).LineWidth;
}

// Only models with print or alarm flags keep text parameters: one byte per text number.
int TVek7x::TextParameterCount() const {
  const TProductRecord& product = ProductRecord(Texts().ProductIndex);
  if (!product.HasPrint && !product.HasAlarm) {
    return 0;
  }
  // Text numbers start at 0, hence the + 1: a highest number of 99 gives 100 flags. The upper
  // bound keeps the count within kTextFlagCount, which the copies to and from TextFlags rely on.
  return std::clamp(product.MaxTextNumber + 1, 0, kTextFlagCount);
}

// Sends number and both lines as one block, text 7 starting with "007". The lines carry no
// separator, so each has to fill the model's width exactly for the second to start where it is
// expected. Without an ACK, `failed` is set, which ends the loop in DownloadTexts.
void TVek7x::WriteText(int textIndex, bool& failed) {
  const int width = WireLineWidth();
  const std::string data = vek::TextNumberDigits(textIndex) +
                           FitToWidth(width, Texts().GetDisplayLine(textIndex, 0)) +
                           FitToWidth(width, Texts().GetDisplayLine(textIndex, 1));
  SendFrame(vek::BuildFrame(vek::Command::WriteText, data), failed);
  if (!ReceiveAck(failed)) {
    ReportExchangeError(FormatOrRaw(Text("sNotAbleToDownloadMsg"),
                                    {static_cast<long long>(textIndex), m_port.name}),
                        9);
    failed = true;
  }
}

// Requests one text by its number and stores it only when the reply is a valid frame for that same
// number. A bad reply is answered with NAK and counts as a failure at once; there is no second
// attempt here.
void TVek7x::ReadText(int textIndex, bool& failed) {
  // A negative width counts as 0, as it does in TextDataLength, so the expected size and the
  // slices below agree.
  const auto width = static_cast<std::size_t>(std::max(WireLineWidth(), 0));
  const std::size_t dataLength = vek::TextDataLength(WireLineWidth());
  const std::string number = vek::TextNumberDigits(textIndex);
  std::string frame;
  SendFrame(vek::BuildFrame(vek::Command::ReadText, number), failed);
  if (ReceiveReply(FrameLength(dataLength), frame, failed)) {
    const std::string_view data = vek::FrameData(frame);
    // The number in the reply must match the one requested, otherwise another text's lines would
    // be stored under this index. The size check in IsValidFrame also guarantees that the slices
    // below lie inside the data.
    const bool good =
        vek::IsValidFrame(frame, vek::Command::ReadText, vek::LengthByteFor(dataLength)) &&
        data.substr(0, kTextNumberLength) == number;
    if (good) {
      SendByte(vek::kAck);
      Texts().SetDisplayLine(textIndex, 0, data.substr(kTextNumberLength, width));
      Texts().SetDisplayLine(textIndex, 1, data.substr(kTextNumberLength + width, width));
    } else {
      SendByte(vek::kNak);
      failed = true;
    }
  }
  // A missing reply and a rejected one both end here, so this method reports a failed text once.
  if (failed) {
    ReportExchangeError(OnPort("sNotAbleToUploadMsg") + std::to_string(textIndex), 14);
  }
}

// A display that refuses the setup with NAK is told as an information line and the
// transfer goes on; anything else is an error, a failure only when no answer came.
void TVek7x::WriteSetup(bool& failed) {
  SendFrame(vek::BuildFrame(vek::Command::WriteSetup,
                            FitToWidth(static_cast<int>(kSetupLength), Texts().Setup)),
            failed);
  if (ReceiveAck(failed)) {
    return;
  }
  if (!TimedOut() && LastReply() == std::string(1, vek::kNak)) {
    DoInfo(Text("sInfoSetupNotAccepted"));
    // Makes Outcome return Failed at the end of the run, even if all texts are then written.
    NoteShortfall();
    return;
  }
  ReportExchangeError(OnPort("sNotAbleToSaveSetup"), 11);
}

void TVek7x::ReadSetup(bool& failed) {
  std::string frame;
  SendFrame(vek::BuildFrame(vek::Command::ReadSetup), failed);
  if (ReceiveReply(FrameLength(kSetupLength), frame, failed)) {
    // Validity is judged only once a reply has arrived; the result replaces the flag, so the one
    // test below covers both kinds of failure.
    failed = !vek::IsValidFrame(frame, vek::Command::ReadSetup, vek::LengthByteFor(kSetupLength));
  }
  if (failed) {
    ReportExchangeError(OnPort("sNotAbleToReadSetup"), 10);
    return;
  }
  SendByte(vek::kAck);
  // A copy is needed because FrameData returns a view into `frame`, while RepairSetup changes the
  // characters in place.
  std::string setup{vek::FrameData(frame)};
  if (vek::RepairSetup(setup)) {
    DoInfo(Text("sInfoErrorInDispSetup"));
  }
  // Reached only with a validated and repaired setup; a failed read returns earlier and does not
  // assign the collection's setup.
  Texts().Setup = setup;
}

// A model without text parameters returns at once with `failed` unchanged, so the procedures can
// call this for any model.
void TVek7x::ReadTextParameters(bool& failed) {
  const int count = TextParameterCount();
  if (count == 0) {
    return;
  }
  DoInfo(Text("sInfoTextUploadParam"));
  std::string frame;
  SendFrame(vek::BuildFrame(vek::Command::ReadTextParameters), failed);
  if (ReceiveReply(FrameLength(count), frame, failed)) {
    failed = !vek::IsValidFrame(frame, vek::Command::ReadTextParameters, vek::LengthByteFor(count));
    if (failed) {
      SendByte(vek::kNak);
    }
  }
  if (failed) {
    ReportExchangeError(OnPort("sNotAbleToLoadTextPar"), 12);
    return;
  }
  SendByte(vek::kAck);
  const std::string_view flags = vek::FrameData(frame);
  // The validated frame holds exactly `count` flags, and byte i belongs to text i. Entries from
  // `count` on keep their values.
  std::copy(flags.begin(), flags.end(), Texts().TextFlags.begin());
  // Pauses after the ACK, before the caller can send its next request; it uses the given tick
  // source, so a test clock controls it too.
  m_ticks.Sleep(kAfterTextParametersMs);
}

void TVek7x::WriteTextParameters(bool& failed) {
  const int count = TextParameterCount();
  if (count == 0) {
    return;
  }
  DoInfo(Text("sInfoTextDownloadParam"));
  const auto& flags = Texts().TextFlags;
  const std::string data(flags.begin(), flags.begin() + count);
  SendFrame(vek::BuildFrame(vek::Command::WriteTextParameters, data), failed);
  if (!ReceiveAck(failed)) {
    ReportExchangeError(OnPort("sNotAbleToSaveTextPar"), 13);
  }
}

// The success report travels through DoError as well, with its own code.
void TVek7x::SetClock(const ClockTime& time, bool& failed) {
  failed = false;
  SendFrame(vek::BuildFrame(vek::Command::SetClock, vek::EncodeClock(time)), failed);
  if (ReceiveAck(failed)) {
    DoError(Text("sTimeDownloaded"), 16);
  } else if (DoCancelQuery()) {
    // A stop asked during the wait sets `failed` but reports no error; callers tell it from a real
    // failure through StoppedWaiting.
    NoteStoppedWaiting();
    failed = true;
  } else {
    ReportExchangeError(OnPort("sTimeDownloadError"), 15);
    failed = true;
  }
}

void TVek7x::ReadClock(ClockTime& time, bool& failed) {
  // Cleared first, so a failed read leaves a default time instead of the caller's old value.
  time = ClockTime{};
  failed = false;
  std::string frame;
  SendFrame(vek::BuildFrame(vek::Command::ReadClock), failed);
  if (!ReceiveReply(FrameLength(vek::kClockLength), frame, failed)) {
    if (DoCancelQuery()) {
      NoteStoppedWaiting();
    }
    return;
  }
  failed =
      !vek::IsValidFrame(frame, vek::Command::ReadClock, vek::LengthByteFor(vek::kClockLength));
  if (failed) {
    return;
  }
  SendByte(vek::kAck);
  // A valid frame holds exactly kClockLength digits, so DecodeClock does not take its exit for
  // short input here.
  time = vek::DecodeClock(vek::FrameData(frame));
}

} // namespace dz
