// What the display shows of a text, with a fixed clock.

#include "support/scripted_ui.h"
#include "texts/display_preview.h"
#include "texts/td_texts.h"

#include "catalog_fixture.h"

#include <gtest/gtest.h>

namespace dz {
namespace {

class DisplayPreviewTest : public test::CatalogTest {
protected:
  void SetUp() override {
    CatalogTest::SetUp();
    m_texts.SetProduct(kDefaultProductIndex);
  }
  // Rebuilds text 0 on each call, so one test can preview several texts or fonts in turn. Clear
  // puts product and setup back to their defaults, which is why both are set again before the text
  // is added.
  std::array<std::string, 2> Preview(std::string_view editText,
                                     VariableSample sample = VariableSample::Zeros) {
    m_texts.Clear();
    m_texts.SetProduct(kDefaultProductIndex);
    m_texts.SetSetupValue(kSetupFont, m_font);
    m_texts.AddText(editText);
    return DisplayPreview(m_texts, 0, kTime, sample);
  }

  static constexpr PreviewTime kTime{.year = 2026, .month = 12, .day = 5, .hour = 14, .minute = 37};
  char m_font = '5';
  TTdTexts m_texts{m_ui, m_catalog};
};

TEST_F(DisplayPreviewTest, TimeAndDateDigitsShowTheClock) {
  // The digit after "^" picks a place of the clock, counted up from the minute's units: ^1^0 is
  // the minute 37, ^3^2 the hour 14, ^5^4 the day, padded to 05, ^7^6 the month and ^9^8 the last
  // two digits of the year.
  EXPECT_EQ(Preview("^3^2:^1^0\r^5^4.^7^6.^9^8")[0], "14:37");
  EXPECT_EQ(Preview("^3^2:^1^0\r^5^4.^7^6.^9^8")[1], "05.12.26");
}

TEST_F(DisplayPreviewTest, VariableDigitsShowTheSample) {
  EXPECT_EQ(Preview("T #1#2.#A\r#F")[0], "T 00.0");
  // Counting numbers the variable digits in order of appearance, whatever digit was typed: #1, #2
  // and #A show 1, 2 and 3, and the count runs on into the second line, where #F shows 4.
  const auto counting = Preview("T #1#2.#A\r#F", VariableSample::Counting);
  EXPECT_EQ(counting[0], "T 12.3");
  EXPECT_EQ(counting[1], "4");
}

TEST_F(DisplayPreviewTest, SevenBitFontsDrawTheirNationalLetters) {
  const struct {
    char font;
    const char* edit; // code page 850
    const char* shown;
  } cases[] = {
      {'4', "}", "ü"},   {'4', "\x81", "ü"}, // ü goes as "}" and comes out as ü
      {'4', "{|", "äö"}, {'1', "}", "å"},    {'3', "[", "Ä"},
      {'2', "}", "}"},   {'5', "}", "}"},    {'5', "\x81", "ü"},
  };
  for (const auto& c : cases) {
    m_font = c.font;
    EXPECT_EQ(Preview(c.edit)[0], c.shown) << "font " << c.font << ": " << c.edit;
  }
}

} // namespace
} // namespace dz
