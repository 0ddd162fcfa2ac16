/*
 * Lays out the collection's texts as a table and paints it page by page through one QPainter,
 * either on a device the caller hands in or on a PDF built in memory. The texts to print and the
 * header lines are gathered first; PageLayout then measures the fonts on that device, and the rows
 * per page and the page count follow from its numbers. PagePainter draws from the same
 * measurements, so the heights it moves down by must stay those PageLayout counts with.
 * WriteTextsPdf runs the same painting and opens its target file only when the whole PDF exists.
 */
#include "mainwindow/text_printout.h"

#include "language/national_strings.h"
#include "mainwindow/kind_colors.h"
#include "mainwindow/kinded_text.h"
#include "mainwindow/printed_digit_marks.h"
#include "platform/replacing_file.h"
#include "texts/product_catalog.h"
#include "texts/setup_words.h"
#include "texts/td_abstract_texts.h"
#include "widgets/window_fonts.h"

#include <QBuffer>
#include <QFontMetricsF>
#include <QLocale>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>

#include <algorithm>
#include <cmath>
#include <vector>

namespace dz {
namespace {

// Font sizes and gaps are in points, 72 to the inch, so that the page keeps its proportions at any
// device resolution.
constexpr double kBodyPoints = 9.5;
constexpr double kTextPoints = 10.5;
constexpr double kRowPaddingPoints = 4;
constexpr double kGapPoints = 8;
// Numbers are padded with zeros to this width, and PageLayout derives the width of the number
// column from it.
constexpr int kNumberWidth = 3; // "007"

QString Qs(const std::string& text) {
  return QString::fromStdString(text);
}

QString Label(std::string_view key, const NationalStringList& catalog) {
  return Qs(CaptionLabel(key, catalog)) + QStringLiteral(": ");
}

// The model's highest number is itself a text, hence the <= in the loop. Only the two lines decide
// what counts as empty: a text with switches set but no characters is left out unless includeEmpty
// asks for it, while a line of blanks is printed.
std::vector<int> PrintedTexts(const TTdAbstractTexts& texts, bool includeEmpty) {
  std::vector<int> numbers;
  for (int number = 0; number <= ProductRecord(texts.ProductIndex).MaxTextNumber; ++number) {
    const TMessageRecord& message = texts.Items(number).Message;
    if (includeEmpty || !message.Lines[0].empty() || !message.Lines[1].empty()) {
      numbers.push_back(number);
    }
  }
  return numbers;
}

// Built once for the whole run and drawn again on each page; PaintTextPages takes the number of
// lines from the list, so a line added here makes room for itself.
QStringList HeaderLines(const TTdAbstractTexts& texts, const PrintoutOptions& options,
                        const NationalStringList& catalog) {
  const QString file = options.fileName.empty() ? Qs(catalog.Lookup("sPrintUntitled"))
                                                : QString::fromStdString(options.fileName);
  const auto label = [&catalog](std::string_view key) { return Label(key, catalog); };
  const QString setup =
      label("sTextDisplayFont") + Qs(SetupFontName(texts.SetupValue(kSetupFont))) +
      QStringLiteral("    ") + label("sLabelLightLevel") +
      Qs(SetupLightLevel(texts.SetupValue(kSetupLightLevel))) + QStringLiteral("    ") +
      label("sAcousticFeedbackKey") + Qs(SetupYesNo(texts.SetupValue(kSetupKeyFeedback), catalog)) +
      QStringLiteral("    ") + label("sAcousticFeedbackText") +
      Qs(SetupYesNo(texts.SetupValue(kSetupTextFeedback), catalog));
  // The model's name is passed with its length, so it need not end in a null character.
  return {Qs(catalog.Lookup("sPrintFile")) + QLatin1Char(' ') + file,
          label("sProductType") +
              QString::fromLatin1(
                  ProductRecord(texts.ProductIndex).Name.data(),
                  static_cast<qsizetype>(ProductRecord(texts.ProductIndex).Name.size())),
          setup,
          Qs(catalog.Lookup("sPrintDate")) + QLatin1Char(' ') +
              QLocale().toString(options.printedAt, QLocale::ShortFormat)};
}

// Where everything goes on a page, in the device's pixels.
struct PageLayout {
  // The size of 12 given to both fonts is only a start and is replaced by the point sizes below.
  // At 1200 dots per inch, one point is 1200 / 72, about 16.7 pixels.
  PageLayout(QPagedPaintDevice& device, const TTdAbstractTexts& texts)
      : m_pixelsPerPoint(device.logicalDpiY() / 72.0), m_body(SansFont(12)), m_text(MonoFont(12)) {
    m_body.setPointSizeF(kBodyPoints);
    m_text.setPointSizeF(kTextPoints);
    // Measured against the device, not the screen: the same point size takes a different number of
    // pixels at each resolution, and rows spaced by screen metrics would not fit the printed
    // letters.
    const QFontMetricsF body(m_body, &device);
    const QFontMetricsF text(m_text, &device);
    m_bodyLine = body.lineSpacing();
    m_textLine = text.lineSpacing();
    m_bodyAscent = body.ascent();
    m_textAscent = text.ascent();
    m_width = device.width();
    m_height = device.height();
    // Five digits wide for three printed ones, which leaves two as the space before the text.
    m_numberColumn = body.horizontalAdvance(QString(kNumberWidth + 2, QLatin1Char('0')));
    // The clamp keeps the switch column at a usable place whatever the collection says. A line
    // width of 16 reserves 18 characters, two of them as the gap before the switches.
    const int lineWidth = std::clamp<int>(texts.LineWidth, 1, 80);
    m_switchColumn =
        m_numberColumn + text.horizontalAdvance(QString(lineWidth + 2, QLatin1Char('M')));
  }

