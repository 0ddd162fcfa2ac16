#pragma once

// Whole texts on the clipboard. A copy offers HTML, in which the colour of a character
// carries its kind (green variable digits, blue time/date digits, normal characters
// uncoloured), and plain text. A paste reads HTML when offered, else plain text, from
// this program or any other: only the two digit colours on characters their kind can
// carry keep a digit kind, everything else is a normal character.
//
// Clipboard data comes from other programs, so reading is bounded: at most `maxLines`
// lines of at most 255 characters are taken, HTML beyond a few megabytes is read as its
// plain text, and HTML never makes the program load a file or anything else it names.

#include "mainwindow/kinded_text.h"

#include <QString>
#include <QStringView>

#include <cstddef>
#include <memory>

class QMimeData;

namespace dz {

QString HtmlOf(const KindedText& text);
QString PlainTextOf(const KindedText& text); // lines separated by "\n"
std::unique_ptr<QMimeData> MimeDataOf(const KindedText& text);

// Line breaks of every convention (CR LF, CR, LF, the Unicode line and paragraph
// separators, HTML paragraphs and <br>) end a line; other control characters become
// spaces; embedded objects are dropped.
KindedText KindedTextFromPlainText(QStringView text, std::size_t maxLines);
KindedText KindedTextFromHtml(const QString& html, std::size_t maxLines);
KindedText KindedTextFromMimeData(const QMimeData& data, std::size_t maxLines);

// Whether a paste would find any text.
bool HasPastableText(const QMimeData* data);

} // namespace dz
