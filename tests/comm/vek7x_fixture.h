#pragma once

// What the display protocol tests share: a protocol object that records its notifications,
// a catalog whose texts show their key and arguments, and a clock for talking to a
// simulator that answers on a thread of its own.

#include "comm/vek7x.h"

#include "language/national_strings.h"
#include "support/fake_ticks.h"
#include "support/test_paths.h"

#include <chrono>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace dz::test {

// The protocol's clock moves only when it sleeps. Each sleep also lets real time pass so
// that a simulator on its own thread can answer: while nothing waits at the watched port,
// up to one real millisecond per ten on the clock, ending early once bytes arrive; while
// bytes wait (an answer the protocol is about to take, or the rest of one on its way),
// a fifth of a millisecond. A 3000 ms deadline for a silent display thus costs 0.3 s, and an
// answer only its own latency.
class PacedTicks : public FakeTicks {
public:
  void Watch(TComPort& port) { m_port = &port; }

  void Sleep(std::uint32_t ms) override {
    const int waiting = Waiting();
    const auto budget = waiting > 0 ? kStep : std::chrono::microseconds(ms * 100);
    const auto until = std::chrono::steady_clock::now() + budget;
    do {
      std::this_thread::sleep_for(kStep);
    } while (std::chrono::steady_clock::now() < until && Waiting() == waiting);
    FakeTicks::Sleep(ms);
  }

private:
  static constexpr std::chrono::microseconds kStep{200};
  int Waiting() { return m_port != nullptr && m_port->IsOpen() ? m_port->BytesAvailable() : 0; }

  TComPort* m_port = nullptr;
};

// Every catalog text is its key, followed by its placeholders where it takes arguments,
// so a test sees which message came and with what.
class KeyCatalog {
public:
  KeyCatalog() {
    const auto file = m_dir.Path() / "DIZAZUZ.MSG";
    std::ofstream out{file};
    out << "[English]\r\nsAvailable=yes\r\n";
    for (const char* key : {"sComXNotInstalled", "sInfoOpeningComX", "sInfoClosingComX", "sNotAbleToDownloadMsg"}) {
      out << key << '=' << key << " %d\r\n";
    }
    for (const char* key : {"sInfoProductType", "sInfoVersion", "sInfoDocDate", "sInfoDocNo"}) {
      out << key << '=' << key << " %s\r\n";
    }
    out.close();
    m_opened = NationalStrings.Open("English", file) == CatalogStatus::Ok;
  }
  ~KeyCatalog() { NationalStrings.Dispose(); }
  KeyCatalog(const KeyCatalog&) = delete;
  KeyCatalog& operator=(const KeyCatalog&) = delete;
  bool Opened() const { return m_opened; }

private:
  TempDir m_dir;
  bool m_opened = false;
};

// A TVek7x whose notifications land in `lines` as "info TEXT" and "error CODE TEXT".
class RecordingVek7x : public TVek7x {
public:
  using TVek7x::TVek7x;

  std::vector<std::string> lines;
  std::vector<int> errorCodes;
  std::function<void(int)> onProgress; // lets a test act in the middle of a transfer

  std::vector<std::string> Errors() const {
    std::vector<std::string> errors;
    for (const std::string& line : lines) {
      if (line.rfind("error ", 0) == 0) {
        errors.push_back(line);
      }
    }
    return errors;
  }

protected:
  void DoInfo(std::string_view text) override { lines.push_back("info " + std::string{text}); }
  void DoProgress(int index, int count) override {
    if (onProgress) {
      onProgress(index);
    }
    (void)count;
  }
  void DoError(std::string_view text, int code) override {
    errorCodes.push_back(code);
    lines.push_back("error " + std::to_string(code) + " " + std::string{text});
  }
};

} // namespace dz::test
