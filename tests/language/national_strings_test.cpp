/*
 * Runs NationalStringList against small catalogs written to a temporary folder, and at the end
 * against the catalog beside the test executable. The fixture tests write their sections, open one
 * language and compare what the lookups and the language list return with exact strings. A failed
 * Open is told by its status, from which CatalogFailureMessage builds the text to show. The last
 * test takes the path through CreateNationalStrings, which puts that same text before the user
 * through the scripted UI.
 */
#include "language/national_strings.h"

#include "support/scripted_ui.h"
#include "support/test_paths.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace dz {
namespace {

class CatalogTest : public testing::Test {
protected:
  std::filesystem::path Write(const std::string& content) {
    // The stream is a temporary that dies at the end of this statement, so the file is flushed and
    // closed before a test opens it. Binary mode keeps line ends and bytes from 0x80 up exactly as
    // given.
    std::ofstream(m_file, std::ios::binary | std::ios::trunc) << content;
    return m_file;
  }

  // Must stay declared before m_file, whose initialiser calls Path() on it.
  test::TempDir m_dir;
  std::filesystem::path m_file = m_dir.Path() / "DIZAZUZ.MSG";
  NationalStringList m_catalog;
};

TEST_F(CatalogTest, MissingFileGivesTheBuiltInMessage) {
  const auto missing = m_dir.Path() / "none" / "DIZAZUZ.MSG";
  EXPECT_EQ(m_catalog.Open("English", missing), CatalogStatus::FileMissing);
  EXPECT_EQ(CatalogFailureMessage(CatalogStatus::FileMissing, "English", missing),
            "The file : \r" + missing.string() +
                "\r could not be found!\rProgram terminates since the file is essential!");
}

TEST_F(CatalogTest, LanguageWithoutAvailableGivesTheBuiltInMessage) {
  // English has no sAvailable, German has an empty one and French one that is empty inside its
  // quotes. Klingon has no section at all. All of them must give the same status.
  Write("[English]\r\nsFileNew=New\r\n[German]\r\nsAvailable=\r\n[French]\r\nsAvailable=\"\"\r\n");
  for (const char* language : {"English", "German", "French", "Klingon"}) {
    EXPECT_EQ(m_catalog.Open(language, m_file), CatalogStatus::LanguageMissing) << language;
  }
  EXPECT_EQ(CatalogFailureMessage(CatalogStatus::LanguageMissing, "English", m_file),
            "The English language could not be found in: \r" + m_file.string() +
                "\rProgram terminates since the file is essential!");
}

TEST_F(CatalogTest, UnreadableFileCountsAsMissing) {
  // A folder bearing the file's name exists but cannot be read as a file, so a test for existence
  // alone would not be enough.
  std::filesystem::create_directory(m_file);
  EXPECT_EQ(m_catalog.Open("English", m_file), CatalogStatus::FileMissing);
}

TEST_F(CatalogTest, FailedOpenKeepsTheCurrentLanguage) {
  // German lacks sAvailable, so its Open fails although the file can be read; the next one fails
  // at the file itself. Neither may disturb the language, file name or texts already loaded.
  Write("[English]\nsAvailable=1\nsYes=Yes\n[German]\nsYes=Ja\n");
  ASSERT_EQ(m_catalog.Open("English", m_file), CatalogStatus::Ok);
  EXPECT_EQ(m_catalog.Open("German", m_file), CatalogStatus::LanguageMissing);
  EXPECT_EQ(m_catalog.Open("English", m_dir.Path() / "gone.msg"), CatalogStatus::FileMissing);
  EXPECT_EQ(m_catalog.Language(), "English");
  EXPECT_EQ(m_catalog.FileName(), m_file);
  EXPECT_EQ(m_catalog.Lookup("sYes"), "Yes");
}

TEST_F(CatalogTest, LookupFallsBackToTheKey) {
  Write("[English]\nsAvailable=1\nsEmpty=\nsBlank=   \nsQuoted=\"\"\nsFileNew=New\n"
        "[German]\nsAvailable=1\nsOnlyGerman=Nur\n");
  ASSERT_EQ(m_catalog.Open("English", m_file), CatalogStatus::Ok);
  for (const char* key : {"sFileNotFound", "sEmpty", "sBlank", "sQuoted", "sOnlyGerman", ""}) {
    EXPECT_EQ(m_catalog.Lookup(key), key);
  }
  EXPECT_EQ(m_catalog.Lookup("sFileNew"), "New");
}

TEST_F(CatalogTest, NamesMatchInAnyCaseAndTheFirstCounts) {
  // The repeats differ in case only. The first sFileNew wins, and the second [english] section is
  // not merged into the first, so sOther stays unknown.
  Write("[ENGLISH]\nsAvailable=1\nSFILENEW=first\nsFileNew=second\n[english]\nsAvailable=1\n"
        "sOther=hidden\n");
  ASSERT_EQ(m_catalog.Open("eNgLiSh", m_file), CatalogStatus::Ok);
  EXPECT_EQ(m_catalog.Lookup("sfilenew"), "first");
  EXPECT_EQ(m_catalog.Lookup("sOther"), "sOther");
  EXPECT_EQ(m_catalog.Language(), "eNgLiSh");
}

TEST_F(CatalogTest, TextsAndLanguageNamesBecomeUtf8) {
  // The literal is split because a hex escape swallows every hex digit after it, and the "a" of
  // "ais" is one.
  Write("[Fran\xE7"
        "ais]\r\nsAvailable=Oui\r\nsMsg=\"\xC0 bient\xF4t \x80\"\r\n");
  ASSERT_EQ(m_catalog.Open("Fran\xC3\xA7"
                           "ais",
                           m_file),
            CatalogStatus::Ok);
  EXPECT_EQ(m_catalog.Lookup("sMsg"), "\xC3\x80 bient\xC3\xB4t \xE2\x82\xAC");
  EXPECT_EQ(m_catalog.GetLanguages(), std::vector<std::string>{"Fran\xC3\xA7"
                                                               "ais"});
}

TEST_F(CatalogTest, GetLanguagesListsEverySectionOnceInFileOrder) {
  // German has no sAvailable and is listed all the same. [zulu] repeats [Zulu] in another case, so
  // it is dropped and the first spelling stays.
  Write("[Zulu]\nsAvailable=1\n[German]\n[English]\nsAvailable=1\n[zulu]\nsAvailable=1\n");
  ASSERT_EQ(m_catalog.Open("English", m_file), CatalogStatus::Ok);
  EXPECT_EQ(m_catalog.GetLanguages(), (std::vector<std::string>{"Zulu", "German", "English"}));
}

TEST_F(CatalogTest, OpenAgainTakesTheFileAsItIsNow) {
  Write("[English]\nsAvailable=1\nsYes=Yes\n");
  ASSERT_EQ(m_catalog.Open("English", m_file), CatalogStatus::Ok);
  // Rewriting the file does not reach a loaded catalog: sYes stays "Yes" until the next Open.
  Write("[English]\nsAvailable=1\nsYes=Yes!\n[German]\nsAvailable=1\nsYes=Ja\n");
  EXPECT_EQ(m_catalog.Lookup("sYes"), "Yes");
  ASSERT_EQ(m_catalog.Open("German", m_file), CatalogStatus::Ok);
  EXPECT_EQ(m_catalog.Lookup("sYes"), "Ja");
  EXPECT_EQ(m_catalog.GetLanguages().size(), 2u);
  m_catalog.Dispose();
  EXPECT_EQ(m_catalog.Lookup("sYes"), "sYes");
  EXPECT_TRUE(m_catalog.GetLanguages().empty());
}

TEST_F(CatalogTest, LookupFormatFallsBackToTheText) {
  // sGood fits its one integer. sBad does not fit, and its text comes back unformatted instead of
  // an exception reaching the caller.
  Write("[English]\nsAvailable=1\nsGood=COM%d\nsBad=COM%s%n\n");
  ASSERT_EQ(m_catalog.Open("English", m_file), CatalogStatus::Ok);
  EXPECT_EQ(m_catalog.LookupFormat("sGood", {3LL}), "COM3");
  EXPECT_EQ(m_catalog.LookupFormat("sBad", {3LL}), "COM%s%n");
  EXPECT_EQ(m_catalog.LookupFormat("sMissing", {3LL}), "sMissing");
}

TEST_F(CatalogTest, ConcurrentLookupsAgree) {
  std::string content = "[English]\nsAvailable=1\n";
  for (int i = 0; i < 200; ++i) {
    content += "sKey" + std::to_string(i) + "=Text " + std::to_string(i) + "\n";
  }
  Write(content);
  ASSERT_EQ(m_catalog.Open("English", m_file), CatalogStatus::Ok);
  std::vector<std::thread> readers;
  // Each thread counts in its own element and the vector never grows meanwhile, so no lock is
  // needed. The counts are read after the joins.
  std::vector<int> mismatches(4, 0);
  for (int t = 0; t < 4; ++t) {
    readers.emplace_back([this, t, &mismatches] {
      for (int round = 0; round < 50; ++round) {
        for (int i = 0; i < 200; ++i) {
          // The upper-case key differs from the file's spelling, so the matching in any case is
          // exercised by all the threads at once.
          if (m_catalog.Lookup("SKEY" + std::to_string(i)) != "Text " + std::to_string(i)) {
            ++mismatches[static_cast<std::size_t>(t)];
          }
        }
      }
    });
  }
  for (std::thread& reader : readers) {
    reader.join();
  }
  EXPECT_EQ(mismatches, std::vector<int>(4, 0));
}

// A catalog opened from the file beside the test executable, as the program and the
// command-line tool open theirs.
TEST(CreateNationalStrings, OpensTheFileBesideTheExecutableOrShowsWhy) {
  // The same file, however the system spells the build's folder (a drive letter under Wine).
  EXPECT_EQ(DefaultCatalogPath().filename(), "DIZAZUZ.MSG");
  EXPECT_TRUE(std::filesystem::equivalent(DefaultCatalogPath(), test::BinDir() / "DIZAZUZ.MSG"));

  test::ScriptedUi ui;
  NationalStringList catalog;
  EXPECT_FALSE(CreateNationalStrings(catalog, "Klingon", ui));
  // The failure arrives as a question with a single Ok button, so it is recorded among the
  // questions.
  ASSERT_EQ(ui.questions.size(), 1u);
  EXPECT_EQ(ui.questions[0].text,
            CatalogFailureMessage(CatalogStatus::LanguageMissing, "Klingon", DefaultCatalogPath()));
  EXPECT_EQ(ui.questions[0].buttons, std::vector<DialogButton>{DialogButton::Ok});
  EXPECT_EQ(ui.questions[0].icon, MessageIcon::Error);

  EXPECT_TRUE(CreateNationalStrings(catalog, "english", ui));
  // The record is never cleared, so a count that is still 1 means the successful call asked
  // nothing.
  EXPECT_EQ(ui.questions.size(), 1u);
  EXPECT_NE(catalog.Lookup("sFileNew"), "sFileNew");
}

} // namespace
} // namespace dz