  double Points(double points) const { return points * m_pixelsPerPoint; }
  // The header's lines, the digits' legend, a gap and the column titles.
  double HeaderHeight(int lines) const {
    // Must add up to what PagePainter::Header moves down by. If the two drift apart, the last row
    // of a full page runs into the footer or leaves a hole above it.
    return lines * m_bodyLine + LegendHeight() + Points(kGapPoints) + m_bodyLine;
  }
  double LegendHeight() const { return std::max(m_bodyLine, m_textLine); }
  // The same for each text, even one with an empty second line; RowsPerPage can divide by it only
  // because of that.
  double RowHeight() const { return 2 * m_textLine + Points(kRowPaddingPoints); }
  double FooterHeight() const { return m_bodyLine + Points(kGapPoints); }
  int RowsPerPage(int headerLines) const {
    const double room = m_height - HeaderHeight(headerLines) - FooterHeight();
    // With 1000 pixels of page, 150 of header, 50 of footer and rows of 30, the room is 800 and 26
    // whole rows fit. The result is at least 1 because PaintTextPages divides by it.
    return std::max(1, static_cast<int>(std::floor(room / RowHeight())));
  }

  double m_pixelsPerPoint;
  QFont m_body;
  QFont m_text;
  double m_bodyLine = 0;
  double m_textLine = 0;
  double m_bodyAscent = 0;
  double m_textAscent = 0;
  double m_width = 0;
  double m_height = 0;
  // Left edges of the text and switch columns. The numbers start at 0, so the first of these is
  // also the width of their column.
  double m_numberColumn = 0;
  double m_switchColumn = 0;
};

// Keeps references only, so the painter, layout, texts and catalog must outlive it. Each method
// sets the font and pen it needs, since the one before leaves its own behind.
class PagePainter {
public:
  PagePainter(QPainter& painter, const PageLayout& layout, const TTdAbstractTexts& texts,
              const NationalStringList& catalog)
      : m_painter(painter), m_layout(layout), m_texts(texts), m_catalog(catalog) {}

  // The header and the table's column titles; gives where the first row begins.
  double Header(const QStringList& lines) {
    m_painter.setFont(m_layout.m_body);
    m_painter.setPen(Qt::black);
    double y = 0;
    for (const QString& line : lines) {
      // Drawing at a point places the baseline there, not the upper edge, so the ascent is added
      // to the top of the line.
      m_painter.drawText(QPointF(0, y + m_layout.m_bodyAscent), line);
      y += m_layout.m_bodyLine;
    }
    PaintDigitLegend(m_painter, QPointF(0, y), m_layout.m_text, m_catalog);
    // The legend was drawn with the same painter, so the font and pen are set again for the column
    // titles.
    m_painter.setFont(m_layout.m_body);
    m_painter.setPen(Qt::black);
    y += m_layout.LegendHeight() + m_layout.Points(kGapPoints);
    const double baseline = y + m_layout.m_bodyAscent;
    m_painter.drawText(QPointF(0, baseline), Qs(CaptionLabel("sTextNo", m_catalog)));
    m_painter.drawText(QPointF(m_layout.m_numberColumn, baseline),
                       Qs(CaptionLabel("sText", m_catalog)));
    m_painter.drawText(QPointF(m_layout.m_switchColumn, baseline),
                       Qs(CaptionLabel("sAttributes", m_catalog)));
    y += m_layout.m_bodyLine;
    m_painter.drawLine(QPointF(0, y), QPointF(m_layout.m_width, y));
    return y;
  }

