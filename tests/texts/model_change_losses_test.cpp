// What another model would take from the texts, named before the change.

#include "language/national_strings.h"
#include "support/scripted_ui.h"
#include "support/test_paths.h"
#include "texts/model_change_losses.h"
#include "texts/td_texts.h"

#include <gtest/gtest.h>

namespace dz {
namespace {

constexpr std::uint8_t kVek70 = 5;
constexpr std::uint8_t kVek72 = 9;
constexpr std::uint8_t kVek72P = 13;
constexpr std::uint8_t kVek91 = 45; // 24 characters a line, alarm but no print

class ModelChangeLossesTest : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_EQ(m_catalog.Open("English", test::BinDir() / "DIZAZUZ.MSG"), CatalogStatus::Ok);
  }
  NationalStringList m_catalog;
  test::ScriptedUi m_ui;
  TTdTexts m_texts{m_ui, m_catalog};
};

TEST_F(ModelChangeLossesTest, SwitchesWidthAndTextsPastTheLastAreNamed) {
  m_texts.SetProduct(kVek91);
  m_texts.SetLine(2, 0, std::string(24, 'w')); // fits 24, not 20
  m_texts.SetLine(150, 1, "kept by 72");
  m_texts.SetProduct(kVek72P);
  m_texts.SetAlarm(3, true);
  m_texts.SetPrint(4, true);
  m_texts.SetPrint(120, true);

  const struct {
    std::uint8_t from;
    std::uint8_t to;
    ModelChangeLosses losses;
  } cases[] = {
      // alarm switches, print switches, lines cut, texts past the last
      {kVek72P, kVek70, {{3}, {4}, {2}, {120, 150}}}, // loses all four kinds
      {kVek72P, kVek72, {{}, {4, 120}, {2}, {}}},     // no print switch on a VEK-72
      {kVek72, kVek72P, {{}, {}, {2}, {}}},           // VEK-72 keeps no print switch to lose
      {kVek91, kVek72P, {{}, {}, {2}, {}}},           // 24 characters to 20
      {kVek72P, kVek91, {{}, {4, 120}, {}, {}}},      // no print switch on a VEK-91
  };
  for (const auto& c : cases) {
    m_texts.SetProduct(c.from);
    EXPECT_EQ(LossesOfModelChange(m_texts, c.to), c.losses)
        << ProductRecord(c.from).Name << " to " << ProductRecord(c.to).Name;
  }
}

TEST_F(ModelChangeLossesTest, TheQuestionNamesEachKindOfLoss) {
  const std::string text =
      ModelChangeLossesText(ModelChangeLosses{{3}, {4, 5, 6}, {2}, {150}}, kVek70, m_catalog);
  for (const char* part :
       {"VEK-70", "alarm switches of texts 003", "print switches of texts 004 to 006",
        "20 characters", "texts 150, past its last text 99"}) {
    EXPECT_NE(text.find(part), std::string::npos) << part << " in " << text;
  }
  EXPECT_EQ(ModelChangeLossesText({}, kVek70, m_catalog), "");
}

} // namespace
} // namespace dz
