// The sample text files shipped in examples/: written in the real text-file format (they
// load under either interface language and save back to the very same bytes), and rich
// enough that a newcomer sees every kind of character and both switches on a display.

#include "language/national_strings.h"
#include "support/file_bytes.h"
#include "support/scripted_ui.h"
#include "support/test_paths.h"
#include "texts/product_catalog.h"
#include "texts/td_texts.h"

#include <gtest/gtest.h>

#include <string>

namespace dz {
namespace {

struct Example {
  const char* name;
  const char* file;
  std::string nationalLetters; // code page 1252 letters the file must hold
};

struct Features {
  int usedTexts = 0;
  bool variable = false;
  bool timeDate = false;
  bool alarm = false;
  bool print = false;
  std::string text; // every line, joined
};

Features FeaturesOf(const TTdTexts& texts) {
  Features found;
  for (int text = 0; text < texts.Count(); ++text) {
    const TMessageRecord& message = texts.Items(text).Message;
    if (message.Lines[0].empty() && message.Lines[1].empty()) {
      continue;
    }
    ++found.usedTexts;
    for (std::size_t line = 0; line < kLinesPerText; ++line) {
      found.text += message.Lines[line] + "\n";
      found.variable |= message.Attributes[line].find(AttributeOf(ckVariable)) != std::string::npos;
      found.timeDate |= message.Attributes[line].find(AttributeOf(ckTimeDate)) != std::string::npos;
    }
    found.alarm |= texts.GetAlarm(text);
    found.print |= texts.GetPrint(text);
  }
  return found;
}

class ExampleFiles : public ::testing::TestWithParam<Example> {
protected:
  test::TempDir dir;
  test::ScriptedUi ui;
};

TEST_P(ExampleFiles, LoadUnderEitherLanguageAndSaveBackByteForByte) {
  const std::filesystem::path example = test::SourceDir() / "examples" / GetParam().file;
  const std::string original = test::ReadBytes(example);
  ASSERT_FALSE(original.empty()) << example;
  for (const char* language : {"English", "German"}) {
    NationalStringList catalog;
    ASSERT_EQ(catalog.Open(language, test::BinDir() / "DIZAZUZ.MSG"), CatalogStatus::Ok);
    TTdTexts texts{ui, catalog};
    ASSERT_TRUE(texts.LoadFromFile(example)) << language;
    EXPECT_EQ(ProductRecord(texts.ProductIndex).Name, "VEK-72P") << "the demo display's model";

    const Features found = FeaturesOf(texts);
    EXPECT_GE(found.usedTexts, 10);
    EXPECT_LE(found.usedTexts, 20);
    EXPECT_TRUE(found.variable && found.timeDate && found.alarm && found.print);
    for (const char letter : GetParam().nationalLetters) {
      EXPECT_NE(found.text.find(letter), std::string::npos)
          << "letter 0x" << std::hex << (static_cast<int>(letter) & 0xFF);
    }

    // What a display sends back for each text is the text itself: no character of the
    // samples shares its display byte with a variable or time/date digit.
    TTdTexts readBack{ui, catalog};
    ASSERT_TRUE(readBack.LoadFromFile(example));
    for (int text = 0; text < texts.Count(); ++text) {
      for (int line = 0; line < 2; ++line) {
        readBack.SetDisplayLine(text, line, texts.GetDisplayLine(text, line));
      }
      EXPECT_EQ(readBack.Items(text).Message, texts.Items(text).Message) << "text " << text;
    }

    const std::filesystem::path saved = dir.Path() / "saved.txt";
    ASSERT_TRUE(texts.SaveToFile(saved)) << language;
    EXPECT_EQ(test::ReadBytes(saved), original) << language;
  }
  EXPECT_TRUE(ui.infos.empty());
}

INSTANTIATE_TEST_SUITE_P(Shipped, ExampleFiles,
                         ::testing::Values(Example{"English", "texts-en.txt", "\xA3"},
                                           Example{"German", "texte-de.txt",
                                                   "\xE4\xF6\xFC\xC4\xD6\xDC"}),
                         [](const ::testing::TestParamInfo<Example>& shipped) {
                           return std::string(shipped.param.name);
                         });

} // namespace
} // namespace dz
