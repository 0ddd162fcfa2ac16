#pragma once

// The set of up to 200 texts of one display, with the display's setup, a print and an
// alarm flag per text and the selected product. Whether the texts are saved is not theirs
// to know: the window's document keeps that.
//
// A line exists in three forms:
// - stored: code page 1252 characters plus one attribute byte per character (GetLine);
// - edit: code page 850, the kind written with escapes: "#" before a variable digit, "^"
//   before a time/date digit (the text file's form);
// - display: the bytes the display shows, digits coded 0xF0-0xFF (variable) and 0xE0-0xE9
//   (time/date), and on the fonts 1 to 4 national letters replaced by placeholders.
//
// Text numbers are 0 to 199 and line numbers 0 and 1; the flag operations also accept 200.
// A number outside these ranges is a programming error and raises std::out_of_range.

#include "texts/load_changes.h"
#include "texts/product_catalog.h"
#include "texts/td_message.h"

#include <array>
#include <bitset>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace dz {

inline constexpr int kMaxTexts = 200;
inline constexpr int kTextFlagCount = 201;
inline constexpr std::size_t kSetupLength = 32;

// 1-based positions of the setup string that the program interprets; every other position
// is kept and sent back as the display gave it.
inline constexpr int kSetupFont = 1;         // "1" to "9", ":" for the fonts 1 to 10
inline constexpr int kSetupLightLevel = 2;   // "1" to "4": 20, 40, 60, 100 %
inline constexpr int kSetupKeyFeedback = 7;  // "0" or "1"
inline constexpr int kSetupTextFeedback = 8; // "0" or "1"
// The positions a text file holds, the only ones the user sets.
inline constexpr std::array<int, 4> kFileSetupPositions{kSetupFont, kSetupLightLevel,
                                                        kSetupKeyFeedback, kSetupTextFeedback};

// The setup to send a display when the collection's own did not come from one: the
// display's `displaySetup` (32 characters) with the file's positions from `ownSetup`.
std::string MergedSetup(std::string_view displaySetup, std::string_view ownSetup);

// TextFlags bits; the byte of a text reads 128 + print + alarm after Clear.
inline constexpr std::uint8_t kFlagPrint = 1;
inline constexpr std::uint8_t kFlagAlarm = 2;
inline constexpr std::uint8_t kFlagBase = 128;

// Everything a collection holds: what undoing a change of the whole collection (a read,
// another model) puts back.
struct TextsContent {
  std::uint8_t productIndex = kDefaultProductIndex;
  std::int32_t lineWidth = 0;
  std::string setup;
  bool setupFromDisplay = false;
  std::array<std::uint8_t, kTextFlagCount> textFlags{};
  std::array<TMessageRecord, kMaxTexts> messages;
  int count = 0;

  bool operator==(const TextsContent&) const = default;
};

// How many of the texts hold something on either line: what a transfer counts.
int TextsHoldingSomething(const TextsContent& content);

// A value everyone reads as a T and only `Owner` assigns.
template <typename T, typename Owner> class ReadOnlyField {
public:
  constexpr ReadOnlyField(T value) : m_value(value) {} // NOLINT(google-explicit-constructor)
  ReadOnlyField(const ReadOnlyField&) = default;
  ~ReadOnlyField() = default;
  constexpr operator T() const { return m_value; } // NOLINT(google-explicit-constructor)

private:
  friend Owner;
  ReadOnlyField& operator=(const ReadOnlyField&) = default;
  ReadOnlyField(ReadOnlyField&&) noexcept = default;
  ReadOnlyField& operator=(ReadOnlyField&&) noexcept = default;

  T m_value;
};

// `record` cut to `lineWidth`, without trailing spaces, its attributes fitted to the lines:
// how SetText stores a text.
TMessageRecord FittedToWidth(const TMessageRecord& record, std::int32_t lineWidth);

class TTdAbstractTexts {
public:
  virtual ~TTdAbstractTexts() = default;

  // The model (a row of ProductTable) and its characters per display line, read by
  // everyone and changed only by SetProduct, so that the two never drift apart. Clear
  // keeps the line width.
  ReadOnlyField<std::uint8_t, TTdAbstractTexts> ProductIndex{kDefaultProductIndex};
  ReadOnlyField<std::int32_t, TTdAbstractTexts> LineWidth{0};
  std::string Setup; // the display's setup string, at most 32 characters
  // Setup holds what a display sent, all 32 positions. Otherwise (after Clear, a file
  // load) only the interpreted positions are the user's, and a write keeps the display's
  // own values in the others.
  bool SetupFromDisplay = false;
  std::array<std::uint8_t, kTextFlagCount> TextFlags{};
  // Texts in which a read from a display put "?" for characters the stored code page lacks
  // (the display's graphics), so the writers can name them. Cleared by Clear.
  std::bitset<kMaxTexts> LostCharacters;
  // The numbers of the texts the last load found but could not hold, as a display has no
  // such text. Cleared by Clear.
  std::vector<int> NotLoaded;
  // What the last load of a text file changed of its texts, until they are saved as a text
  // file. Cleared by Clear.
  LoadChanges ReaderChanges;

