// Pasted text comes from any program. The input's first byte chooses HTML or plain text
// and the line limit; the rest, as UTF-8, is what the clipboard offers.
// - The result keeps its bounds: at most the line limit, at most 255 characters a line,
//   and digit kinds only on characters that can carry them.
// - What the program itself copies pastes back unchanged: converting the result to the
//   clipboard's HTML and plain text and reading those gives the same text.

#include "fuzz_files.h"
#include "mainwindow/clipboard_format.h"

#include <QGuiApplication>
#include <QMimeData>

#include <cstdlib>
#include <memory>

namespace {

using dz::fuzz::Finding;

void CheckBounds(const dz::KindedText& text, std::size_t maxLines) {
  if (text.size() > maxLines) {
    Finding("more lines than asked for");
  }
  for (const dz::KindedLine& line : text) {
    if (static_cast<std::size_t>(dz::PlainLine(line).toUcs4().size()) > dz::kMaxLineLength) {
      Finding("a line longer than a text line can be");
    }
    for (const dz::KindedRun& run : line) {
      for (const char32_t c : run.text.toUcs4()) {
        if (dz::CarriedKind(run.kind, c) != run.kind) {
          Finding("a character of a kind it cannot carry");
        }
      }
    }
  }
}

// Neighbouring runs of one kind are one run, so texts compare by character and kind.
std::vector<std::pair<char32_t, int>> Characters(const dz::KindedText& text) {
  std::vector<std::pair<char32_t, int>> characters;
  for (const dz::KindedLine& line : text) {
    for (const dz::KindedRun& run : line) {
      for (const char32_t c : run.text.toUcs4()) {
        characters.emplace_back(c, run.kind);
      }
    }
    characters.emplace_back(U'\n', -1);
  }
  return characters;
}

void CheckCopyPastesBack(const dz::KindedText& text, std::size_t maxLines) {
  const auto data = dz::MimeDataOf(text);
  if (Characters(dz::KindedTextFromMimeData(*data, maxLines)) != Characters(text)) {
    Finding("a copied text does not paste back as it was");
  }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  // The HTML parser warns about every odd colour name; a campaign would drown in them.
  qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
  // Fonts and the text document need an application object for the whole run. It is
  // never destroyed: by the time static objects die, Qt's own globals are gone.
  static QGuiApplication* const application =
      std::make_unique<QGuiApplication>(*argc, *argv).release();
  return application != nullptr ? 0 : 1;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) {
    return 0;
  }
  const bool html = (data[0] & 1) != 0;
  const std::size_t maxLines = 1 + (data[0] >> 1) % 4;
  const QString offered =
      QString::fromUtf8(reinterpret_cast<const char*>(data + 1), static_cast<qsizetype>(size - 1));
  const dz::KindedText text = html ? dz::KindedTextFromHtml(offered, maxLines)
                                   : dz::KindedTextFromPlainText(offered, maxLines);
  CheckBounds(text, maxLines);
  CheckCopyPastesBack(text, maxLines);
  return 0;
}
