// `dizazuz --export-pdf OUT.pdf FILE`, run as a user runs it: the built program, no
// display, its settings in a fresh folder.

#include "language/national_strings.h"
#include "platform/code_pages.h"
#include "support/child_process.h"
#include "support/file_bytes.h"
#include "support/pdf_text.h"
#include "support/scripted_ui.h"
#include "support/test_paths.h"
#include "texts/product_catalog.h"
#include "texts/td_texts.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include <string>
#include <vector>

namespace dz {
namespace {

namespace fs = std::filesystem;

constexpr std::uint8_t kVek72PN = 14; // 190 texts, print and alarm switches

// Fixture that works by files and exit codes alone. Each test writes its input into m_dir, runs
// the built program through Export(), then reads back the PDF, the exit code and the error text.
// gtest builds a new fixture for each test, so no test sees another's files.
class PdfExportOptionTest : public ::testing::Test {
protected:
  // The child inherits these; the program must need no display and leave no settings.
  PdfExportOptionTest() {
    ::setenv("DIZAZUZ_SETTINGS", (m_dir.Path() / "settings.reg").c_str(), 1);
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // EXPECT and not ASSERT, because a constructor cannot hold the return statement that ASSERT
    // expands to. The same goes for helpers that return a value, such as FullFile().
    EXPECT_EQ(m_catalog.Open("English", test::BinDir() / "DIZAZUZ.MSG"), CatalogStatus::Ok);
  }

  ~PdfExportOptionTest() override { ::unsetenv("DIZAZUZ_SETTINGS"); }

  fs::path File(std::string_view name) const { return m_dir.Path() / name; }

  // Texts 0 to 189 of a VEK-72P /N, every third one empty.
  fs::path FullFile() {
    TTdTexts texts{m_ui, m_catalog};
    texts.SetProduct(kVek72PN, ProductRecord(kVek72PN).LineWidth);
    for (int number = 0; number <= ProductRecord(kVek72PN).MaxTextNumber; ++number) {
      // Text 4, for example, becomes "Größe 4", a carriage return and "second 4", while text 5 (5
      // % 3 == 2) is a lone carriage return. Only the first line needs converting to code page
      // 850, since the second is plain ASCII.
      texts.AddText(number % 3 == 2 ? std::string{"\r"}
                                    : Utf8ToCp850("Größe " + std::to_string(number)) + "\rsecond " +
                                          std::to_string(number));
    }
    // Gives the printout an alarm to mention; the first test looks for the word.
    texts.SetAlarm(0, true);
    EXPECT_TRUE(texts.SaveToFile(File("full.txt")));
    return File("full.txt");
  }

  // Puts the program and the option in front of `args` and blocks until the child ends. A child
  // that hangs or dies by a signal gives -1, which matches none of the codes expected here. m_err
  // is replaced on every run, so check it before the next call.
  int Export(std::vector<std::string> args) {
    args.insert(args.begin(), {(test::BinDir() / "dizazuz").string(), "--export-pdf"});
    test::Child child(std::move(args));
    const int exitCode = child.Wait();
    m_err = child.Err();
    return exitCode;
  }

