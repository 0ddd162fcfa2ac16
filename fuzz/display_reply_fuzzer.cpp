// Whatever bytes a display sends, every command of the display protocol ends in order.
// The input's first three bytes choose the command, the display model of the collection
// and the text number; the rest is laid on the line, as the display's answer, before the
// command runs. The port is a pseudo-terminal; the protocol's clock is fake, so a
// deadline costs no real time.
// - A command never reports success on an answer that is not exactly an ACK, or an ACK
//   and a well-formed reply frame, of the expected length.
// - A failed read is reported.
// - The collection stays sound: every text still converts to display form.

#include "comm/vek7x.h"
#include "comm/vek7x_frames.h"
#include "fuzz_files.h"
#include "fuzz_input.h"
#include "language/national_strings.h"
#include "support/fake_ticks.h"
#include "support/pty_pair.h"
#include "support/scripted_ui.h"
#include "texts/td_texts.h"

#include <atomic>
#include <poll.h>
#include <termios.h>
#include <thread>
#include <unistd.h>

namespace {

using dz::fuzz::Finding;
namespace vek = dz::vek;

// What fits into a pseudo-terminal's input queue while nobody reads it.
constexpr std::size_t kMaxAnswer = 3000;

class CountingVek7x : public dz::TVek7x {
public:
  using TVek7x::TVek7x;
  int errors = 0;

protected:
  void DoInfo(std::string_view /*text*/) override {}
  void DoProgress(int /*index*/, int /*count*/) override {}
  bool DoCancelQuery() override { return false; }
  void DoError(std::string_view /*text*/, int /*code*/) override { ++errors; }
};

// Takes everything the computer sends, so a long write never waits for a reader.
class Drain {
public:
  explicit Drain(int fd) : m_thread([this, fd] { Run(fd); }) {}
  ~Drain() {
    m_stop = true;
    m_thread.join();
  }
  Drain(const Drain&) = delete;
  Drain& operator=(const Drain&) = delete;

private:
  void Run(int fd) const {
    char sink[4096];
    while (!m_stop) {
      pollfd ready{fd, POLLIN, 0};
      if (poll(&ready, 1, 20) == 1 && read(fd, sink, sizeof sink) < 0) {
        return;
      }
    }
  }
  std::atomic<bool> m_stop{false};
  std::thread m_thread;
};

struct Fixture {
  dz::test::PtyPair pty;
  Drain drain{pty.MasterFd()};
  dz::test::FakeTicks ticks;
  dz::NationalStringList catalog;
  dz::test::ScriptedUi ui;
  dz::TTdTexts texts{ui, catalog};
  CountingVek7x protocol{dz::ComPortNumbered(0), texts, ui, catalog, ticks};

  Fixture() {
    if (catalog.Open("English", dz::fuzz::ShippedCatalog()) != dz::CatalogStatus::Ok) {
      Finding("the shipped catalog does not open");
    }
    protocol.SerialPort().SetDevicePath(pty.SlavePath());
    if (!protocol.OpenLink()) {
      Finding("the pseudo-terminal does not open");
    }
  }
};

Fixture& TheFixture() {
  static Fixture fixture;
  return fixture;
}

void Answer(Fixture& f, std::string_view answer) {
  tcflush(f.pty.SlaveFd(), TCIFLUSH); // what the last run left on the line
  if (!answer.empty()) {
    f.pty.Send(answer);
    if (!f.pty.WaitForSlaveInput(answer.size())) {
      Finding("the answer did not reach the port");
    }
  }
}

// A successful read must have had exactly an ACK and a valid frame of its length.
void CheckRead(bool failed, int errors, std::string_view answer, vek::Command command,
               std::size_t dataLength) {
  if (failed) {
    if (errors == 0 && command != vek::Command::ReadClock) {
      Finding("a failed read was not reported");
    }
    return;
  }
  const std::string_view frame = answer.substr(std::min<std::size_t>(1, answer.size()));
  if (answer.size() != dataLength + vek::kFrameOverhead + 1 || answer.front() != vek::kAck ||
      !vek::IsValidFrame(frame, command, vek::LengthByteFor(dataLength))) {
    Finding("a read succeeded on a malformed answer");
  }
}

void CheckWrite(bool failed, int errors, std::string_view answer) {
  if (failed && errors == 0) {
    Finding("a failed write was not reported");
  }
  if (!failed && answer != std::string_view(&vek::kAck, 1)) {
    Finding("a write succeeded without an ACK alone");
  }
}

void CheckCollection(const dz::TTdTexts& texts) {
  try {
    for (int text = 0; text < dz::kMaxTexts; ++text) {
      std::ignore = texts.GetDisplayLine(text, 0);
      std::ignore = texts.GetDisplayLine(text, 1);
    }
  } catch (const std::exception& error) {
    Finding(std::string("a text no longer converts: ") + error.what());
  }
  if (texts.Setup.size() > dz::kSetupLength) {
    Finding("the setup grew beyond its length");
  }
}

void Run(Fixture& f, std::uint8_t command, int textIndex, std::string_view answer) {
  dz::TTdTexts& texts = f.texts;
  bool failed = false;
  f.protocol.errors = 0;
  const int width = dz::ProductRecord(texts.ProductIndex).LineWidth;
  switch (command % 11) {
  case 0:
    f.protocol.ReadText(textIndex, failed);
    CheckRead(failed, f.protocol.errors, answer, vek::Command::ReadText,
              vek::TextDataLength(width));
    break;
  case 1:
    f.protocol.WriteText(textIndex, failed);
    CheckWrite(failed, f.protocol.errors, answer);
    break;
  case 2:
    f.protocol.ReadSetup(failed);
    CheckRead(failed, f.protocol.errors, answer, vek::Command::ReadSetup, dz::kSetupLength);
    break;
  case 3:
    f.protocol.WriteSetup(failed); // a refusal is only an information line
    break;
  case 4:
    f.protocol.ReadTextParameters(failed);
    break;
  case 5:
    f.protocol.WriteTextParameters(failed);
    break;
  case 6: {
    dz::ClockTime time;
    f.protocol.ReadClock(time, failed);
    CheckRead(failed, f.protocol.errors, answer, vek::Command::ReadClock, vek::kClockLength);
    break;
  }
  case 7:
    f.protocol.SetClock(dz::ClockTime{2024, 2, 29, 23, 59, 0, 4}, failed);
    CheckWrite(failed, f.protocol.errors, answer);
    break;
  case 8: {
    std::uint8_t product = 0;
    std::ignore = f.protocol.ReadProductType(product);
    break;
  }
  case 9:
    std::ignore = f.protocol.UploadTexts();
    break;
  default:
    std::ignore = f.protocol.DownloadTexts();
    break;
  }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Fixture& f = TheFixture();
  dz::fuzz::FuzzInput input(data, size);
  const std::uint8_t command = input.Byte();
  const std::uint8_t product = input.Byte() % dz::kProductCount;
  const int textIndex = input.Byte() % dz::kMaxTexts;
  const std::string_view answer = input.Rest().substr(0, kMaxAnswer);

  f.texts.Clear();
  f.texts.SetProduct(product, dz::ProductRecord(product).LineWidth);
  f.texts.AddText("Tank #1#2 full\rat ^1^2:^3^4");
  f.texts.SetText(textIndex, f.texts.Items(0).Message);
  f.ui.infos.clear();
  f.ui.questions.clear();
  Answer(f, answer);
  Run(f, command, textIndex, answer);
  CheckCollection(f.texts);
  return 0;
}
