#pragma once

// A plant: the displays of a production line, one row each in a spreadsheet file, with
// the texts each must hold. Columns (named in the header, in any order and letter case):
// Display (a name), Port (any port name or URL the tools take), Texts (a text or
// spreadsheet file, relative to the plant file's folder) and optionally Model (the model
// expected). It is read as the spreadsheet import reads: the separator found from the
// header, a byte-order mark skipped, RFC 4180 quoting, and every fault told at once.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace dz {

class NationalStringList;

struct PlantDisplay {
  std::string name;
  std::string port;
  std::filesystem::path texts;         // made absolute against the plant file's folder
  std::optional<std::uint8_t> model{}; // the model expected, when the row names one
  int line = 0;                        // the row's line in the plant file
};

struct PlantReading {
  std::vector<PlantDisplay> displays;
  std::string failure; // every fault, one a line; empty when the plant could be read
};

PlantReading ReadPlantFile(const std::filesystem::path& file, const NationalStringList& catalog);

} // namespace dz
