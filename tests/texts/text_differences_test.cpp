/*
 * Compares two text collections, one standing for a file and one for a display, and checks which
 * differences are found, in what order and how they read in a report. A case starts from equal
 * collections, changes one or both and hands the pair to FindDifferences. The entries it returns
 * carry only a subject, a text index and a detail, so the report functions need the collections
 * again to fetch the values.
 */
#include "texts/text_differences.h"

#include "language/national_strings.h"
#include "support/scripted_ui.h"
#include "support/test_paths.h"
#include "texts/difference_text.h"
#include "texts/td_texts.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace dz {
namespace {

constexpr std::uint8_t kVek70 = 5; // texts 0 to 99
constexpr std::uint8_t kVek72 = 9;

using Subject = DifferenceSubject;

} // namespace

// Sits outside the unnamed namespace because GoogleTest finds it by argument-dependent lookup in
// the namespace of TextDifference; without it a failed comparison would not print readable fields.
void PrintTo(const TextDifference& d, std::ostream* os) {
  *os << "{subject " << static_cast<int>(d.subject) << ", text " << d.textIndex << ", detail "
      << d.detail << "}";
}

namespace {

// A file's collection and the display's, equal until a case changes one of them.
class TextDifferencesTest : public ::testing::Test {
protected:
  void SetUp() override {
    // A fatal failure here makes GoogleTest skip the test body, so no case runs on a catalog that
    // did not open.
    ASSERT_EQ(catalog.Open("English", test::BinDir() / "DIZAZUZ.MSG"), CatalogStatus::Ok);
    Fill(file);
    Fill(display);
  }

  // Gives texts 0 and 1 under a model that ends at 99, with the alarm switch on for text 1 only;
  // the expected indexes below rest on this.
  static void Fill(TTdTexts& texts) {
    texts.SetProduct(kVek70, 20);
    texts.AddText("Pump #1 ^1^2:^3^4\rLevel low");
    texts.AddText("Second");
    texts.SetAlarm(1, true);
  }

