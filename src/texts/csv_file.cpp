/*
 * Moves the texts between the model and a spreadsheet file, leaving the CSV form itself to the
 * conversion functions. Inner steps return an optional message, where nothing means success, and
 * the two public functions show that message and turn it into a bool. Loading reads the whole file
 * before converting it; saving goes through a replacing writer that is committed only after a
 * complete write.
 */
#include "texts/csv_file.h"
#include "common/quoted_input.h"

#include "language/national_strings.h"
#include "platform/replacing_file.h"
#include "platform/ui_services.h"
#include "texts/csv_texts.h"
#include "texts/file_not_opened.h"
#include "texts/texts_not_carried.h"
#include "texts/write_failure.h"

#include <cerrno>
#include <fstream>
#include <optional>
#include <string>
#include <system_error>

namespace dz {
namespace {

using Failure = std::optional<std::string>;

constexpr long long kBytesPerMegabyte = 1024LL * 1024;

// The whole file, or the message that says why not.
Failure ReadWholeFile(const std::filesystem::path& fileName, std::string& bytes,
                      const NationalStringList& catalog) {
  std::error_code error;
  // Only a regular file is opened, as reading a pipe or a device could block or never end.
  if (!std::filesystem::is_regular_file(fileName, error)) {
    // A directory is reported as EISDIR; 0 is left for other kinds of file, which have no error
    // number to name.
    const int reason =
        error ? error.value() : (std::filesystem::is_directory(fileName, error) ? EISDIR : 0);
    return FileNotOpened(catalog, fileName, reason);
  }
  // Cleared so that a failed open does not report an error left by an earlier call.
  errno = 0;
  std::ifstream in(fileName, std::ios::binary);
  if (!in) {
    return FileNotOpened(catalog, fileName, errno);
  }
  // One byte more than allowed tells a file that grew past the limit after the check.
  bytes.resize(kMaxCsvFileBytes + 1);
  in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // A file shorter than the buffer sets the end and fail bits, which is the normal case; only
  // bad() means a real read error, and gcount() gives the true length.
  if (in.bad()) {
    return catalog.Lookup("sFileReadError");
  }
  bytes.resize(static_cast<std::size_t>(in.gcount()));
  // The limit is 4194304 bytes: a file of exactly that size passes, while 4194305 bytes read mean
  // it is larger, and the message names 4 megabytes.
  if (bytes.size() > kMaxCsvFileBytes) {
    return catalog.LookupFormat(
        "sCsvTooBig",
        {QuotedPath(fileName), static_cast<long long>(kMaxCsvFileBytes) / kBytesPerMegabyte});
  }
  return std::nullopt;
}

Failure WriteCsvFile(const TTdAbstractTexts& texts, const std::filesystem::path& fileName,
                     const NationalStringList& catalog, CsvSeparator separator) {
  ReplacingFileWriter writer;
  if (!writer.Open(fileName)) {
    return OpenFailureText(writer, catalog, fileName);
  }
  // A failed Write skips Commit, so incomplete contents are not put in place.
  if (!writer.Write(TextsToCsv(texts, separator)) || !writer.Commit()) {
    return WriteFailureText(writer, catalog, "sFileWriteError", fileName);
  }
  return std::nullopt;
}

bool Finish(const Failure& failure, UiServices& ui) {
  if (failure) {
    ui.ShowInfo(*failure);
  }
  return !failure;
}

} // namespace

bool LoadCsvFile(TTdAbstractTexts& texts, const std::filesystem::path& fileName, UiServices& ui,
                 const NationalStringList& catalog) {
  Failure failure;
  {
    // The scope closes before Finish opens a message, so the busy period does not cover the box.
    const BusyCursor busy{ui};
    std::string bytes;
    failure = ReadWholeFile(fileName, bytes, catalog);
    if (!failure) {
      failure = CsvToTexts(bytes, texts, catalog);
    }
  }
  return Finish(failure, ui);
}

bool SaveCsvFile(const TTdAbstractTexts& texts, const std::filesystem::path& fileName,
                 UiServices& ui, const NationalStringList& catalog, CsvSeparator separator) {
  Failure failure;
  {
    const BusyCursor busy{ui};
    failure = WriteCsvFile(texts, fileName, catalog, separator);
  }
  if (failure) {
    return Finish(failure, ui);
  }
  // The notes come only after a successful save and do not change its result.
  for (const std::string& note : FileWriterNotes(texts, catalog)) {
    ui.ShowInfo(note);
  }
  return true;
}

} // namespace dz
