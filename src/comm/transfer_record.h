#pragma once

// The transfer record: one JSON line per port and run, appended to a file that an auditor
// keeps, so that it shows which display got which file, when, who ran it where and why,
// and with what result. Each line names the one before it by its SHA-256 ("prev") and
// counts on from its number ("seq"), so that a line removed, inserted or changed
// afterwards is found (VerifyRecordChain).

#include "comm/vek7x_frames.h"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace dz {

struct TransferRecord {
  std::chrono::system_clock::time_point start;
  std::chrono::duration<double> duration{};
  std::string command;       // write, read, verify, detect, clock
  std::string displayName{}; // plan and apply: the plant's name of the display; else empty
  std::string port;          // as the user named it
  std::string device;        // what that name stood for when the run began; empty when nothing
  std::string model;         // as the display reported it; empty when it did not
  std::string file;          // the file written, read into or compared; empty for none
  // Of the file's bytes (after a read: the bytes saved); none when the run wrote no file
  // there, so that a file someone else left under that name is never vouched for.
  std::optional<std::string> sha256;
  std::optional<int> texts; // texts written, read or compared
  std::string clock;        // the time read or set (YYYY-MM-DDTHH:MM:SS)
  bool clockSet = false;    // whether the clock was set, not only read
  std::string result;       // ok, differs, failed, stopped
  std::string message;      // why, when it did not succeed
  std::string reason;       // why it was run, as the user gave it; empty for none
  // What the display said of itself, when it was identified.
  std::optional<vek::DisplayIdentity> display;
  // The SHA-256 of the display's texts before and after the run, where they were read or
  // written whole (DisplayTextsSha256).
  std::optional<std::string> before;
  std::optional<std::string> after;
  // Who ran it, where, with which version; AppendTransferRecord fills in those left empty.
  std::string user;
  std::string host;
  std::string version;
  // A write of differences: the text frames it sent, and what differed before.
  std::optional<int> written{};
  struct Difference {
    std::string kind; // product, setup, line, print, alarm
    int text = -1;
    int detail = 0;
  };
  std::vector<Difference> differences{};
};

// Where a line stands in its file: its number, and the SHA-256 of the line before it
// (none for a file's first line).
struct RecordLink {
  std::uint64_t seq = 1;
  std::optional<std::string> prev;
};

// The record as one line of JSON (no line break); its keys are English in every language.
std::string TransferRecordLine(const TransferRecord& record, const RecordLink& link = {});

// The link of the line that follows `lastLine` (empty: the file is empty).
RecordLink LinkAfter(std::string_view lastLine);

// `when` in UTC as ISO 8601 with milliseconds, "2026-12-16T05:40:00.250Z".
std::string UtcIsoTime(std::chrono::system_clock::time_point when);

// Appends the record's line, linked to the file's last line under the file's lock, so that
// runs recording at the same time keep the chain whole; an empty string on success, else
// why it was not appended.
std::string AppendTransferRecord(const std::filesystem::path& file, TransferRecord record);

struct RecordCheck {
  bool whole = false;
  std::size_t lines = 0;   // lines read
  std::size_t chained = 0; // of them, the lines that carry a link
  std::string problem;     // the first break in the chain, naming its line; empty when whole
};

// Checks the chain of the record `file`. Lines from before the record had links may lead
// the file; from the first linked line on, every line must be linked to the one before.
RecordCheck VerifyRecordChain(const std::filesystem::path& file);

} // namespace dz
