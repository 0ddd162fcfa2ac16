#pragma once

// The built-in, constant description of the display models the editor knows. Every part
// reads a model's features through its product index, the row of ProductTable.

#include <array>
#include <cstdint>
#include <initializer_list>
#include <string_view>

namespace dz {

inline constexpr int kProductCount = 50;
inline constexpr std::uint8_t kDefaultProductIndex = 5;  // VEK-70
inline constexpr std::uint8_t kFallbackProductIndex = 6; // VEK-71, for unknown names

// A set of product indices 0 to 55, as the compatibility lists hold them.
class ProductSet {
public:
  constexpr ProductSet(std::initializer_list<int> indices) {
    for (const int index : indices) {
      m_bits |= std::uint64_t{1} << index;
    }
  }
  [[nodiscard]] constexpr bool Contains(int index) const {
    return index >= 0 && index <= 55 && ((m_bits >> index) & 1U) != 0;
  }

private:
  std::uint64_t m_bits = 0;
};

// One display model.
struct TProductRecord {
  std::string_view Name;      // upper case, at most 20 characters; empty for an empty row
  std::uint8_t BaseModel;     // the row whose selector entry stands for this model; 0: none
  std::uint8_t FamilyCode;    // groups the models 1 to 4; not read by the program
  std::int32_t MaxTextNumber; // texts 0 to MaxTextNumber are listed, saved and sent
  std::int32_t VariableCount; // variable digits can be entered only when above 0
  bool SpareFlag;
  bool HasTimeDate;       // time/date digits can be entered
  bool HasClock;          // a real-time clock that can be set
  bool HasKeyFeedback;    // the setup's KeyFeedback applies
  bool HasAcoustic;       // the alarm per text and the setup's TextFeedback apply
  bool HasPrint;          // the print flag per text applies and is marked in files
  bool HasAlarm;          // the alarm flag is marked in files
  ProductSet Compatible;  // products whose texts a display of this model accepts
  std::int32_t LineWidth; // characters per display line
  bool SpareFlag2;
};

// An entry of the window's product selector.
struct TBaseTypes {
  std::string_view Name;
  std::uint8_t ProductIndex;
};

// Indexed by product index; row 0 ("NONE") stands for no model.
extern const std::array<TProductRecord, kProductCount> ProductTable;

// The models the product selector offers, in its order.
extern const std::array<TBaseTypes, 9> ProductSelectorList;

// The row of `productIndex`, or row 0 for an index outside the table.
const TProductRecord& ProductRecord(int productIndex);

// The product index of a model designation, compared without letter case (a to z), spaces
// and trailing NULs; a name that matches no model gives 6 (VEK-71).
std::uint8_t FindProduct(std::string_view name);

// Whether texts made for `selectedIndex` may be written to a display of `attachedIndex`.
bool IsCompatible(int attachedIndex, int selectedIndex);

// The first selector position that offers `productIndex`, or 0 when none does.
int SelectorPositionOf(int productIndex);

// The model the product selector shows for `productIndex`: its base model, whose entry it
// is when the selector offers one; otherwise the selector shows that model as an entry of
// its own, after the offered ones. The texts keep their own model's line width either way.
std::uint8_t SelectorModelOf(int productIndex);
// Whether the selector offers an entry of that model.
bool SelectorOffers(int productIndex);

} // namespace dz
