#pragma once

// What the display protocol tests share: a protocol object that records its notifications
// and a catalog whose texts show their key and arguments.

#include "comm/vek7x.h"

#include "language/national_strings.h"
#include "support/fake_ticks.h"
#include "support/paced_ticks.h"
#include "support/test_paths.h"

#include <chrono>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace dz::test {

// The port's count of waiting bytes, for a PacedTicks that paces a talk through it.
inline std::function<int()> WaitingAt(TComPort& port) {
  return [&port] { return port.IsOpen() ? port.BytesAvailable() : 0; };
}

// Every catalog text is its key, followed by its placeholders where it takes arguments,
// so a test sees which message came and with what.
class KeyCatalog {
public:
  KeyCatalog() {
    const auto file = m_dir.Path() / "DIZAZUZ.MSG";
    std::ofstream out{file};
    out << "[English]\r\nsAvailable=yes\r\n";
    for (const char* key : {"sComXNotInstalled", "sInfoOpeningComX", "sInfoClosingComX"}) {
      out << key << '=' << key << " %d\r\n";
    }
    out << "sNotAbleToDownloadMsg=sNotAbleToDownloadMsg %d %s\r\n";
    for (const char* key : {"sInfoProductType", "sInfoVersion", "sInfoDocDate", "sInfoDocNo",
                            "sInfoOpeningPort", "sInfoClosingPort", "sPortNotInstalled"}) {
      out << key << '=' << key << " %s\r\n";
    }
    out.close();
    m_opened = m_strings.Open("English", file) == CatalogStatus::Ok;
  }
  KeyCatalog(const KeyCatalog&) = delete;
  KeyCatalog& operator=(const KeyCatalog&) = delete;
  bool Opened() const { return m_opened; }
  const NationalStringList& Strings() const { return m_strings; }

private:
  TempDir m_dir;
  NationalStringList m_strings;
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