  // The catalog and ui stay above the collections, since members are built in declaration order
  // and both collections take them in their constructors.
  NationalStringList catalog;
  test::ScriptedUi ui;
  TTdTexts file{ui, catalog};
  TTdTexts display{ui, catalog};
};

struct DifferenceCase {
  const char* name;
  std::function<void(TTdTexts& file, TTdTexts& display)> change;
  // Compared as a whole vector, so the order of the entries counts too.
  std::vector<TextDifference> expected;
};

TEST_F(TextDifferencesTest, FindsWhatTheDisplayHoldsOtherwise) {
  const std::vector<DifferenceCase> cases = {
      {"equal", [](TTdTexts&, TTdTexts&) {}, {}},
      {"product",
       [](TTdTexts&, TTdTexts& d) { d.SetProduct(kVek72, d.LineWidth); },
       {{Subject::Product, kNoText, 0}}},
      {"setup position held by files",
       [](TTdTexts&, TTdTexts& d) { d.SetSetupValue(kSetupKeyFeedback, '0'); },
       {{Subject::Setup, kNoText, kSetupKeyFeedback}}},
      {"setup position no file holds", [](TTdTexts&, TTdTexts& d) { d.SetSetupValue(4, 'X'); }, {}},
      {"a character",
       [](TTdTexts&, TTdTexts& d) { d.SetLine(1, 0, "Secont"); },
       {{Subject::Line, 1, 0}}},
      {"only the kind of a digit",
       [](TTdTexts&, TTdTexts& d) { d.SetLine(0, 0, "Pump 1 12:34"); },
       {{Subject::Line, 0, 0}}},
      {"trailing spaces", [](TTdTexts&, TTdTexts& d) { d.SetLine(1, 0, "Second   "); }, {}},
      {"switches",
       [](TTdTexts&, TTdTexts& d) {
         d.SetAlarm(1, false);
         // Text 99 was not added, yet its switch is compared: it is the last number VEK-70 has.
         d.SetPrint(99, true);
       },
       {{Subject::Alarm, 1, 0}, {Subject::Print, 99, 0}}},
      {"second line and switch of one text in order",
       [](TTdTexts& f, TTdTexts&) {
         f.SetLine(0, 1, "Level high");
         f.SetPrint(0, true);
       },
       {{Subject::Line, 0, 1}, {Subject::Print, 0, 0}}},
      {"text beyond the display's model with characters",
       [](TTdTexts& f, TTdTexts&) { f.SetLine(150, 1, "far"); },
       {{Subject::Line, 150, 1}}},
      {"empty text beyond the display's model with a switch",
       [](TTdTexts& f, TTdTexts&) { f.SetAlarm(150, true); },
       {}},
      {"text the file's model lacks but the display's holds",
       [](TTdTexts&, TTdTexts& d) {
         // Passing LineWidth back keeps the width, so only the model changes. Text 150 lies past
         // VEK-70's 99 but is still reported.
         d.SetProduct(kVek72, d.LineWidth);
         d.SetLine(150, 0, "on the display");
       },
       {{Subject::Product, kNoText, 0}, {Subject::Line, 150, 0}}},
  };
  for (const DifferenceCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh pair for each case keeps one change from leaking into the next.
    TTdTexts changedFile{ui, catalog};
    TTdTexts changedDisplay{ui, catalog};
    Fill(changedFile);
    Fill(changedDisplay);
    c.change(changedFile, changedDisplay);
    EXPECT_EQ(FindDifferences(changedFile, changedDisplay), c.expected);
  }
}

// The file writes a normal "#" as "##", which loads as a variable-kind "#"; the display is
// sent the byte of a normal "#" and reads it back as one. Both show the same line.
TEST_F(TextDifferencesTest, ANormalHashEqualsANormalHashHoweverTheFileWritesIt) {
  TTdTexts fromFile{ui, catalog};
  TTdTexts fromDisplay{ui, catalog};
  for (TTdTexts* texts : {&fromFile, &fromDisplay}) {
    texts->SetProduct(kVek70, 20);
  }
  fromFile.AddText("Room ##5 #1\r");
  fromDisplay.AddText("\r");
  fromDisplay.SetDisplayLine(0, 0, fromFile.GetDisplayLine(0, 0));
  EXPECT_EQ(FindDifferences(fromFile, fromDisplay), std::vector<TextDifference>{});

  // Shows the same characters as "Room ##5 #1" does, so the one difference left is the kind of the
  // last digit.
  fromDisplay.SetDisplayLine(0, 0, "Room #5 1"); // the variable digit became a normal one
  EXPECT_EQ(FindDifferences(fromFile, fromDisplay),
            (std::vector<TextDifference>{{Subject::Line, 0, 0}}));
}

TEST_F(TextDifferencesTest, ReportLineNamesTextSubjectAndBothVersions) {
  display.SetLine(0, 0, "Pump 1 12:34");
  display.SetProduct(kVek72, display.LineWidth);
  display.SetAlarm(1, false);
  // The changes were made in the order line, product, alarm; the result lists the product first,
  // then the texts by number.
  const std::vector<TextDifference> differences = FindDifferences(file, display);
  ASSERT_EQ(differences.size(), 3u);
  EXPECT_EQ(DifferenceReportLine(file, display, differences[0], catalog),
            "Product: File \"VEK-70\", Textdisplay \"VEK-72\"");
  // The line is counted from 1 here although detail holds 0. The file's side keeps its "#" and "^"
  // marks, without which both values would read alike.
  EXPECT_EQ(DifferenceReportLine(file, display, differences[1], catalog),
            "000 Line 1: File \"Pump #1 ^1^2:^3^4\", Textdisplay \"Pump 1 12:34\"");
  EXPECT_EQ(DifferenceReportLine(file, display, differences[2], catalog),
            "001 Alarm switch: File \"on\", Textdisplay \"off\"");
}

TEST_F(TextDifferencesTest, ReportShowsControlCharactersFromTheDisplayEscaped) {
  display.SetLine(1, 0, "Bell\x07");
  EXPECT_EQ(DifferenceValueText(display, {Subject::Line, 1, 0}, catalog), "Bell\\x07");
}

} // namespace
} // namespace dz