  [[nodiscard]] const TTdMessageType& Items(int textIndex) const {
    return m_items.at(Index(textIndex));
  }
  // Texts appended by AddText since the last Clear.
  [[nodiscard]] int Count() const { return m_count; }

  [[nodiscard]] TextsContent Content() const;
  // Puts `content` back as it was taken, texts uncut.
  void SetContent(const TextsContent& content);

  // The model these texts are for, with the characters per line they are edited and sent
  // with: the two always change together. The width is the model's own unless given (the
  // window edits a model with its selector entry's width, a display run keeps the wire's).
  void SetProduct(std::uint8_t productIndex, std::int32_t lineWidth) {
    ProductIndex = productIndex;
    LineWidth = lineWidth;
  }
  void SetProduct(std::uint8_t productIndex) {
    SetProduct(productIndex, ProductRecord(productIndex).LineWidth);
  }

  // The line as the display shows it, exactly LineWidth bytes. Raises TextRangeError
  // ("sTextAttributeError") for a damaged attribute byte.
  [[nodiscard]] virtual std::string GetDisplayLine(int textIndex, int lineIndex) const = 0;
  // Stores a line received from the display (at most 255 bytes; a NUL ends it).
  virtual void SetDisplayLine(int textIndex, int lineIndex, std::string_view displayLine) = 0;
  // The stored line (code page 1252).
  [[nodiscard]] virtual std::string GetLine(int textIndex, int lineIndex) const;
  // Stores `text` (1252, at most 255 characters kept) unchanged, every character normal.
  virtual void SetLine(int textIndex, int lineIndex, std::string_view text);
  // The line in edit form (code page 850). A normal "#" is written "##", which reads back
  // as a variable-kind "#" that the display shows alike; a normal "^" has no edit form and
  // is left out.
  [[nodiscard]] virtual std::string GetEditLine(int textIndex, int lineIndex) const = 0;

  [[nodiscard]] virtual bool GetPrint(int textIndex) const = 0;
  virtual void SetPrint(int textIndex, bool on) = 0;
  [[nodiscard]] virtual bool GetAlarm(int textIndex) const = 0;
  virtual void SetAlarm(int textIndex, bool on) = 0;

  // The text file. Both show their own failure message and return false.
  virtual bool LoadFromFile(const std::filesystem::path& fileName) = 0;
  virtual bool SaveToFile(const std::filesystem::path& fileName) = 0;

  // Appends a text in edit form (code page 850), lines separated by carriage returns, at
  // Items(Count()). Raises TextRangeError ("sToManyTexts") when 200 texts are there.
  virtual void AddText(std::string_view editText) = 0;
  // Replaces text `textIndex` by `record` fitted to LineWidth (FittedToWidth).
  virtual void SetText(int textIndex, const TMessageRecord& record);
  // Stores `record` as it is, uncut: a text taken from the collection and put back whole
  // keeps every byte, whatever the window's line width.
  void SetMessage(int textIndex, const TMessageRecord& record) {
    MutableItem(textIndex).Message = record;
  }
  // Default setup, all flags off, product 5 (the line width stays), no texts.
  virtual void Clear() = 0;

  // The marks of the text's flags that its product shows in the text file's separator
  // line, in code page 1252 as they are written there.
  [[nodiscard]] virtual std::string GetFlagMarks(int textIndex) const = 0;
  // The flag description shown in the list of texts (UTF-8): alarm, then CR and print.
  [[nodiscard]] virtual std::string GetFlagCaption(int textIndex) const = 0;

  // The display font 1 to 10 of the setup (1 when the setup has none).
  [[nodiscard]] int NationalSetIndex() const;
  // National letters (code page 850) to the placeholders of fonts 1 to 4, and back.
  [[nodiscard]] std::string ToDeviceCharset(std::string_view s) const;
  [[nodiscard]] std::string FromDeviceCharset(std::string_view s) const;

  // A character of the setup by 1-based position; a space where the setup is shorter.
  [[nodiscard]] char SetupValue(int position) const;
  void SetSetupValue(int position, char value);

protected:
  TTdMessageType& MutableItem(int textIndex) { return m_items.at(Index(textIndex)); }
  static std::size_t Index(int number) { return static_cast<std::size_t>(number); }

  std::array<TTdMessageType, kMaxTexts> m_items;
  int m_count = 0;
};

} // namespace dz
