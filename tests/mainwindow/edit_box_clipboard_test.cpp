// Texts on the clipboard: what a copy offers and what a paste takes from this program
// and from others.

#include "mainwindow/clipboard_format.h"
#include "support/test_paths.h"
#include "text_page_fixture.h"

#include <QFile>
#include <QMimeData>
#include <QUrl>

#include <gtest/gtest.h>

#include <fstream>

namespace dz::test {
namespace {

// "kind:text" for every run, lines separated by "|".
std::string Describe(const KindedText& text) {
  std::string result;
  for (std::size_t line = 0; line < text.size(); ++line) {
    // The separator goes in front of every line but the first, so two lines give one "|". A text
    // with no lines and a text with one empty line both come out as "".
    result += line > 0 ? "|" : "";
    for (const KindedRun& run : text[line]) {
      // Each run ends with a space, which is why the expected strings below end in one too, as in
      // "1:a |1:b ".
      result += std::to_string(run.kind) + ":" + run.text.toStdString() + " ";
    }
  }
  return result;
}

TEST(ClipboardFormat, CopyOffersColouredHtmlAndPlainTextThatPasteBack) {
  EnsureTestApp();
  const KindedText text{{{QStringLiteral("a <b> & "), ckNormal},
                         {QStringLiteral("12"), ckVariable},
                         {QStringLiteral("  "), ckNormal}},
                        {{QStringLiteral("45"), ckTimeDate}, {QStringLiteral("é"), ckNormal}}};
  const auto data = MimeDataOf(text);
  EXPECT_EQ(data->text(), "a <b> & 12  \n45é");
  EXPECT_TRUE(data->html().contains("color:#008000"));
  EXPECT_TRUE(data->html().contains("color:#0000ff"));
  // Comparing the descriptions checks kinds, run borders and line breaks together, not just the
  // characters.
  EXPECT_EQ(Describe(KindedTextFromMimeData(*data, 2)), Describe(text));
}

TEST(ClipboardFormat, OtherProgramsKeepOnlyTheDigitColoursOnDigits) {
  EnsureTestApp();
  struct Case {
    const char* html;
    const char* expected;
  };
  // In "3x" the green stays on the 3 (kind 2) while the x falls back to 1. Blue covers "^" as well
  // as the digit. Colours that are merely close, such as #00FF00, count as none, and the
  // neighbouring runs then merge into "56".
  const Case cases[] = {
      {"<p style='color:#FF0000'>red <b>bold</b></p>", "1:red bold "},
      {"<span style='color:rgb(0,128,0)'>3x</span>", "2:3 1:x "},
      {"<font color='#0000FF'>^7a</font>", "3:^7 1:a "},
      {"<span style='color:#00FF00'>5</span><span style='color:#0000FE'>6</span>", "1:56 "},
      {"<p>one</p><p>two</p><p>three</p>", "1:one |1:two "},
      {"line<br>next", "1:line |1:next "},
      {"tab\there<img src='x.png'>", "1:tab here "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.html);
    EXPECT_EQ(Describe(KindedTextFromHtml(QString::fromUtf8(c.html), 2)), c.expected);
  }
}

TEST(ClipboardFormat, PlainTextLinesOfEveryConventionWithinBounds) {
  EnsureTestApp();
  // "\r\n" has to count as one break, or an empty line would stand between a and b. The c would be
  // a third line, and the limit of 2 drops it.
  EXPECT_EQ(Describe(KindedTextFromPlainText(u"a\r\nb\rc", 2)), "1:a |1:b ");
  EXPECT_EQ(Describe(KindedTextFromPlainText(u"a\u2029b", 2)), "1:a |1:b ");
  // The literal is split because a hex escape takes every hex digit after it: "\x1bb" would be one
  // character. Each control character turns into one space.
  EXPECT_EQ(Describe(KindedTextFromPlainText(u"a\x01\x1b"
                                             "b",
                                             2)),
            "1:a  b ");
  EXPECT_EQ(Describe(KindedTextFromPlainText(u"", 2)), "");

  const QString huge(5'000'000, u'x');
  const KindedText cut = KindedTextFromPlainText(huge, 2);
  ASSERT_EQ(cut.size(), 1U);
  EXPECT_EQ(PlainLine(cut[0]).size(), 255);
}

// A style sheet named by the HTML is never loaded: here it would colour the digits green.
TEST(ClipboardFormat, HtmlNeverLoadsWhatItNames) {
  EnsureTestApp();
  TempDir dir;
  const std::filesystem::path css = dir.Path() / "green.css";
  // The unnamed stream is closed at the end of this statement, so the style sheet is complete on
  // disk before the HTML is read.
  std::ofstream(css) << "span { color: #008000 }";
  // The link points to a file that exists, so a result of kind 1 cannot come from a missing file.
  // Had the sheet been applied, its #008000 would give "2:42 ".
  const QString html =
      QStringLiteral("<html><head><link rel='stylesheet' type='text/css' href='%1'>"
                     "</head><body><span>42</span></body></html>")
          .arg(QUrl::fromLocalFile(QString::fromStdString(css.string())).toString());
  EXPECT_EQ(Describe(KindedTextFromHtml(html, 2)), "1:42 ");
}

} // namespace
} // namespace dz::test
