#pragma once

// The texts as printed pages, for a printer, the print preview and PDF files alike: on
// every page a header with the file name, the display model, its setup and the date and a
// legend of the digits' marks, then a table of texts (number, both lines in a fixed-width
// font with the digit kinds' colours as the list shows them and each digit's mark,
// switches), and the page number at the foot. Rows all have the
// same height and a page takes only whole rows, so no text is split across pages.

#include <QDateTime>

#include <filesystem>
#include <string>

class QPagedPaintDevice;

namespace dz {

class NationalStringList;
class TTdAbstractTexts;

struct PrintoutOptions {
  std::string fileName;           // shown in the header; empty for texts never saved
  bool includeEmptyTexts = false; // texts with both lines empty are left out otherwise
  QDateTime printedAt;
};

// Paints every page onto `device`, whose current page is the first, in the words of
// `catalog`. False when the device cannot be painted on.
bool PaintTextPages(QPagedPaintDevice& device, const TTdAbstractTexts& texts,
                    const PrintoutOptions& options, const NationalStringList& catalog);

// Writes the pages as the PDF file `fileName` (A4). A failure keeps the previous file and
// returns false.
bool WriteTextsPdf(const std::filesystem::path& fileName, const TTdAbstractTexts& texts,
                   const PrintoutOptions& options, const NationalStringList& catalog);

} // namespace dz
