/*
 * Turns one piece of line input into the display's answer without touching any line itself.
 * Respond logs the input, leaves lone bytes and a silenced display unanswered, refuses malformed
 * frames, and hands well-formed ones to Command, which applies the injected faults and picks a
 * handler. Each handler checks its data before changing anything in the shared DisplayState, then
 * returns a bare ACK, a NAK or an ACK followed by a reply frame. What one command writes to the
 * memory or clock is therefore what later reads return.
 */
#include "sim/display_behaviour.h"

#include "common/strings.h"

#include <string_view>

namespace dz::sim {
namespace {

constexpr std::size_t kTextNumberDigits = 3;

std::string Single(std::uint8_t byte) {
  return std::string(1, static_cast<char>(byte));
}

Answer Ack() {
  return Answer{Single(kAck), false};
}

Answer Nak() {
  return Answer{Single(kNak), false};
}

// ACK, then the reply frame; the length byte counts the command byte and the data.
Answer Reply(std::uint8_t code, std::string_view data) {
  // For a clock reply the data is 11 digits, so the length byte is 12: the command byte plus the
  // digits, without STX, ETX or the length byte itself.
  std::string bytes = Single(kAck) + Single(kStx);
  bytes += static_cast<char>(data.size() + 1);
  bytes += static_cast<char>(code);
  bytes += data;
  bytes += static_cast<char>(kEtx);
  return Answer{std::move(bytes), false};
}

void Record(LineLog& log, const LineInput& input) {
  switch (input.kind) {
  case LineInput::Kind::Frame:
    if (log.commands.size() >= LineLog::kMaxCommands) {
      log.commands.erase(log.commands.begin());
    }
    log.commands.push_back(input.command);
    break;
  case LineInput::Kind::Malformed:
    ++log.malformedFrames;
    break;
  // A lone byte that is neither ACK nor NAK, such as ETX, leaves both counters as they are.
  case LineInput::Kind::LoneByte:
    log.acks += input.byte == kAck ? 1 : 0;
    log.naks += input.byte == kNak ? 1 : 0;
    break;
  }
}

// Reads the leading three digits, so "042" gives 42. Anything after them is ignored here, which is
// why callers must check the whole length themselves. Short data, a non-digit or a number above
// the model's maximum gives nothing, so a returned number can be used to index the texts.
std::optional<int> TextNumber(const DisplayState& state, std::string_view data) {
  if (data.size() < kTextNumberDigits) {
    return std::nullopt;
  }
  int number = 0;
  for (const char c : data.substr(0, kTextNumberDigits)) {
    if (c < '0' || c > '9') {
      return std::nullopt;
    }
    number = number * 10 + (c - '0');
  }
  if (number > state.memory.model.maxTextNumber) {
    return std::nullopt;
  }
  return number;
}

bool Refused(const DisplayState& state, int text) {
  return state.faults.nakText && *state.faults.nakText == text;
}

Answer ReadText(DisplayState& state, std::string_view data) {
  const std::optional<int> text = TextNumber(state, data);
  if (data.size() != kTextNumberDigits || !text || Refused(state, *text)) {
    return Nak();
  }
  // Only the number in the reply is falsified; the lines still come from the text that was asked
  // for. The modulo keeps it to three digits: 999 becomes 000.
  const int shown = state.faults.wrongTextNumber ? (*text + 1) % 1000 : *text;
  const TextLines& lines = state.memory.texts[static_cast<std::size_t>(*text)];
  // Counted only once the request has passed every check, so refused reads do not bring the
  // dropAfterTexts limit closer.
  ++state.textsTransferred;
  return Reply(command::kReadText, ZeroPaddedNumber(shown, 3) + lines[0] + lines[1]);
}

Answer WriteText(DisplayState& state, std::string_view data) {
  const auto width = static_cast<std::size_t>(state.memory.model.lineWidth);
  const std::optional<int> text = TextNumber(state, data);
  // With a line width of 20 the data must be exactly 43 characters: 3 digits and two lines of 20.
  // This keeps both stored lines at the model's width, as IsConsistent demands.
  if (data.size() != kTextNumberDigits + 2 * width || !text || Refused(state, *text)) {
    return Nak();
  }
  TextLines& lines = state.memory.texts[static_cast<std::size_t>(*text)];
  lines[0] = std::string(data.substr(kTextNumberDigits, width));
  lines[1] = std::string(data.substr(kTextNumberDigits + width, width));
  ++state.textsTransferred;
  return Ack();
}

Answer Identify(DisplayState& state, std::string_view data) {
  if (!data.empty()) {
    return Nak();
  }
  Answer answer = Reply(command::kReadProductType, state.identity.Record());
  // Each spoiled reply uses up one count: with 2 set, the third valid request is answered
  // properly. A request that carries data was refused above and uses up none.
  if (state.faults.badIdentifyReplies > 0) {
    // Right length, so the computer reads it whole, but it does not end in ETX.
    --state.faults.badIdentifyReplies;
    answer.bytes.back() = '\0';
  }
  return answer;
}

Answer WriteSetup(DisplayState& state, std::string_view data) {
  if (data.size() != kSetupLength) {
    return Nak();
  }
  // Stored as it came: checking the setup is the computer's business when it reads it.
  state.memory.setup = std::string(data);
  return Ack();
}

Answer ReadTextParameters(const DisplayState& state, std::string_view data) {
  if (!state.memory.model.hasTextParameters || !data.empty()) {
    return Nak();
  }
  const std::vector<std::uint8_t>& parameters = state.memory.parameters;
  return Reply(command::kReadTextParameters, std::string(parameters.begin(), parameters.end()));
}

Answer WriteTextParameters(DisplayState& state, std::string_view data) {
  std::vector<std::uint8_t>& parameters = state.memory.parameters;
  // The table's current size is the required length, so a write can change the values but never
  // the number of entries.
  if (!state.memory.model.hasTextParameters || data.size() != parameters.size()) {
    return Nak();
  }
  parameters.assign(data.begin(), data.end());
  return Ack();
}

Answer ReadClock(const DisplayState& state, std::string_view data) {
  if (!state.memory.model.hasReadableClock || !data.empty()) {
    return Nak();
  }
  return Reply(command::kReadClock, EncodeClockRecord(state.clock.Now()));
}

Answer SetClock(DisplayState& state, std::string_view data) {
  const std::optional<ClockValue> value = DecodeClockRecord(data);
  // Set stands last because it changes the clock: the short-circuit keeps it from running when the
  // model cannot be set or the record did not decode.
  if (!state.memory.model.hasSettableClock || !value || !state.clock.Set(*value)) {
    return Nak();
  }
  return Ack();
}

Answer Command(DisplayState& state, std::uint8_t code, std::string_view data) {
  const bool isText = code == command::kReadText || code == command::kWriteText;
  const std::optional<int>& dropAfter = state.faults.dropAfterTexts;
  // Tested before the NAK faults and before the data is checked, so even a faulty text command
  // closes the line once the limit is reached. With a limit of 2, two texts are answered and the
  // third command drops the line; with 0 the first one does.
  if (isText && dropAfter && state.textsTransferred >= *dropAfter) {
    return Answer{{}, true};
  }
  if (state.faults.nakCommand && *state.faults.nakCommand == code) {
    return Nak();
  }
  switch (code) {
  case command::kReadText:
    return ReadText(state, data);
  case command::kReadSetup:
    return data.empty() ? Reply(code, state.memory.setup) : Nak();
  case command::kReadProductType:
    return Identify(state, data);
  case command::kWriteText:
    return WriteText(state, data);
  case command::kWriteSetup:
    return WriteSetup(state, data);
  case command::kReadTextParameters:
    return ReadTextParameters(state, data);
  case command::kWriteTextParameters:
    return WriteTextParameters(state, data);
  case command::kReadClock:
    return ReadClock(state, data);
  case command::kSetClock:
    return SetClock(state, data);
  default:
    return Nak();
  }
}

} // namespace

bool IsDisplayCommand(int code) {
  // The codes run without a gap from kReadText to kSetClock except for 0x82, which has no command.
  return (code >= command::kReadText && code <= command::kSetClock) && code != 0x82;
}

Answer Respond(DisplayState& state, const LineInput& input) {
  // Logging comes first so that a silent display still shows what the computer sent.
  Record(state.log, input);
  if (input.kind == LineInput::Kind::LoneByte || state.faults.silent) {
    // Lone bytes are the computer's answers to replies and its identify retry bytes
    // (ETX, NAK, ACK): a display takes them as the end of an exchange and stays quiet.
    return {};
  }
  if (input.kind == LineInput::Kind::Malformed) {
    return Nak();
  }
  return Command(state, input.command, input.data);
}

} // namespace dz::sim
