/*
 * Turns kinded lines into HTML and plain text for a copy, and turns offered clipboard data back
 * into kinded lines for a paste. A copy builds both forms from the same lines and puts them into
 * one QMimeData. A paste sends either form through Collect, which decodes code points and finds
 * line breaks, into a LineCollector, which keeps the line bounds and builds the result. HTML goes
 * through a QTextDocument first, whose fragments give the text and the colour from which its kind
 * is read.
 */
#include "mainwindow/clipboard_format.h"

#include "mainwindow/kind_colors.h"

#include <QMimeData>
#include <QTextBlock>
#include <QTextDocument>
#include <QUrl>
#include <QVariant>

namespace dz {
namespace {

constexpr qsizetype kMaxLineCharacters = static_cast<qsizetype>(kMaxLineLength);
constexpr qsizetype kMaxHtmlLength = qsizetype{4} << 20;

// A document that never fetches what HTML names (style sheets, images): the HTML comes
// from other programs and could name any file or device.
class InertDocument : public QTextDocument {
protected:
  QVariant loadResource(int /*type*/, const QUrl& /*name*/) override { return {}; }
};

// Collects lines of runs, merging neighbours of one kind, within the reading bounds.
class LineCollector {
public:
  // The first line exists from the start, because Append writes to the last line. Empty input
  // therefore gives one empty line, and a bound of 0 gives none.
  explicit LineCollector(std::size_t maxLines) : m_maxLines(maxLines) {
    if (m_maxLines > 0) {
      m_text.emplace_back();
    }
  }

  // With a bound of 2, the first break opens the second line and the next one ends the collecting,
  // so later text is dropped and not joined to the second line.
  void BreakLine() {
    m_ended = m_text.size() >= m_maxLines;
    if (!m_ended) {
      m_text.emplace_back();
      m_lineLength = 0;
    }
  }

  bool Ended() const { return m_ended || m_maxLines == 0; }

  void Append(char32_t c, int kind) {
    // Characters beyond the bound are dropped until the next break; a long line is not wrapped.
    // The count is of code points, so a character stored as a surrogate pair counts once.
    if (Ended() || m_lineLength >= kMaxLineCharacters) {
      return;
    }
    if (c < 0x20) {
      c = ' ';
    }
    // The kind is settled after the replacement above, so it is judged by the character that is
    // stored.
    kind = CarriedKind(kind, c);
    KindedLine& line = m_text.back();
    if (line.empty() || line.back().kind != kind) {
      line.push_back({QString(), kind});
    }
    line.back().text += QString::fromUcs4(&c, 1);
    ++m_lineLength;
  }

  // Moves the lines out, so this is the last call on a collector: Append needs a line to write to.
  KindedText Take() { return std::move(m_text); }

private:
  std::size_t m_maxLines;
  KindedText m_text;
  qsizetype m_lineLength = 0;
  bool m_ended = false;
};

bool IsLineBreak(char32_t c) {
  return c == '\r' || c == '\n' || c == 0x2028 || c == 0x2029;
}

// The code point at `i`, moving `i` past it; a lone surrogate gives U+FFFD.
char32_t NextCodePoint(QStringView text, qsizetype& i) {
  const QChar first = text[i++];
  if (first.isHighSurrogate() && i < text.size() && text[i].isLowSurrogate()) {
    return QChar::surrogateToUcs4(first, text[i++]);
  }
  return first.isSurrogate() ? char32_t{0xFFFD} : char32_t{first.unicode()};
}

// Appends `text` of one kind, as far as the bounds let it.
void Collect(QStringView text, int kind, LineCollector& lines) {
  qsizetype i = 0;
  while (i < text.size() && !lines.Ended()) {
    const char32_t c = NextCodePoint(text, i);
    if (IsLineBreak(c)) {
      // CR LF is one break: "a\r\nb" gives two lines, not three.
      if (c == '\r' && i < text.size() && text[i] == u'\n') {
        ++i;
      }
      lines.BreakLine();
    } else if (c != QChar::ObjectReplacementCharacter) {
      lines.Append(c, kind);
    }
  }
}

int KindOfFormat(const QTextCharFormat& format) {
  const QBrush brush = format.foreground();
  // A fragment without a colour of its own has no brush; its brush colour would say nothing about
  // the text, so it is normal.
  return brush.style() == Qt::NoBrush ? int{ckNormal} : KindOfColor(brush.color());
}

QString EscapedHtml(const QString& text) {
  return text.toHtmlEscaped();
}

} // namespace

QString HtmlOf(const KindedText& text) {
  // HTML folds runs of spaces into one; the pre style keeps them as they stand in the line.
  QString html =
      QStringLiteral("<html><head><meta charset=\"utf-8\"></head><body><!--StartFragment-->"
                     "<span style=\"font-family:'Courier New',monospace; white-space:pre\">");
  for (std::size_t line = 0; line < text.size(); ++line) {
    if (line > 0) {
      html += QStringLiteral("<br>");
    }
    for (const KindedRun& run : text[line]) {
      if (run.kind == ckNormal) {
        html += EscapedHtml(run.text);
      } else {
        // Both values go into one arg call, which replaces in a single pass, so a "%1" within the
        // text itself stays as it is.
        html += QStringLiteral("<span style=\"color:%1\">%2</span>")
                    .arg(KindColor(run.kind, Qt::black).name(), EscapedHtml(run.text));
      }
    }
  }
  html += QStringLiteral("</span><!--EndFragment--></body></html>");
  return html;
}

QString PlainTextOf(const KindedText& text) {
  QString plain;
  for (std::size_t line = 0; line < text.size(); ++line) {
    if (line > 0) {
      plain += u'\n';
    }
    plain += PlainLine(text[line]);
  }
  return plain;
}

std::unique_ptr<QMimeData> MimeDataOf(const KindedText& text) {
  auto data = std::make_unique<QMimeData>();
  data->setHtml(HtmlOf(text));
  data->setText(PlainTextOf(text));
  return data;
}

KindedText KindedTextFromPlainText(QStringView text, std::size_t maxLines) {
  LineCollector lines(maxLines);
  Collect(text, ckNormal, lines);
  return lines.Take();
}

KindedText KindedTextFromHtml(const QString& html, std::size_t maxLines) {
  InertDocument document;
  document.setHtml(html);
  LineCollector lines(maxLines);
  for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
    // Blocks are separated, not ended, by a break, so the last one leaves no empty line behind it.
    // A <br> stays inside its block as U+2028, and Collect breaks the line there.
    if (block != document.begin()) {
      lines.BreakLine();
    }
    for (auto it = block.begin(); !it.atEnd() && !lines.Ended(); ++it) {
      const QTextFragment fragment = it.fragment();
      Collect(fragment.text(), KindOfFormat(fragment.charFormat()), lines);
    }
    if (lines.Ended()) {
      break;
    }
  }
  return lines.Take();
}

KindedText KindedTextFromMimeData(const QMimeData& data, std::size_t maxLines) {
  if (data.hasHtml()) {
    const QString html = data.html();
    // The length counts UTF-16 units: 4 << 20 is 4194304, and HTML of just that length is still
    // read as HTML. Longer HTML falls through to the plain text, where all characters are normal.
    if (html.size() <= kMaxHtmlLength) {
      return KindedTextFromHtml(html, maxLines);
    }
  }
  return KindedTextFromPlainText(data.text(), maxLines);
}

bool HasPastableText(const QMimeData* data) {
  return data != nullptr && (data->hasText() || data->hasHtml());
}

} // namespace dz
