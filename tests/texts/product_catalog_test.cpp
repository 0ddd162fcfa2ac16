/*
 * Pins the product table and the lookups built on it: finding a row by its designation, deciding
 * whether one model accepts texts made for another, and placing a model in the selector. Row
 * indexes are written out as plain numbers, so inserting or moving a row breaks these
 * expectations. Rows without a name are gaps in the table, and the loops treat them apart from the
 * models.
 */
#include "texts/product_catalog.h"

#include <gtest/gtest.h>

#include <string>

namespace dz {
namespace {

// Case, blanks and trailing NULs do not count in the comparison. Whatever then matches no name
// gives row 6, not an error or -1, so a caller cannot tell an unknown name from row 6's own.
TEST(FindProductTest, NormalisesTheDesignationBeforeComparing) {
  const struct {
    // The names are std::string with an explicit length where NULs must survive. The last literal
    // is split because "\070" would be read as a single octal escape, the character 8.
    std::string name;
    int expected;
  } cases[] = {
      {"VEK-72 /N", 10},
      {"vek-72 /n", 10},
      {"VEK-72/N", 10},
      {std::string{"VEK-72 /N\0\0", 11}, 10},
      {" V E K - 9 1 ", 45},
      {"NONE", 0},
      {"VEK-72P /W", 6}, // looks like a model, is none
      {"VEK72", 6},
      {"", 6},
      {"   ", 6},
      {std::string{"\0\0", 2}, 6},
      {std::string{"VEK-\0"
                   "70",
                   7},
       6}, // only trailing NULs go
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FindProduct(c.name), c.expected) << '"' << c.name << '"';
  }
}

TEST(FindProductTest, FindsEveryNamedRowByItsOwnName) {
  for (int index = 0; index < kProductCount; ++index) {
    if (!ProductTable[index].Name.empty()) {
      EXPECT_EQ(FindProduct(ProductTable[index].Name), index);
    }
  }
}

// An index of -1 on either side gives false.
TEST(IsCompatibleTest, FollowsTheCompatibilityGroups) {
  const struct {
    int attached;
    int selected;
    bool expected;
  } cases[] = {
      {9, 21, true},   {21, 9, true},  {9, 13, false}, {6, 33, true},  {33, 6, true},
      {37, 39, false}, {17, 29, true}, {45, 9, false}, {5, 56, false}, {5, -1, false},
      {50, 0, false},  {-1, 0, false}, {3, 0, true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(IsCompatible(c.attached, c.selected), c.expected)
        << c.attached << " accepting " << c.selected;
  }
}

TEST(IsCompatibleTest, EveryNamedModelAcceptsItsOwnTexts) {
  for (int index = 0; index < kProductCount; ++index) {
    if (!ProductTable[index].Name.empty()) {
      EXPECT_TRUE(IsCompatible(index, index)) << index;
    }
  }
}

// Zero is no clear sign of a missing entry: rows 5, 37 and 0 all give it.
TEST(SelectorPositionOfTest, GivesTheSelectorEntryOrZero) {
  EXPECT_EQ(SelectorPositionOf(5), 0);
  EXPECT_EQ(SelectorPositionOf(13), 4);
  EXPECT_EQ(SelectorPositionOf(34), 8);
  EXPECT_EQ(SelectorPositionOf(37), 0);
  EXPECT_EQ(SelectorPositionOf(0), 0);
}

// MaxTextNumber is the highest number, not a count: numbering starts at 0, so 199 means 200 texts.
// A named row not listed here must have 189.
TEST(ProductTableTest, LineWidthsAndTextRangesFollowTheModels) {
  for (int index = 0; index < kProductCount; ++index) {
    const TProductRecord& row = ProductTable[index];
    EXPECT_EQ(row.LineWidth, index == 45 ? 24 : 20) << index;
    if (row.Name.empty()) {
      EXPECT_EQ(row.MaxTextNumber, 0) << index;
      EXPECT_TRUE(row.HasAlarm) << index;
    } else if (index == 1 || index == 2 || index == 5) {
      EXPECT_EQ(row.MaxTextNumber, 99) << index;
    } else if (index == 0 || index == 6 || index == 33 || index == 45) {
      EXPECT_EQ(row.MaxTextNumber, 199) << index;
    } else {
      EXPECT_EQ(row.MaxTextNumber, 189) << index;
    }
  }
}

TEST(ProductTableTest, KnowsThirtyFourModelsBesidesNone) {
  int named = 0;
  for (const TProductRecord& row : ProductTable) {
    named += row.Name.empty() ? 0 : 1;
  }
  // Row 0, NONE, has a name too and is counted: 34 models and NONE make 35.
  EXPECT_EQ(named, 35);
}

TEST(ProductTableTest, FeaturesOfSampleModels) {
  const TProductRecord& vek72p = ProductTable[13];
  EXPECT_EQ(vek72p.Name, "VEK-72P");
  EXPECT_TRUE(vek72p.HasPrint && vek72p.HasAlarm && vek72p.HasClock && vek72p.HasTimeDate);
  const TProductRecord& vek82 = ProductTable[37];
  EXPECT_FALSE(vek82.HasClock);
  EXPECT_FALSE(vek82.HasPrint);
  const TProductRecord& vek71p = ProductTable[7];
  EXPECT_TRUE(vek71p.HasPrint);
  EXPECT_FALSE(vek71p.HasAlarm);
  EXPECT_EQ(ProductTable[10].BaseModel, 9);
  EXPECT_EQ(ProductTable[17].BaseModel, 0);
  EXPECT_EQ(ProductTable[2].VariableCount, 8);
  EXPECT_EQ(ProductTable[5].VariableCount, 0);
}

TEST(ProductSelectorListTest, EntriesNameTheirOwnRows) {
  ASSERT_EQ(ProductSelectorList.size(), 9U);
  for (const TBaseTypes& entry : ProductSelectorList) {
    EXPECT_EQ(ProductTable[entry.ProductIndex].Name, entry.Name);
    // Each selector entry is its own base model, unlike a variant such as row 10, which points to
    // row 9.
    EXPECT_EQ(ProductTable[entry.ProductIndex].BaseModel, entry.ProductIndex);
  }
}

} // namespace
} // namespace dz
