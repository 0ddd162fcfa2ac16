#pragma once

// The transfer record: one JSON line per port and run, appended to a file that an auditor
// keeps, so that it shows which display got which file, when, and with what result.

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace dz {

struct TransferRecord {
  std::chrono::system_clock::time_point start;
  std::chrono::duration<double> duration{};
  std::string command;   // write, read, verify, detect, clock
  std::string display{}; // plan and apply: the plant's name of the display; empty otherwise
  std::string port;      // as the user named it
  std::string device;    // what that name stood for when the run began; empty when nothing
  std::string model;     // as the display reported it; empty when it did not
  std::string file;      // the file written, read into or compared; empty for none
  // Of the file's bytes (after a read: the bytes saved); none when the run wrote no file
  // there, so that a file someone else left under that name is never vouched for.
  std::optional<std::string> sha256;
  std::optional<int> texts; // texts written, read or compared
  std::string clock;        // the time read or set (YYYY-MM-DDTHH:MM:SS)
  bool clockSet = false;    // whether the clock was set, not only read
  std::string result;       // ok, differs, failed, stopped
  std::string message;      // why, when it did not succeed
  // A write of differences: the text frames it sent, and what differed before.
  std::optional<int> written{};
  struct Difference {
    std::string kind; // product, setup, line, print, alarm
    int text = -1;
    int detail = 0;
  };
  std::vector<Difference> differences{};
};

// The record as one line of JSON (no line break); its keys are English in every language.
std::string TransferRecordLine(const TransferRecord& record);

// `when` in UTC as ISO 8601 with milliseconds, "2026-12-16T05:40:00.250Z".
std::string UtcIsoTime(std::chrono::system_clock::time_point when);

// Appends the record's line; an empty string on success, else why it was not appended.
std::string AppendTransferRecord(const std::filesystem::path& file, const TransferRecord& record);

} // namespace dz
