// Text files with the message file the build ships: a file saved under any language loads
// unchanged under every other, and saves again to the very same bytes.

#include "language/national_strings.h"
#include "support/file_bytes.h"
#include "support/scripted_ui.h"
#include "support/test_paths.h"
#include "texts/td_texts.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace dz {
namespace {

constexpr char N = AttributeOf(ckNormal);
constexpr char V = AttributeOf(ckVariable);
constexpr char T = AttributeOf(ckTimeDate);

class ShippedLanguageFiles : public ::testing::Test {
protected:
  // A failed ASSERT leaves only this helper, not the test that called it.
  void Use(const std::string& language) {
    ASSERT_EQ(m_catalog.Open(language, test::BinDir() / "DIZAZUZ.MSG"), CatalogStatus::Ok);
  }

  // A VEK-91 collection (alarm switches, no print) with a setup and every kind of character.
  void Fill(TTdTexts& texts) const {
    texts.SetProduct(FindProduct("VEK-91"));
    texts.SetSetupValue(kSetupFont, ':');
    texts.SetSetupValue(kSetupLightLevel, '2');
    texts.SetSetupValue(kSetupKeyFeedback, '0');
    // The attributes run parallel to the 13 characters of the line: eleven normal ones, then two
    // time digits, the "30". The "#" is thus an ordinary character here, and \xF6 is a code page
    // 1252 letter.
    texts.SetText(0,
                  {{"Pump #1 12:30", "Gr\xF6sse"}, {std::string(11, N) + std::string{T, T}, ""}});
    texts.SetText(1, {{"Stufe 7", ""}, {std::string(6, N) + V, ""}});
    texts.SetAlarm(1, true);
    // 199 is the last text number of a VEK-91, so the end of the range is saved and loaded too.
    texts.SetAlarm(199, true);
    texts.SetLine(199, 1, "last");
  }

  test::TempDir m_dir;
  NationalStringList m_catalog;
  test::ScriptedUi m_ui;
};

TEST_F(ShippedLanguageFiles, FileSavedUnderOneLanguageLoadsUnchangedUnderEvery) {
  Use("English");
  // The languages come from the message file itself, so a language added there is tested without a
  // change here. Each is paired with each, itself included; with fewer than two nothing would
  // cross languages.
  const std::vector<std::string> languages = m_catalog.GetLanguages();
  ASSERT_GE(languages.size(), 2u);
  for (const std::string& from : languages) {
    for (const std::string& to : languages) {
      SCOPED_TRACE(from + " -> " + to);
      Use(from);
      TTdTexts texts{m_ui, m_catalog};
      Fill(texts);
      const auto first = m_dir.Path() / "first.txt";
      ASSERT_TRUE(texts.SaveToFile(first));

      Use(to);
      TTdTexts loaded{m_ui, m_catalog};
      ASSERT_TRUE(loaded.LoadFromFile(first));
      EXPECT_EQ(loaded.ProductIndex, texts.ProductIndex);
      // Only the first eight characters of the setup are compared.
      EXPECT_EQ(loaded.Setup.substr(0, 8), texts.Setup.substr(0, 8));
      EXPECT_TRUE(loaded.GetAlarm(1) && loaded.GetAlarm(199));
      for (int line = 0; line < 2; ++line) {
        EXPECT_EQ(loaded.GetDisplayLine(0, line), texts.GetDisplayLine(0, line));
      }
      const auto second = m_dir.Path() / "second.txt";
      ASSERT_TRUE(loaded.SaveToFile(second));
      // The second file was saved under the other language, so equal bytes mean that nothing in
      // the file depends on the language in use.
      EXPECT_EQ(test::ReadBytes(second), test::ReadBytes(first));
    }
  }
  EXPECT_TRUE(m_ui.infos.empty());
}

TEST_F(ShippedLanguageFiles, FilesSavedUnderGermanByEarlierVersionsStillLoad) {
  const auto file = m_dir.Path() / "earlier.txt";
  // The keywords are German, and the D in the heading of text 000 is the print switch. Both must
  // be understood under English as well.
  test::WriteBytes(file, "PRODUKTTYP = VEK-74P\r\nZEICHENSATZ = 1\r\nHELLIGKEIT = 2\r\n"
                         "TASTENKLICK = 1\r\nTEXTSIGNAL = 0\r\n"
                         "-- 000 --D----------\r\nStufe 0\r\nzweite\r\n");
  for (const char* language : {"English", "German"}) {
    SCOPED_TRACE(language);
    Use(language);
    TTdTexts loaded{m_ui, m_catalog};
    ASSERT_TRUE(loaded.LoadFromFile(file));
    EXPECT_EQ(loaded.ProductIndex, FindProduct("VEK-74P"));
    // Font and light level are the first two setup characters, here 1 and 2 from ZEICHENSATZ and
    // HELLIGKEIT.
    EXPECT_EQ(loaded.Setup.substr(0, 2), "12");
    EXPECT_TRUE(loaded.GetPrint(0));
    // The display form is padded with blanks to the line width; "Stufe 0" fills seven places.
    EXPECT_EQ(loaded.GetDisplayLine(0, 0), "Stufe 0" + std::string(loaded.LineWidth - 7, ' '));
  }
}

} // namespace
} // namespace dz
