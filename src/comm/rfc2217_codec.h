#pragma once

// The telnet conversation of an RFC 2217 client, on top of Debian's libtelnet: data goes
// out with IAC doubled and comes in with the telnet commands taken out; the server's
// option negotiation is answered (binary transmission, suppress-go-ahead and the COM port
// option are accepted, every other option refused); the line settings go out as COM port
// requests whose answers are counted and compared with what was asked. No I/O happens
// here: the caller moves the bytes.
//
// A server that keeps provoking answers to its negotiation is broken: after a handful per
// option the conversation ends with a fault, and nothing more is appended to either
// string, so that what this side holds stays bounded whatever the server sends.

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

struct telnet_t;
union telnet_event_t;

namespace dz {

class TComPort;

class Rfc2217Codec {
public:
  // Encoded bytes for the server are appended to `toServer`, received data to `received`.
  Rfc2217Codec(std::string& toServer, std::string& received);
  ~Rfc2217Codec();
  Rfc2217Codec(const Rfc2217Codec&) = delete;
  Rfc2217Codec& operator=(const Rfc2217Codec&) = delete;

  // Offers the options the client needs.
  void Start();
  void Receive(const char* bytes, std::size_t size);
  void SendData(const char* bytes, std::size_t size);
  // Asks the server for `port`'s rate, framing, flow control, DTR and RTS.
  void RequestSettings(const TComPort& port);
  // Whether the server has taken up the COM port option.
  [[nodiscard]] bool ComPortAnswered() const { return m_comPortAnswered; }
  // Whether every request since the last RequestSettings has had its answer.
  [[nodiscard]] bool SettingsAcknowledged() const;
  // What the server set where its answers to the rate and framing requests differ from
  // what was asked ("9600 baud, 7 data bits, no parity, 2 stop bits"); empty when every
  // answer that came agrees.
  [[nodiscard]] std::string SettingsDifference() const;
  // The rate and framing of the last RequestSettings, worded as SettingsDifference does.
  [[nodiscard]] std::string SettingsAsked() const;
  // Where every telnet command sent or received is told, in words, for a protocol trace;
  // data bytes are not told here.
  void TraceTo(std::function<void(std::string_view)> note) { m_note = std::move(note); }

  // Why the conversation cannot go on; empty while it can.
  [[nodiscard]] const std::string& Fault() const { return m_fault; }

private:
  static void OnEvent(telnet_t* telnet, telnet_event_t* event, void* self);
  void Handle(const telnet_event_t& event);
  void Request(unsigned char command, std::string_view value);

  void CountAnswer(const telnet_event_t& event);
  void NoteAnswer(std::size_t command, std::string_view value);
  void Trace(const telnet_event_t& event) const;

  static constexpr std::size_t kCommands = 13;
  // Rate, data size, parity and stop size: the requests whose answers must match.
  static constexpr std::size_t kFramingCommands = 5;
  std::string& m_toServer;
  std::string& m_received;
  std::unique_ptr<telnet_t, void (*)(telnet_t*)> m_telnet;
  std::array<int, kCommands> m_awaiting{};                // answers still due, by request command
  std::array<std::string, kFramingCommands> m_asked{};    // by request command
  std::array<std::string, kFramingCommands> m_answered{}; // the server's values
  std::array<unsigned char, 256> m_answersSent{};         // negotiation answers, by option
  bool m_receiving = false;                               // inside Receive
  bool m_sendingData = false;                             // inside SendData
  std::function<void(std::string_view)> m_note;
  bool m_comPortAnswered = false;
  std::string m_fault;
};

} // namespace dz
