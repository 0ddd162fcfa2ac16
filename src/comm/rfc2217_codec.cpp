/*
 * Speaks the client side of Telnet with the COM port option, using libtelnet, and does no network
 * input or output itself. Bytes for the server and data from it are appended to the two strings
 * given to the constructor. Start offers the options, RequestSettings asks for the port's
 * settings, and Receive feeds libtelnet, which calls back into Handle before it returns. Handle
 * counts the answers down, so SettingsAcknowledged and SettingsDifference tell how the requests
 * fared. Once m_fault is set, incoming bytes and further events are ignored, and nothing here
 * clears it.
 */
#include "comm/rfc2217_codec.h"

#include "comm/com_port.h"

#include <algorithm>
#include <libtelnet.h>
#include <string>
#include <string_view>

namespace dz {
namespace {

constexpr unsigned char kComPortOption = 44;
// Client requests; the server answers each with the same command plus 100.
constexpr unsigned char kSetBaudRate = 1;
constexpr unsigned char kSetDataSize = 2;
constexpr unsigned char kSetParity = 3;
constexpr unsigned char kSetStopSize = 4;
constexpr unsigned char kSetControl = 5;
constexpr unsigned char kServerOffset = 100;

// Values of the SET-CONTROL request.
constexpr unsigned char kNoFlowControl = 1;
constexpr unsigned char kXonXoffFlowControl = 2;
constexpr unsigned char kHardwareFlowControl = 3;
constexpr unsigned char kDtrOn = 8;
constexpr unsigned char kDtrOff = 9;
constexpr unsigned char kRtsOn = 11;
constexpr unsigned char kRtsOff = 12;

// Options not listed here are refused by libtelnet with DONT or WONT.
constexpr std::array<telnet_telopt_t, 4> kOptions{{
    {TELNET_TELOPT_BINARY, TELNET_WILL, TELNET_DO},
    {TELNET_TELOPT_SGA, TELNET_WILL, TELNET_DO},
    {kComPortOption, TELNET_WILL, TELNET_DO},
    {-1, 0, 0},
}};

// The enumerator serves as the index, so the table must keep the order of TBaudRate: index 6 is
// 9600. A value beyond the table throws from at().
unsigned BitsPerSecond(TBaudRate rate) {
  constexpr std::array<unsigned, 13> kRates{110,   300,   600,   1200,  2400,  4800,  9600,
                                            14400, 19200, 38400, 56000, 57600, 115200};
  return kRates.at(static_cast<std::size_t>(rate));
}

unsigned char ParityValue(TParityBits bits) {
  return static_cast<unsigned char>(static_cast<int>(bits) + 1); // none 1 ... space 5
}

// The wire values do not follow the length of the stop bits: 1.5 is sent as 3 and 2 as 2, hence
// the explicit switch.
unsigned char StopSizeValue(TStopBits bits) {
  switch (bits) {
  case TStopBits::sbOneStopBit:
    break;
  case TStopBits::sbOne5StopBits:
    return 3;
  case TStopBits::sbTwoStopBits:
    return 2;
  }
  return 1;
}

// Answers to the server's option negotiation beyond this, for one option, end the
// conversation: a sound server settles each option in one or two exchanges.
constexpr unsigned char kMaxAnswersPerOption = 8;

// Reads the bytes with the highest first: 00 00 04 B0 gives 1200. No bytes give 0.
unsigned ValueOf(std::string_view bytes) {
  unsigned value = 0;
  for (const char byte : bytes) {
    value = (value << 8U) | static_cast<unsigned char>(byte);
  }
  return value;
}

std::string ParityWord(unsigned value) {
  constexpr std::array<const char*, 5> kWords{"no", "odd", "even", "mark", "space"};
  // The wire counts from 1, so 3 picks entry 2, "even". The check comes first because 0 would wrap
  // around in value - 1; other numbers are shown as they are.
  if (value >= 1 && value <= kWords.size()) {
    return std::string(kWords.at(value - 1)) + " parity";
  }
  return "parity " + std::to_string(value);
}

std::string StopWord(unsigned value) {
  switch (value) {
  case 1:
    return "1 stop bit";
  case 2:
    return "2 stop bits";
  case 3:
    return "1.5 stop bits";
  default:
    return "stop size " + std::to_string(value);
  }
}

// "1200 baud, 8 data bits, even parity, 1 stop bit" from the values by request command.
template <typename Values> std::string Worded(const Values& values) {
  return std::to_string(ValueOf(values.at(kSetBaudRate))) + " baud, " +
         std::to_string(ValueOf(values.at(kSetDataSize))) + " data bits, " +
         ParityWord(ValueOf(values.at(kSetParity))) + ", " +
         StopWord(ValueOf(values.at(kSetStopSize)));
}

// One request carries one kind of flow control, so hardware handshaking on either CTS or RTS takes
// precedence over XON/XOFF.
unsigned char FlowValue(const TFlowControl& flow) {
  if (flow.OutCtsFlow() || flow.ControlRts() == TRtsFlowControl::rtsHandshake) {
    return kHardwareFlowControl;
  }
  return flow.XonXoffOut() || flow.XonXoffIn() ? kXonXoffFlowControl : kNoFlowControl;
}

} // namespace

// libtelnet keeps `this` as the user data of its callback, so the codec must stay at one address
// for as long as the telnet state lives. The state is released with telnet_free.
Rfc2217Codec::Rfc2217Codec(std::string& toServer, std::string& received)
    : m_toServer(toServer), m_received(received),
      m_telnet(telnet_init(kOptions.data(), &Rfc2217Codec::OnEvent, 0, this), &telnet_free) {
  if (!m_telnet) {
    throw std::bad_alloc();
  }
}

Rfc2217Codec::~Rfc2217Codec() = default;

// Telnet settles each direction of an option separately: WILL offers our side, DO asks for the
// server's. BINARY and SGA are wanted both ways, while the COM port option is only offered, and
// the server's consent comes back as a DO.
void Rfc2217Codec::Start() {
  telnet_negotiate(m_telnet.get(), TELNET_WILL, kComPortOption);
  telnet_negotiate(m_telnet.get(), TELNET_WILL, TELNET_TELOPT_BINARY);
  telnet_negotiate(m_telnet.get(), TELNET_DO, TELNET_TELOPT_BINARY);
  telnet_negotiate(m_telnet.get(), TELNET_WILL, TELNET_TELOPT_SGA);
  telnet_negotiate(m_telnet.get(), TELNET_DO, TELNET_TELOPT_SGA);
}

void Rfc2217Codec::Receive(const char* bytes, std::size_t size) {
  if (!m_fault.empty()) {
    return; // nothing the server says now changes anything
  }
  // libtelnet sends its answers from inside telnet_recv. The flag lets CountAnswer tell them from
  // the offers that Start makes, which do not count towards the limit.
  m_receiving = true;
  telnet_recv(m_telnet.get(), bytes, size);
  m_receiving = false;
}

void Rfc2217Codec::SendData(const char* bytes, std::size_t size) {
  // The flag keeps the port's own data out of the telnet notes; Trace shows only negotiation.
  // telnet_send doubles each 0xFF byte, so data cannot pass for a Telnet command.
  m_sendingData = true;
  telnet_send(m_telnet.get(), bytes, size);
  m_sendingData = false;
}

namespace {

std::string OptionName(unsigned char option) {
  switch (option) {
  case TELNET_TELOPT_BINARY:
    return "BINARY";
  case TELNET_TELOPT_SGA:
    return "SUPPRESS-GO-AHEAD";
  case TELNET_TELOPT_ECHO:
    return "ECHO";
  case 44:
    return "COM-PORT-OPTION";
  default:
    return "option " + std::to_string(option);
  }
}

std::string HexBytes(std::string_view bytes) {
  constexpr std::string_view kDigits = "0123456789abcdef";
  std::string text;
  for (const char byte : bytes) {
    const auto value = static_cast<unsigned char>(byte);
    if (!text.empty()) {
      text += ' ';
    }
    text += kDigits[value >> 4U];
    text += kDigits[value & 0xFU];
  }
  return text;
}

} // namespace

void Rfc2217Codec::Trace(const telnet_event_t& event) const {
  if (!m_note) {
    return;
  }
  switch (event.type) {
  case TELNET_EV_SEND:
    if (!m_sendingData) {
      m_note("telnet -> " + HexBytes({event.data.buffer, event.data.size}));
    }
    break;
  case TELNET_EV_WILL:
  case TELNET_EV_WONT:
  case TELNET_EV_DO:
  case TELNET_EV_DONT: {
    constexpr std::array<std::string_view, 4> kWords{"WILL", "WONT", "DO", "DONT"};
    // The four event types follow one another in libtelnet's enumeration in the order of kWords,
    // so DO, two after WILL, picks entry 2.
    const auto word = static_cast<std::size_t>(event.type - TELNET_EV_WILL);
    m_note("telnet <- " + std::string{kWords.at(word)} + " " + OptionName(event.neg.telopt));
    break;
  }
  case TELNET_EV_SUBNEGOTIATION:
    m_note("telnet <- " + OptionName(event.sub.telopt) +
           " answer: " + HexBytes({event.sub.buffer, event.sub.size}));
    break;
  default:
    break;
  }
}

void Rfc2217Codec::RequestSettings(const TComPort& port) {
  // Forgets the previous round first, so that answers and counts belong to the requests made
  // below.
  m_awaiting.fill(0);
  m_asked.fill({});
  m_answered.fill({});
  const unsigned rate = BitsPerSecond(port.BaudRate());
  // The rate travels as four bytes, highest first: 115200 is 0x0001C200 and goes out as 00 01 C2
  // 00.
  const std::array<char, 4> rateBytes{
      static_cast<char>(rate >> 24U), static_cast<char>((rate >> 16U) & 0xFFU),
      static_cast<char>((rate >> 8U) & 0xFFU), static_cast<char>(rate & 0xFFU)};
  Request(kSetBaudRate, {rateBytes.data(), rateBytes.size()});
  // The enumeration starts at five data bits, so its value 3 is sent as 8.
  const char dataSize = static_cast<char>(static_cast<int>(port.DataBits()) + 5);
  Request(kSetDataSize, {&dataSize, 1});
  const char parity = static_cast<char>(ParityValue(port.Parity().Bits()));
  Request(kSetParity, {&parity, 1});
  const char stopSize = static_cast<char>(StopSizeValue(port.StopBits()));
  Request(kSetStopSize, {&stopSize, 1});
  const TFlowControl& flow = port.FlowControl();
  // Flow control, DTR and RTS share one command, so up to three answers to it are awaited.
  const char control[] = {
      static_cast<char>(FlowValue(flow)),
      static_cast<char>(flow.ControlDtr() == TDtrFlowControl::dtrDisable ? kDtrOff : kDtrOn),
      static_cast<char>(flow.ControlRts() == TRtsFlowControl::rtsEnable ? kRtsOn : kRtsOff)};
  for (const char value : control) {
    // In handshake mode the array holds the "off" value, because RTS is not plainly enabled.
    // Sending it would set by hand a line that the flow control is meant to run.
    if (value == static_cast<char>(kRtsOff) && flow.ControlRts() == TRtsFlowControl::rtsHandshake) {
      continue; // the server drives RTS in hardware flow control
    }
    Request(kSetControl, {&value, 1});
  }
}

std::string Rfc2217Codec::SettingsDifference() const {
  bool differs = false;
  // Starts from what was asked and overlays the answers, so a setting without a usable answer is
  // worded as asked and does not count as a difference. Asked for 115200 and answered 57600, the
  // text names 57600 baud along with the other settings. An empty result means that no answer
  // differed.
  std::array<std::string, kFramingCommands> set = m_asked;
  for (std::size_t command = kSetBaudRate; command < kFramingCommands; ++command) {
    if (!m_answered.at(command).empty()) {
      differs = differs || ValueOf(m_answered.at(command)) != ValueOf(m_asked.at(command));
      set.at(command) = m_answered.at(command);
    }
  }
  return differs ? Worded(set) : std::string{};
}

std::string Rfc2217Codec::SettingsAsked() const {
  return Worded(m_asked);
}

bool Rfc2217Codec::SettingsAcknowledged() const {
  // Counts control requests as well as framing ones. It says that answers came, not that the
  // server granted the values; SettingsDifference tells that for the framing.
  return std::all_of(m_awaiting.begin(), m_awaiting.end(), [](int due) { return due == 0; });
}

// The body is the command byte followed by its value; libtelnet adds the subnegotiation's frame
// and doubles any 0xFF in it. Each call raises the count of answers due, and only framing values
// are remembered for comparison, since control values are not compared.
void Rfc2217Codec::Request(unsigned char command, std::string_view value) {
  std::string body(1, static_cast<char>(command));
  body += value;
  telnet_subnegotiation(m_telnet.get(), kComPortOption, body.data(), body.size());
  ++m_awaiting.at(command);
  if (command < kFramingCommands) {
    m_asked.at(command) = std::string(value);
  }
}

// libtelnet answers the server's WILL, WONT, DO and DONT itself, each answer one send of
// three bytes; those made while taking in the server's bytes are the answers.
void Rfc2217Codec::CountAnswer(const telnet_event_t& event) {
  if (!m_receiving || event.data.size != 3) {
    return;
  }
  const std::string_view bytes{event.data.buffer, 3};
  const auto byte = [&](std::size_t at) { return static_cast<unsigned char>(bytes[at]); };
  // WILL, WONT, DO and DONT are the codes 251 to 254, so a smaller second byte marks some other
  // command.
  if (byte(0) != TELNET_IAC || byte(1) < TELNET_WILL) {
    return;
  }
  unsigned char& answers = m_answersSent.at(byte(2));
  // Eight answers for an option pass and the ninth sets the fault. Later events are then ignored,
  // so the small counter cannot run on and wrap. The counts are kept per option number and
  // RequestSettings does not reset them.
  if (++answers > kMaxAnswersPerOption) {
    m_fault = "the server keeps negotiating telnet option " + std::to_string(byte(2)) +
              " (more than " + std::to_string(kMaxAnswersPerOption) +
              " answers asked for); the server is broken";
  }
}

void Rfc2217Codec::NoteAnswer(std::size_t command, std::string_view value) {
  // Takes a value only while an answer is due and only in the length that was asked, four bytes
  // for the baud rate and one for the others. Later answers to the same command replace earlier
  // ones.
  if (command < kFramingCommands && m_awaiting.at(command) > 0 &&
      value.size() == m_asked.at(command).size()) {
    m_answered.at(command) = std::string(value);
  }
}

// libtelnet is a C library and needs a plain function; `self` is the pointer given to telnet_init.
void Rfc2217Codec::OnEvent(telnet_t* /*telnet*/, telnet_event_t* event, void* self) {
  static_cast<Rfc2217Codec*>(self)->Handle(*event);
}

void Rfc2217Codec::Handle(const telnet_event_t& event) {
  if (!m_fault.empty()) {
    return; // the rest of a chunk that ended the conversation
  }
  Trace(event);
  switch (event.type) {
  case TELNET_EV_DATA:
    // By now libtelnet has taken the commands out and undone the doubled 0xFF bytes, so this is
    // the port's data alone.
    m_received.append(event.data.buffer, event.data.size);
    break;
  case TELNET_EV_SEND:
    // Counting comes before the append, so the answer that breaks the limit is not sent.
    CountAnswer(event);
    if (m_fault.empty()) {
      m_toServer.append(event.data.buffer, event.data.size);
    }
    break;
  case TELNET_EV_DO:
    // Stays true once set; a DO for another option leaves it as it is.
    m_comPortAnswered = m_comPortAnswered || event.neg.telopt == kComPortOption;
    break;
  case TELNET_EV_DONT:
    // libtelnet reports a refusal only of an option that was agreed: one never taken up
    // shows as a server that never says DO (see NetworkLine::ApplySettings).
    if (event.neg.telopt == kComPortOption) {
      m_fault = "the server stopped speaking RFC 2217 (the COM port option)";
    }
    break;
  case TELNET_EV_SUBNEGOTIATION:
    if (event.sub.telopt == kComPortOption && event.sub.size > 0) {
      // The first byte is the request's command plus 100, so 101 answers the baud rate. The checks
      // keep the index within m_awaiting and pass over answers to nothing asked, which would
      // otherwise take the count below zero.
      const std::size_t answer = static_cast<unsigned char>(event.sub.buffer[0]);
      if (answer > kServerOffset && answer - kServerOffset < kCommands &&
          m_awaiting.at(answer - kServerOffset) > 0) {
        // Must run before the count drops, because NoteAnswer takes a value only while its answer
        // is still due.
        NoteAnswer(answer - kServerOffset, {event.sub.buffer + 1, event.sub.size - 1});
        --m_awaiting.at(answer - kServerOffset);
      }
    }
    break;
  // Both kinds end the conversation, with libtelnet's own message in the fault text.
  case TELNET_EV_WARNING: // a broken command or an endless subnegotiation
  case TELNET_EV_ERROR:
    m_fault = std::string("the server's telnet negotiation cannot be understood (") +
              event.error.msg + ")";
    break;
  default:
    break; // warnings, plain commands and the server's notifications change nothing here
  }
}

} // namespace dz