  // Members are built before the constructor's body runs, which is why that body can already use
  // the folder's path and the catalog.
  test::TempDir m_dir;
  NationalStringList m_catalog;
  test::ScriptedUi m_ui;
  std::string m_err;
};

TEST_F(PdfExportOptionTest, WritesWholeTextsOnNumberedPages) {
  ASSERT_EQ(Export({File("out.pdf").string(), FullFile().string()}), 0) << m_err;
  const std::vector<std::string> pages = test::PdfPages(File("out.pdf"));
  ASSERT_GE(pages.size(), 2U) << "127 texts do not fit one page";
  // Taken from the real page count, so that with three pages the first must read "Page 1 of 3".
  const std::string total = " of " + std::to_string(pages.size());
  std::string all;
  for (std::size_t page = 0; page < pages.size(); ++page) {
    const std::string& text = pages[page];
    EXPECT_NE(text.find("VEK-72P /N"), std::string::npos) << "the header on every page";
    EXPECT_NE(text.find("full.txt"), std::string::npos);
    EXPECT_NE(text.find("Page " + std::to_string(page + 1) + total), std::string::npos) << text;
    // A text's two lines are on one page.
    for (int number = 0; number < 190; ++number) {
      // The character after the number is part of the search; without it "Größe 1" would also be
      // found in "Größe 12". A text that is on another page gives false for both lines, which
      // counts as equal.
      const bool first = text.find("Größe " + std::to_string(number) + "\n") != std::string::npos ||
                         text.find("Größe " + std::to_string(number) + " ") != std::string::npos;
      const bool second =
          text.find("second " + std::to_string(number) + "\n") != std::string::npos ||
          text.find("second " + std::to_string(number) + " ") != std::string::npos;
      EXPECT_EQ(first, second) << "text " << number << " split on page " << page + 1;
    }
    // The pages are joined because the checks below ask only whether something is printed at all,
    // not where.
    all += text;
  }
  EXPECT_NE(all.find("Alarm"), std::string::npos);
  EXPECT_NE(all.find("Größe 189"), std::string::npos);
  // Text 2 is the first empty one (2 % 3 == 2). Its number is looked for with three digits at the
  // start of a line, so a 002 inside other words would not count.
  EXPECT_EQ(all.find("\n002"), std::string::npos) << "empty texts are left out";

  // Uses the full.txt that FullFile() left behind above. The option must bring back the same
  // "\n002" that was absent before, which also proves that the search string fits the layout.
  ASSERT_EQ(Export({File("all.pdf").string(), File("full.txt").string(), "--with-empty-texts"}), 0);
  std::string withEmpty;
  for (const std::string& page : test::PdfPages(File("all.pdf"))) {
    withEmpty += page;
  }
  EXPECT_NE(withEmpty.find("\n002"), std::string::npos) << withEmpty.substr(0, 2000);
}

TEST_F(PdfExportOptionTest, ReadsSpreadsheetFilesToo) {
  // The quoted field holds a comma, so a reader that splits at every comma would break "Kühler,
  // zu" in two. Text 7 must come out as 007.
  test::WriteBytes(File("in.csv"),
                   "Text,Line 1,Line 2\r\nProduct,VEK-70\r\n7,\"Kühler, zu\",#1^2\r\n");
  ASSERT_EQ(Export({File("out.pdf").string(), File("in.csv").string()}), 0) << m_err;
  const std::vector<std::string> pages = test::PdfPages(File("out.pdf"));
  ASSERT_EQ(pages.size(), 1U);
  EXPECT_NE(pages[0].find("VEK-70"), std::string::npos);
  EXPECT_NE(pages[0].find("007"), std::string::npos);
  EXPECT_NE(pages[0].find("Kühler, zu"), std::string::npos) << pages[0];
}

TEST_F(PdfExportOptionTest, FailuresExitOneWithTheReason) {
  EXPECT_EQ(Export({File("out.pdf").string(), File("missing.txt").string()}), 1);
  EXPECT_NE(m_err.find("missing.txt could not be opened"), std::string::npos) << m_err;
  // Must come before any successful export to out.pdf in this test, or the file would exist for
  // another reason.
  EXPECT_FALSE(fs::exists(File("out.pdf")));

  // The input is good this time and the output's folder does not exist, so the message has to name
  // the PDF and not the texts.
  EXPECT_EQ(Export({File("no/folder/out.pdf").string(), FullFile().string()}), 1);
  EXPECT_NE(
      m_err.find("The PDF file " + File("no/folder/out.pdf").string() + " could not be written"),
      std::string::npos)
      << m_err;
  EXPECT_FALSE(fs::exists(File("settings.reg"))) << "an export writes no settings";

  // A missing argument is a usage error with its own exit code 2, apart from the 1 of an export
  // that failed.
  EXPECT_EQ(Export({File("out.pdf").string()}), 2);
  EXPECT_NE(m_err.find("usage: dizazuz --export-pdf OUT.pdf FILE"), std::string::npos) << m_err;
}

// The texts are never replaced by their own printout, whatever name reaches them.
TEST_F(PdfExportOptionTest, RefusesToWriteOverItsInput) {
  const std::string texts = test::ReadBytes(FullFile());
  // The folder has to exist, or the system could not resolve sub/../full.txt. The symbolic link's
  // target is relative and is looked up from the link's own folder.
  fs::create_directory(File("sub"));
  fs::create_symlink("full.txt", File("link.txt"));
  fs::create_hard_link(File("full.txt"), File("hard.txt"));
  // Four names for one file: the plain path, a detour, a symbolic link and a hard link. The hard
  // link is the hardest case, since resolving its path still gives a different name; only the
  // identity of the file itself shows the match.
  for (const fs::path& output :
       {File("full.txt"), File("sub/../full.txt"), File("link.txt"), File("hard.txt")}) {
    SCOPED_TRACE(output.string());
    EXPECT_EQ(Export({output.string(), File("full.txt").string()}), 1);
    EXPECT_NE(m_err.find("is the file the texts come from"), std::string::npos) << m_err;
    // Compared byte for byte after each attempt, so a refusal that comes only after the file was
    // opened for writing and emptied would fail here.
    EXPECT_EQ(test::ReadBytes(File("full.txt")), texts);
  }
}

TEST_F(PdfExportOptionTest, RefusesAnInputThatIsNoFileOfTexts) {
  const std::string texts = test::ReadBytes(FullFile());
  // Makes a real PDF first, to serve as the wrong input below.
  ASSERT_EQ(Export({File("old.pdf").string(), File("full.txt").string()}), 0) << m_err;
  // The arguments swapped: the PDF is no text file, and the texts stay.
  EXPECT_EQ(Export({File("full.txt").string(), File("old.pdf").string()}), 1);
  EXPECT_NE(m_err.find(File("old.pdf").string() +
                       " is not a file of display texts: it holds bytes that no text file holds, "
                       "or no header line or separator line of a text near its beginning."),
            std::string::npos)
      << m_err;
  EXPECT_EQ(test::ReadBytes(File("full.txt")), texts);
}

} // namespace
} // namespace dz
