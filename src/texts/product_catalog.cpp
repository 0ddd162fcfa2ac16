/*
 * Holds the model table and the selector list as constant data and answers lookups over them. An
 * index leads to a row, and from that row come the texts a display accepts and the base model that
 * stands for a variant; names go the other way, from a designation to an index. A row's position
 * is its product index, and BaseModel, the compatibility sets and the selector list refer to rows
 * by that number, so inserting or moving a row would silently redirect them.
 */
#include "texts/product_catalog.h"

#include <algorithm>

#include "common/strings.h"

#include <string>

namespace dz {

// Fields: Name, BaseModel, FamilyCode, MaxTextNumber, VariableCount, SpareFlag,
// HasTimeDate, HasClock, HasKeyFeedback, HasAcoustic, HasPrint, HasAlarm, Compatible,
// LineWidth, SpareFlag2. The rows without a name are kept as the catalog has them.
// clang-format off
const std::array<TProductRecord, kProductCount> ProductTable{{
    /*  0 */ {"NONE", 0, 0, 199, 0, false, false, false, false, false, false, false, {0}, 20, false},
    /*  1 */ {"VEK-50", 0, 1, 99, 0, false, false, false, false, false, false, false, {1}, 20, false},
    /*  2 */ {"VEK-51", 0, 1, 99, 8, false, false, false, false, false, false, false, {2}, 20, false},
    /*  3 */ {"", 0, 0, 0, 0, false, false, false, false, false, false, true, {0}, 20, false},
    /*  4 */ {"", 0, 0, 0, 0, false, false, false, false, false, false, true, {0}, 20, false},
    /*  5 */ {"VEK-70", 5, 2, 99, 0, true, false, false, false, false, false, false, {5}, 20, true},
    /*  6 */ {"VEK-71", 6, 2, 199, 16, true, false, false, false, false, false, false, {6, 33}, 20, true},
    /*  7 */ {"VEK-71P", 7, 2, 189, 16, true, true, true, false, false, true, false, {7, 34}, 20, true},
    /*  8 */ {"", 0, 0, 0, 0, false, false, false, false, false, false, true, {0}, 20, false},
    /*  9 */ {"VEK-72", 9, 2, 189, 16, true, true, true, true, true, false, true, {9, 10, 11, 12, 21, 22, 23, 24}, 20, true},
    /* 10 */ {"VEK-72 /N", 9, 2, 189, 16, true, true, true, true, true, false, true, {9, 10, 11, 12, 21, 22, 23, 24}, 20, true},
    /* 11 */ {"VEK-72 /K", 9, 2, 189, 16, true, true, true, true, true, false, true, {9, 10, 11, 12, 21, 22, 23, 24}, 20, true},
    /* 12 */ {"VEK-72 /T", 9, 2, 189, 16, true, true, true, true, true, false, true, {9, 10, 11, 12, 21, 22, 23, 24}, 20, true},
    /* 13 */ {"VEK-72P", 13, 2, 189, 16, true, true, true, true, true, true, true, {13, 14, 15, 16, 25, 26, 27, 28}, 20, true},
    /* 14 */ {"VEK-72P /N", 13, 2, 189, 16, true, true, true, true, true, true, true, {13, 14, 15, 16, 25, 26, 27, 28}, 20, true},
    /* 15 */ {"VEK-72P /K", 13, 2, 189, 16, true, true, true, true, true, true, true, {13, 14, 15, 16, 25, 26, 27, 28}, 20, true},
    /* 16 */ {"VEK-72P /T", 13, 2, 189, 16, true, true, true, true, true, true, true, {13, 14, 15, 16, 25, 26, 27, 28}, 20, true},
    /* 17 */ {"VEK-72P /V", 0, 3, 189, 16, true, true, true, true, true, false, true, {17, 29}, 20, false},
    /* 18 */ {"", 0, 0, 0, 0, false, false, false, false, false, false, true, {0}, 20, false},
    /* 19 */ {"", 0, 0, 0, 0, false, false, false, false, false, false, true, {0}, 20, false},
    /* 20 */ {"", 0, 0, 0, 0, false, false, false, false, false, false, true, {0}, 20, false},
    /* 21 */ {"VEK-74", 21, 2, 189, 16, true, true, true, true, true, false, true, {9, 10, 11, 12, 21, 22, 23, 24}, 20, true},
    /* 22 */ {"VEK-74 /N", 21, 2, 189, 16, true, true, true, true, true, false, true, {9, 10, 11, 12, 21, 22, 23, 24}, 20, true},
    /* 23 */ {"VEK-74 /K", 21, 2, 189, 16, true, true, true, true, true, false, true, {9, 10, 11, 12, 21, 22, 23, 24}, 20, true},
    /* 24 */ {"VEK-74 /T", 21, 2, 189, 16, true, true, true, true, true, false, true, {9, 10, 11, 12, 21, 22, 23, 24}, 20, true},
    /* 25 */ {"VEK-74P", 25, 2, 189, 16, true, true, true, true, true, true, true, {13, 14, 15, 16, 25, 26, 27, 28}, 20, true},
    /* 26 */ {"VEK-74P /N", 25, 2, 189, 16, true, true, true, true, true, true, true, {13, 14, 15, 16, 25, 26, 27, 28}, 20, true},
    /* 27 */ {"VEK-74P /K", 25, 2, 189, 16, true, true, true, true, true, true, true, {13, 14, 15, 16, 25, 26, 27, 28}, 20, true},
    /* 28 */ {"VEK-74P /T", 25, 2, 189, 16, true, true, true, true, true, true, true, {13, 14, 15, 16, 25, 26, 27, 28}, 20, true},
    /* 29 */ {"VEK-74P /V", 0, 3, 189, 16, true, true, true, true, true, false, true, {17, 29}, 20, false},
    /* 30 */ {"", 0, 0, 0, 0, false, false, false, false, false, false, true, {0}, 20, false},
    /* 31 */ {"", 0, 0, 0, 0, false, false, false, false, false, false, true, {0}, 20, false},
    /* 32 */ {"", 0, 0, 0, 0, false, false, false, false, false, false, true, {0}, 20, false},
    /* 33 */ {"VEK-75", 33, 2, 199, 16, true, false, false, false, false, false, false, {6, 33}, 20, true},
    /* 34 */ {"VEK-75P", 34, 2, 189, 16, true, true, true, false, false, true, false, {7, 34}, 20, true},
    /* 35 */ {"", 0, 0, 0, 0, false, false, false, false, false, false, true, {0}, 20, false},
    /* 36 */ {"", 0, 0, 0, 0, false, false, false, false, false, false, true, {0}, 20, false},
    /* 37 */ {"VEK-82", 37, 3, 189, 16, true, true, false, true, true, false, true, {37}, 20, false},
    /* 38 */ {"VEK-82 /W", 37, 3, 189, 16, true, true, true, true, true, false, true, {38}, 20, false},
    /* 39 */ {"VEK-82P", 39, 3, 189, 16, true, true, false, true, true, true, true, {39}, 20, false},
    /* 40 */ {"VEK-82P /W", 39, 3, 189, 16, true, true, true, true, true, true, true, {40}, 20, false},
    /* 41 */ {"VEK-84", 41, 3, 189, 16, true, true, false, true, true, false, true, {41}, 20, false},
    /* 42 */ {"VEK-84 /W", 41, 3, 189, 16, true, true, true, true, true, false, true, {42}, 20, false},
    /* 43 */ {"VEK-84P", 43, 3, 189, 16, true, true, false, true, true, true, true, {43}, 20, false},
    /* 44 */ {"VEK-84P /W", 43, 3, 189, 16, true, true, true, true, true, true, true, {44}, 20, false},
    /* 45 */ {"VEK-91", 45, 4, 199, 16, false, true, true, false, false, false, true, {45}, 24, false},
    /* 46 */ {"", 0, 0, 0, 0, false, false, false, false, false, false, true, {0}, 20, false},
    /* 47 */ {"", 0, 0, 0, 0, false, false, false, false, false, false, true, {0}, 20, false},
    /* 48 */ {"", 0, 0, 0, 0, false, false, false, false, false, false, true, {0}, 20, false},
    /* 49 */ {"", 0, 0, 0, 0, false, false, false, false, false, false, true, {0}, 20, false},
}};
// clang-format on

const std::array<TBaseTypes, 9> ProductSelectorList{{
    {"VEK-70", 5},
    {"VEK-71", 6},
    {"VEK-71P", 7},
    {"VEK-72", 9},
    {"VEK-72P", 13},
    {"VEK-74", 21},
    {"VEK-74P", 25},
    {"VEK-75", 33},
    {"VEK-75P", 34},
}};

// Both -1 and 50 give row 0, NONE, with 20 characters a line and texts up to 199, so the reference
// can be used without a test. A caller that must tell a bad index from a real 0 has to check the
// range itself, as IsCompatible does.
const TProductRecord& ProductRecord(int productIndex) {
  const bool inTable = productIndex >= 0 && productIndex < kProductCount;
  return ProductTable[static_cast<std::size_t>(inTable ? productIndex : 0)];
}

// Returns the first row from the top whose name matches, so "vek-72 /n" gives 10 and "none" gives
// 0. The fallback 6 is also the index of a real VEK-71, so the result alone does not show whether
// the name was known.
std::uint8_t FindProduct(std::string_view name) {
  // Only the wanted name is put in upper case. The rows are compared as written, apart from
  // spaces, so a new row with a small letter in its name would never be found.
  std::string wanted = RemoveSpaces(UpperCaseAscii(name));
  // A designation read from a display's fixed-width field may be padded with NULs.
  while (!wanted.empty() && wanted.back() == '\0') {
    // Only NULs at the end go; one inside the name stays and keeps it from matching.
    wanted.pop_back();
  }
  // A field of nothing but spaces and NULs ends up here.
  if (wanted.empty()) {
    return kFallbackProductIndex;
  }
  for (std::size_t index = 0; index < ProductTable.size(); ++index) {
    const std::string_view rowName = ProductTable[index].Name;
    if (!rowName.empty() && RemoveSpaces(rowName) == wanted) {
      return static_cast<std::uint8_t>(index);
    }
  }
  return kFallbackProductIndex;
}

bool IsCompatible(int attachedIndex, int selectedIndex) {
  // ProductRecord would turn a bad index into row 0, whose set holds 0, and the answer would be
  // that texts of model 0 fit a display outside the table. The selected index needs no such test,
  // because Contains refuses numbers outside 0 to 55.
  if (attachedIndex < 0 || attachedIndex >= kProductCount) {
    return false;
  }
  // The set asked is the attached display's. That of 9 (VEK-72) holds 21, so it takes VEK-74
  // texts, but not 13; that of 38 holds only 38 and refuses even its base model 37.
  return ProductRecord(attachedIndex).Compatible.Contains(selectedIndex);
}

// Position 0 is also the place of VEK-70, so SelectorOffers has to tell the two meanings apart. A
// variant is not in the list: 14 gives 0, while its base model 13, from SelectorModelOf, gives 4.
int SelectorPositionOf(int productIndex) {
  for (std::size_t position = 0; position < ProductSelectorList.size(); ++position) {
    if (ProductSelectorList[position].ProductIndex == productIndex) {
      return static_cast<int>(position);
    }
  }
  return 0;
}

std::uint8_t SelectorModelOf(int productIndex) {
  // 10 (VEK-72 /N) gives 9, while 17 has base 0 and gives itself. The result need not be in the
  // selector: 38 gives 37, which SelectorOffers denies.
  const std::uint8_t base = ProductRecord(productIndex).BaseModel;
  return base != 0 ? base : static_cast<std::uint8_t>(productIndex);
}

bool SelectorOffers(int productIndex) {
  // Compares the index as given and does not go through the base model, so 10 is not offered
  // although 9 is.
  return std::any_of(
      ProductSelectorList.begin(), ProductSelectorList.end(),
      [productIndex](const TBaseTypes& entry) { return entry.ProductIndex == productIndex; });
}

} // namespace dz
