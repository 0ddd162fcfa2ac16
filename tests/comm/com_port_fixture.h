#pragma once

// What the serial port tests share: a port on the slave of a pseudo-terminal with the
// line settings the display link asks for, the test playing the peer on the master.

#include "comm/com_port.h"

#include "support/fake_ticks.h"
#include "support/pty_pair.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <optional>
#include <string>

namespace dz::test {

// Sets or clears environment variables for one test and puts the old values back.
class ScopedEnvironment {
public:
  ScopedEnvironment() = default;
  ~ScopedEnvironment() {
    for (const auto& [name, value] : m_saved) {
      if (value) {
        setenv(name.c_str(), value->c_str(), 1);
      } else {
        unsetenv(name.c_str());
      }
    }
  }
  ScopedEnvironment(const ScopedEnvironment&) = delete;
  ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

  void Set(const std::string& name, const std::optional<std::string>& value) {
    if (m_saved.find(name) == m_saved.end()) {
      const char* old = std::getenv(name.c_str());
      m_saved[name] = old ? std::optional<std::string>(old) : std::nullopt;
    }
    if (value) {
      setenv(name.c_str(), value->c_str(), 1);
    } else {
      unsetenv(name.c_str());
    }
  }

  // No DIZAZUZ_COMn from the surroundings leaks into a test.
  void ClearComNames() {
    for (int number = 1; number <= TComPort::kMaxPorts; ++number) {
      Set("DIZAZUZ_COM" + std::to_string(number), std::nullopt);
    }
  }

private:
  std::map<std::string, std::optional<std::string>> m_saved;
};

// Expects `call` to raise EComPort with `message` as its whole text, or as the text's
// beginning when `wholeText` is false.
template <typename Call>
void ExpectComError(Call call, const std::string& message, bool wholeText = true) {
  try {
    call();
    ADD_FAILURE() << "no EComPort, expected: " << message;
  } catch (const EComPort& error) {
    const std::string text = error.what();
    EXPECT_EQ(wholeText ? text : text.substr(0, message.size()), message) << text;
  }
}

// The settings of the display link: 1200 baud, 8 data bits, even parity, 1 stop bit.
inline void UseDisplaySettings(TComPort& port) {
  port.SetBaudRate(TBaudRate::br1200);
  port.SetDataBits(TDataBits::dbEight);
  port.SetDiscardNull(false);
  port.Parity().SetBits(TParityBits::prEven);
  port.Parity().SetCheck(false);
  port.Parity().SetReplace(false);
  port.SetStopBits(TStopBits::sbOneStopBit);
}

class ComPortTest : public testing::Test {
protected:
  ComPortTest() {
    UseDisplaySettings(port);
    port.SetDevicePath(peer.SlavePath());
  }

  PtyPair peer;
  FakeTicks ticks;
  TComPort port{ticks};
};

} // namespace dz::test
