#pragma once

// The text of a PDF file as poppler's pdftotext extracts it, page by page, for tests that
// check what printed pages say.

#include <filesystem>
#include <string>
#include <vector>

namespace dz::test {

// One string per page, in order; empty when the file is no readable PDF.
std::vector<std::string> PdfPages(const std::filesystem::path& pdf);

} // namespace dz::test
