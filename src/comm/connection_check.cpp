/*
 * Finds out step by step why a display cannot be reached and reports each step as a CheckLine.
 * CheckPort drives it: a network name goes through lookup, a trial connection and listening to
 * what the server says, a serial one through the device checks, and the results gather in one
 * list. If none of them failed and no stop was raised, CheckLineAndDisplay opens the port itself
 * by running a Detect job and reads the outcome from the job's result, its texts and the first
 * error it reported. Failures travel as CheckLine values, so each step fills in its own detail and
 * advice.
 */
#include "comm/connection_check.h"

#include "comm/display_job.h"
#include "comm/network_line.h"
#include "comm/tls_probe.h"
#include "texts/product_catalog.h"
#include "texts/td_texts.h"

#include "platform/socket_api.h"

#ifdef _WIN32
#include <ws2tcpip.h>
#else
#include <netdb.h>
#endif

#include <algorithm>
#include <array>
#include <exception>

namespace dz {

namespace fs = std::filesystem;

// The result stays at the struct's default, Ok, so a check sets it just where it finds a warning
// or a failure.
CheckLine NamedCheck(std::string name) {
  CheckLine line;
  line.name = std::move(name);
  return line;
}

namespace {

CheckLine Lookup(const NetworkPort& port) {
  CheckLine line = NamedCheck("name lookup of " + port.ShownHost());
  addrinfo hints{};
  // The family is left open, so IPv4 and IPv6 addresses both count. Without the socket type,
  // getaddrinfo may list one address several times, once per type, and the count below would be
  // too high.
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* found = nullptr;
  // Winsock must be started before getaddrinfo can be called on Windows.
  StartSockets();
  const int error = ::getaddrinfo(port.host.c_str(), port.service.c_str(), &hints, &found);
  if (error != 0) {
    line.result = CheckResult::Failed;
    line.detail = ::gai_strerror(error);
    line.advice = "check the host name, or give the server's address";
    return line;
  }
  int count = 0;
  for (const addrinfo* at = found; at != nullptr; at = at->ai_next) {
    ++count;
  }
  ::freeaddrinfo(found);
  line.detail = std::to_string(count) + (count == 1 ? " address" : " addresses");
  return line;
}

// Nothing stands for a connection closed without a byte by a server that does not answer TLS
// either; mere silence counts as Raw.
enum class Speaks { Telnet, Raw, Tls, Nothing };

// What the server says of its own within a moment: a telnet server opens its negotiation,
// a raw one and a TLS one say nothing; only a TLS greeting tells those two apart.
Speaks Listen(NetworkLine& line, const NetworkPort& port, TickSource& ticks) {
  // The server gets 500 ms, waited out in slices of up to 50 ms, and the first byte to arrive ends
  // the wait early.
  TTimeout wait{ticks, 500};
  while (!wait.Expired()) {
    std::array<char, 8> first{};
    const ssize_t got = line.ReadSome(first.data(), first.size());
    if (got > 0) {
      // 0xFF is telnet's command byte, which opens a negotiation. The cast matters where char is
      // signed: there the byte reads as -1 and would not equal 0xFF.
      return static_cast<unsigned char>(first[0]) == 0xFF ? Speaks::Telnet : Speaks::Raw;
    }
    // A read of 0 means the server closed the connection; a negative one is taken as nothing there
    // yet and the wait goes on.
    if (got == 0) {
      return AnswersTls(port, ticks) ? Speaks::Tls : Speaks::Nothing;
    }
    ticks.SleepWaiting([&](std::uint32_t ms) { line.WaitReadable(ms); }, 50);
  }
  return AnswersTls(port, ticks) ? Speaks::Tls : Speaks::Raw;
}

CheckLine Protocol(Speaks speaks, const NetworkPort& port) {
  CheckLine line = NamedCheck("what " + port.ShownUrl() + " speaks");
  const bool wantsTelnet = port.kind == NetworkPort::Kind::Rfc2217;
  const std::string address = port.url.substr(port.url.find("://") + 3);
  switch (speaks) {
  case Speaks::Telnet:
    line.detail = "telnet";
    // A mismatch in this direction is a Warning, so CheckPort still goes on to the port itself;
    // the opposite one below is Failed and ends the run there.
    if (!wantsTelnet) {
      line.result = CheckResult::Warning;
      line.detail += ", but the port is named as raw TCP";
      line.advice = "name it rfc2217://" + address + " so that the line is set from here";
    }
    return line;
  case Speaks::Raw:
    line.detail = "raw TCP";
    if (wantsTelnet) {
      line.result = CheckResult::Failed;
      line.detail += ", not telnet with RFC 2217";
      line.advice =
          "name it socket://" + address + " and set the line (1200 baud, 8E1) on the server";
    }
    return line;
  case Speaks::Tls:
    line.result = CheckResult::Failed;
    line.detail = "TLS (an encrypted port, such as ser2net's ssl accepter)";
    line.advice = "use a plain port of the server (telnet(rfc2217) or tcp)";
    return line;
  case Speaks::Nothing:
    break;
  }
  line.result = CheckResult::Failed;
  line.detail = "the server closed the connection at once";
  line.advice = "another client may have the port: close it, or wait for it to let go";
  return line;
}

} // namespace

std::vector<CheckLine> CheckNetworkPort(const NetworkPort& port, TickSource& ticks) {
  std::vector<CheckLine> lines{Lookup(port)};
  if (lines.back().result == CheckResult::Failed) {
    return lines;
  }
  CheckLine connection = NamedCheck("connection to " + port.ShownUrl());
  // The trial connection uses a copy marked Raw, while Protocol gets the original port, because it
  // compares the answer with the kind the user asked for.
  NetworkPort raw = port;
  raw.kind = NetworkPort::Kind::Raw;
  try {
    NetworkLine line{raw, ticks};
    connection.detail = "made";
    lines.push_back(connection);
    lines.push_back(Protocol(Listen(line, port, ticks), port));
  } catch (const std::exception& error) {
    connection.result = CheckResult::Failed;
    connection.detail = error.what();
    connection.advice = "check that the server runs and serves this port, and that no "
                        "firewall is in the way";
    lines.push_back(connection);
  }
  return lines;
}

namespace {

// What the identification says, kept for the check's line.
class CollectedEvents final : public JobEvents {
public:
  explicit CollectedEvents(const std::atomic<bool>* stop) : m_stop(stop) {}
  void Info(std::string_view /*line*/) override {}
  void Error(std::string_view text, int /*code*/) override {
    // Keeps the first error that has a text; later ones do not replace it.
    if (first.empty()) {
      first = std::string{text};
    }
  }
  void Progress(int /*index*/, int /*count*/) override {}
  bool StopRequested() override { return m_stop != nullptr && *m_stop; }
  std::string first;

private:
  const std::atomic<bool>* m_stop;
};

// Makes a message fit one line. In "a\r\nb" the \r is erased and the \n left in its place becomes
// a space, giving "a b", so a pair does not turn into two spaces. Single \n characters are
// replaced afterwards.
std::string OneLine(std::string text) {
  for (std::size_t at = 0; (at = text.find("\r\n", at)) != std::string::npos;) {
    text.erase(at, 1);
    text[at] = ' ';
  }
  std::ranges::replace(text, '\n', ' ');
  return text;
}

} // namespace

std::vector<CheckLine> CheckLineAndDisplay(const DisplayPort& port, UiServices& ui,
                                           const NationalStringList& catalog, TickSource& ticks,
                                           const LineFactory& lines,
                                           const std::atomic<bool>* stop) {
  CollectedEvents events{stop};
  TTdTexts texts{ui, catalog};
  const JobPlace place{port, ui, catalog, ticks, events, lines};
  // The job opens the port and identifies the display in one go; the two lines below are both
  // derived from its result. The product index is read from texts only after the outcome is Done.
  const JobResult result = RunDisplayJob(place, JobKind::Detect, texts);
  CheckLine settings = NamedCheck("line settings of " + port.name);
  CheckLine identify = NamedCheck("identify request on " + port.name);
  if (!result.linkOpened) {
    settings.result = identify.result = CheckResult::Failed;
    settings.detail = OneLine(events.first);
    settings.advice = "see the checks above for why the port would not open";
    identify.detail = "not made: the port did not open";
    return {settings, identify};
  }
  settings.detail = "1200 baud, 8 data bits, even parity, 1 stop bit: set and taken";
  if (result.outcome == TransferOutcome::Done) {
    identify.detail =
        "the display answered: " + std::string{ProductRecord(texts.ProductIndex).Name};
    return {settings, identify};
  }
  identify.result = CheckResult::Failed;
  identify.detail = OneLine(events.first);
  identify.advice = "check that the display is switched on and its cable plugged in; "
                    "\"--trace FILE\" on detect shows every byte";
  return {settings, identify};
}

SerialDevice DeviceNamed(const std::string& target, const CheckRoots& roots) {
  std::error_code error;
  // Resolves symbolic links, so a /dev/serial/by-id name finds its /dev/ttyUSB0 entry. If that
  // fails, only the name as given is compared.
  const fs::path real = fs::canonical(target, error);
  for (SerialDevice& device : ScanSerialDevices(roots.ports)) {
    if (device.path == target || (!error && device.path == real.string())) {
      return device;
    }
  }
  SerialDevice device;
  device.path = error ? target : real.string();
  device.name = fs::path{device.path}.filename().string();
  // With the path as identity there is no "usb:" prefix: for an unlisted "/dev/ttyS9" the brltty
  // check then reports that it is not a USB adapter.
  device.identity = device.path;
  return device;
}

void CheckPort(const DisplayPort& port, UiServices& ui, const NationalStringList& catalog,
               TickSource& ticks, const std::function<void(const CheckLine&)>& line,
               const LineFactory& lines, const std::atomic<bool>* stop) {
  const CheckRoots roots;
  std::vector<CheckLine> found;
  if (IsNetworkPortName(port.target)) {
    std::string error;
    // A name that does not parse adds no line, so nothing counts as failed and the run continues
    // with the port itself.
    if (const std::optional<NetworkPort> address = ParseNetworkPort(port.target, error)) {
      found = CheckNetworkPort(*address, ticks);
    }
  } else {
    if (std::optional<CheckLine> modemManager = CheckModemManager(roots)) {
      found.push_back(std::move(*modemManager));
    }
    const std::vector<CheckLine> device =
        CheckSerialDevice(DeviceNamed(port.target, roots), roots, ThisUser());
    found.insert(found.end(), device.begin(), device.end());
  }
  bool failed = false;
  for (const CheckLine& each : found) {
    // One failure anywhere in the list is enough to keep the port from being opened below;
    // warnings do not count. The remaining lines are still handed out.
    failed = failed || each.result == CheckResult::Failed;
    line(each);
  }
  // The port itself only once nothing on the way has failed: its open would only repeat why.
  if (!failed && (stop == nullptr || !*stop)) {
    for (const CheckLine& each : CheckLineAndDisplay(port, ui, catalog, ticks, lines, stop)) {
      line(each);
    }
  }
}

std::string_view ResultWord(CheckResult result) {
  switch (result) {
  case CheckResult::Ok:
    return "ok";
  case CheckResult::Warning:
    return "warning";
  case CheckResult::Failed:
    break;
  }
  return "failed";
}

} // namespace dz