  void Row(int number, double top) {
    // Half of the padding goes above the two lines and half below: 2 points each.
    const double padding = m_layout.Points(kRowPaddingPoints) / 2;
    m_painter.setFont(m_layout.m_body);
    m_painter.setPen(Qt::black);
    // The number and the switches use the smaller body font but stand on the baseline of the
    // text's first line, hence the text font's ascent.
    m_painter.drawText(QPointF(0, top + padding + m_layout.m_textAscent),
                       QStringLiteral("%1").arg(number, kNumberWidth, 10, QLatin1Char('0')));
    m_painter.drawText(QPointF(m_layout.m_switchColumn, top + padding + m_layout.m_textAscent),
                       Qs(SwitchWords(m_texts, number, m_catalog)));
    m_painter.setFont(m_layout.m_text);
    const KindedText lines = KindedTextOf(m_texts.Items(number));
    const QFontMetricsF metrics(m_layout.m_text, m_painter.device());
    for (std::size_t line = 0; line < lines.size(); ++line) {
      QPointF at(m_layout.m_numberColumn, top + padding + m_layout.m_textAscent +
                                              static_cast<double>(line) * m_layout.m_textLine);
      // The position carries on from run to run, so a run begins where the last one ended. The run
      // is drawn whole first, then each character's cell is handed over for its mark; the cell's
      // top is the baseline less the ascent.
      for (const KindedRun& run : lines[line]) {
        m_painter.setPen(KindColor(run.kind, Qt::black));
        m_painter.drawText(at, run.text);
        for (const QChar character : run.text) {
          const double advance = metrics.horizontalAdvance(character);
          PaintDigitMark(m_painter,
                         QRectF(at.x(), at.y() - metrics.ascent(), advance, m_layout.m_textLine),
                         run.kind);
          at.rx() += advance;
        }
      }
    }
    const double bottom = top + m_layout.RowHeight();
    m_painter.setPen(QColor(200, 200, 200));
    m_painter.drawLine(QPointF(0, bottom), QPointF(m_layout.m_width, bottom));
  }

  void Footer(int page, int pages) {
    m_painter.setFont(m_layout.m_body);
    m_painter.setPen(Qt::black);
    // The lowest body line of the page. FooterHeight keeps it free of rows, together with a gap
    // above it.
    const QRectF area(0, m_layout.m_height - m_layout.m_bodyLine, m_layout.m_width,
                      m_layout.m_bodyLine);
    m_painter.drawText(area, Qt::AlignHCenter | Qt::AlignBottom,
                       Qs(m_catalog.LookupFormat("sPrintPage", {page, pages})));
  }

private:
  QPainter& m_painter;
  const PageLayout& m_layout;
  const TTdAbstractTexts& m_texts;
  const NationalStringList& m_catalog;
};

} // namespace

bool PaintTextPages(QPagedPaintDevice& device, const TTdAbstractTexts& texts,
                    const PrintoutOptions& options, const NationalStringList& catalog) {
  // Everything that decides the number of pages is settled before painting starts, because the
  // footer of the first page already names the total.
  const std::vector<int> numbers = PrintedTexts(texts, options.includeEmptyTexts);
  const QStringList header = HeaderLines(texts, options, catalog);
  const PageLayout layout(device, texts);
  const int rowsPerPage = layout.RowsPerPage(static_cast<int>(header.size()));
  const int rows = static_cast<int>(numbers.size());
  // Rounds up: 53 rows at 26 a page give (53 + 25) / 26 = 3 pages. With no rows the division gives
  // 0, and the maximum still yields one page with header and footer.
  const int pages = std::max(1, (rows + rowsPerPage - 1) / rowsPerPage);
  QPainter painter;
  if (!painter.begin(&device)) {
    return false;
  }
  painter.setRenderHint(QPainter::Antialiasing);
  PagePainter page(painter, layout, texts, catalog);
  for (int pageIndex = 0; pageIndex < pages; ++pageIndex) {
    // The device already stands on its first page, so a new one is asked for only from the second
    // on; otherwise the output would begin with a blank sheet.
    if (pageIndex > 0 && !device.newPage()) {
      return false;
    }
    double top = page.Header(header);
    const int first = pageIndex * rowsPerPage;
    // The last page may be short: with 53 rows at 26 a page, the third starts at row 52 and stops
    // after one.
    for (int row = first; row < std::min(rows, first + rowsPerPage); ++row) {
      page.Row(numbers[static_cast<std::size_t>(row)], top);
      top += layout.RowHeight();
    }
    page.Footer(pageIndex + 1, pages);
  }
  // Ended here and not left to the destructor, so that the outcome is part of the result.
  return painter.end();
}

bool WriteTextsPdf(const std::filesystem::path& fileName, const TTdAbstractTexts& texts,
                   const PrintoutOptions& options, const NationalStringList& catalog) {
  // Made in memory first, so a failure half way never leaves half a PDF in place of a file.
  QByteArray bytes;
  {
    // The writer is declared after the buffer and so destroyed before it, and both are gone when
    // the block ends. Only then is `bytes` read.
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    // Must precede the painting, since PageLayout reads the page's width and height from the
    // writer. Within the margins, A4 leaves 180 by 267 millimetres.
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                     QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter));
    // Only the last part of the path; the page header shows the name as it was given.
    writer.setTitle(
        QString::fromStdString(std::filesystem::path(options.fileName).filename().string()));
    writer.setCreator(QStringLiteral("DIZAZUZ Textdisplay Editor"));
    if (!PaintTextPages(writer, texts, options, catalog)) {
      return false;
    }
  }
  ReplacingFileWriter file;
  // The chain stops at the first step that fails, so Commit is reached only after all bytes were
  // accepted.
  return file.Open(fileName) &&
         file.Write(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size()))) &&
         file.Commit();
}

} // namespace dz
