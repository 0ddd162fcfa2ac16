#include "texts/text_file.h"
#include "common/quoted_input.h"

#include "common/strings.h"
#include "common/utf8_check.h"
#include "language/national_strings.h"
#include "platform/code_pages.h"
#include "platform/replacing_file.h"
#include "platform/ui_services.h"
#include "texts/display_characters.h"
#include "texts/file_not_opened.h"
#include "texts/load_changes.h"
#include "texts/product_catalog.h"
#include "texts/td_abstract_texts.h"
#include "texts/text_line_reader.h"
#include "texts/texts_not_carried.h"
#include "texts/write_failure.h"

#include <algorithm>
#include <cerrno>
#include <memory>
#include <optional>
#include <vector>

namespace dz {
namespace {

constexpr int kHeaderLines = 5;
constexpr std::size_t kSeparatorWidth = 20;
constexpr std::string_view kLineEnd = "\r\n";
constexpr std::array<int, kHeaderLines> kHeaderSetupPositions{
    0, kSetupFont, kSetupLightLevel, kSetupKeyFeedback, kSetupTextFeedback};

// A catalog text in the file's code page, 1252.
std::string FileText(const NationalStringList& catalog, std::string_view key) {
  return Utf8ToCp1252(catalog.Lookup(key));
}

std::string HeaderKey(int k) {
  return "sFileTopText" + std::to_string(k);
}

// The result of a file operation: a message to show once the busy cursor is gone.
using Failure = std::optional<std::string>;

// ---- Saving ----------------------------------------------------------------------------

std::string HeaderLine(const TTdAbstractTexts& texts, const NationalStringList& catalog, int k) {
  std::string line = FileText(catalog, HeaderKey(k));
  if (k == 0) {
    line += ProductRecord(texts.ProductIndex).Name;
  } else {
    line += texts.SetupValue(kHeaderSetupPositions[static_cast<std::size_t>(k)]);
  }
  return line;
}

std::string Group(const TTdAbstractTexts& texts, int textIndex) {
  std::string separator = "-- " + ZeroPaddedNumber(textIndex, 3) + " --";
  separator += texts.GetFlagMarks(textIndex);
  if (separator.size() < kSeparatorWidth) {
    separator.append(kSeparatorWidth - separator.size(), '-');
  }
  std::string group = separator;
  for (int line = 0; line < static_cast<int>(kLinesPerText); ++line) {
    group += kLineEnd;
    group += texts.GetEditLine(textIndex, line);
  }
  return group += kLineEnd;
}

namespace {

Failure WriteTextFileAs(const TTdAbstractTexts& texts, const std::filesystem::path& fileName,
                        const NationalStringList& catalog, WriteRule rule, mode_t newFileMode) {
  ReplacingFileWriter writer;
  if (!writer.Open(fileName, rule, newFileMode)) {
    return OpenFailureText(writer, catalog, fileName);
  }
  for (int k = 0; k < kHeaderLines; ++k) {
    if (!writer.Write(HeaderLine(texts, catalog, k) + std::string{kLineEnd})) {
      return WriteFailureText(writer, catalog, "sNotAbleToSavePrint", fileName);
    }
  }
  const int last = ProductRecord(texts.ProductIndex).MaxTextNumber;
  for (int textIndex = 0; textIndex <= last; ++textIndex) {
    if (!writer.Write(Group(texts, textIndex))) {
      return WriteFailureText(
          writer, catalog, textIndex < last ? "sNotAbleToSavePrint" : "sFileWriteError", fileName);
    }
  }
  if (!writer.Commit()) {
    return WriteFailureText(writer, catalog, "sFileWriteError", fileName);
  }
  return std::nullopt;
}

} // namespace

Failure WriteTextFile(const TTdAbstractTexts& texts, const std::filesystem::path& fileName,
                      const NationalStringList& catalog) {
  constexpr mode_t kAsCreated = 0666; // less the umask, as any new file
  return WriteTextFileAs(texts, fileName, catalog, WriteRule::AsPlainRewrite, kAsCreated);
}

// ---- Loading ---------------------------------------------------------------------------

// What the reader needs of the catalog, looked up once per load. The words of every
// language count, so that a file loads whichever language it was written under; the
// current language's marks come first where two languages use one letter differently.
struct FileWords {
  std::array<std::vector<std::string>, kHeaderLines> headerKeys; // spaces removed, case kept
  std::vector<std::pair<std::string, std::uint8_t>> marks;       // mark text, flag bit
};

std::vector<std::string> EveryLanguageFileText(const NationalStringList& catalog,
                                               std::string_view key) {
  std::vector<std::string> texts = catalog.LookupEveryLanguage(key);
  if (texts.empty()) {
    texts.push_back(std::string{key}); // what Lookup gives for a missing text
  }
  for (std::string& text : texts) {
    text = Utf8ToCp1252(text);
  }
  return texts;
}

// Files saved under German before every language wrote the same words carry these header
// texts and print mark. People keep such files, so they still load; the mark comes last,
// after every catalog meaning of its letter.
constexpr std::array<std::string_view, kHeaderLines> kEarlierGermanHeaders{
    "PRODUKTTYP=", "ZEICHENSATZ=", "HELLIGKEIT=", "TASTENKLICK=", "TEXTSIGNAL="};
constexpr std::string_view kEarlierGermanPrintMark = "D";

FileWords LookUpFileWords(const NationalStringList& catalog) {
  FileWords words;
  for (int k = 0; k < kHeaderLines; ++k) {
    auto& keys = words.headerKeys[static_cast<std::size_t>(k)];
    for (const std::string& text : EveryLanguageFileText(catalog, HeaderKey(k))) {
      keys.push_back(RemoveSpaces(text));
    }
    keys.emplace_back(kEarlierGermanHeaders[static_cast<std::size_t>(k)]);
  }
  const std::vector<std::string> print = EveryLanguageFileText(catalog, "sPrintToggle");
  const std::vector<std::string> alarm = EveryLanguageFileText(catalog, "sTextAlarmToggle");
  words.marks = {{print.front(), kFlagPrint}, {alarm.front(), kFlagAlarm}};
  for (std::size_t i = 1; i < print.size(); ++i) {
    words.marks.emplace_back(print[i], kFlagPrint);
  }
  for (std::size_t i = 1; i < alarm.size(); ++i) {
    words.marks.emplace_back(alarm[i], kFlagAlarm);
  }
  words.marks.emplace_back(kEarlierGermanPrintMark, kFlagPrint);
  return words;
}

bool EndsHeader(std::string_view normalised) {
  return !normalised.empty() &&
         (normalised.front() == '-' || (normalised.front() >= '0' && normalised.front() <= '9'));
}

bool IsOneOf(char value, std::string_view allowed) {
  return allowed.find(value) != std::string_view::npos;
}

// Whether `name` (spaces removed, upper-cased) names a model: FindProduct takes any other
// name as its fallback model.
bool NamesAModel(std::string_view name, std::uint8_t found) {
  return name.empty() || found != kFallbackProductIndex ||
         RemoveSpaces(UpperCaseAscii(ProductRecord(found).Name)) == name;
}

void ApplyHeaderValue(TTdAbstractTexts& texts, int k, std::string_view value) {
  if (k == 0) {
    const std::uint8_t found = FindProduct(value);
    texts.SetProduct(found);
    texts.ReaderChanges.unknownModel = NamesAModel(value, found) ? "" : std::string{value};
    return;
  }
  static constexpr std::array<std::string_view, kHeaderLines> kAllowed{"", "123456789:", "1234",
                                                                       "01", "01"};
  const auto index = static_cast<std::size_t>(k);
  if (!value.empty() && IsOneOf(value.front(), kAllowed[index])) {
    texts.SetSetupValue(kHeaderSetupPositions[index], value.front());
  }
}

void ReadHeaderLine(TTdAbstractTexts& texts, const FileWords& words, std::string_view normalised) {
  for (int k = 0; k < kHeaderLines; ++k) {
    const std::vector<std::string>& keys = words.headerKeys[static_cast<std::size_t>(k)];
    // An empty key would match every line; such a catalog cannot mark a header.
    const bool found = std::any_of(keys.begin(), keys.end(), [normalised](const std::string& key) {
      return !key.empty() && normalised.find(key) != std::string_view::npos;
    });
    if (!found) {
      continue;
    }
    const auto equals = normalised.find('=');
    ApplyHeaderValue(texts, k,
                     equals == std::string_view::npos ? normalised : normalised.substr(equals + 1));
  }
}

bool IsHeaderLine(const FileWords& words, std::string_view normalised) {
  return std::any_of(
      words.headerKeys.begin(), words.headerKeys.end(), [normalised](const auto& keys) {
        return std::any_of(keys.begin(), keys.end(), [normalised](const std::string& key) {
          return !key.empty() && normalised.find(key) != std::string_view::npos;
        });
      });
}

bool IsWholeText(char c, std::string_view text) {
  return text.size() == 1 && text.front() == c;
}

// Text numbers past the display's range that a load names when it skips them; a longer
// number, or more of them, is no text a person numbered.
constexpr long long kNamedNumbers = 100000;
constexpr std::size_t kMaxNamedTexts = 1000;

struct Separator {
  std::optional<int> number;       // empty: no digits, or not a text number
  std::optional<long long> beyond; // the number of a text no display holds
  bool print = false;
  bool alarm = false;
};

Separator ReadSeparator(std::string_view line, const FileWords& words) {
  Separator result;
  bool anyDigit = false;
  long long number = 0;
  for (const char c : line) {
    if (c >= '0' && c <= '9') {
      anyDigit = true;
      // Stops growing once past any number worth naming, so no digit count can overflow it.
      number = number >= kNamedNumbers ? number : number * 10 + (c - '0');
      continue;
    }
    const char upper = c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
    const auto mark =
        std::find_if(words.marks.begin(), words.marks.end(),
                     [upper](const auto& entry) { return IsWholeText(upper, entry.first); });
    if (mark != words.marks.end()) {
      (mark->second == kFlagPrint ? result.print : result.alarm) = true;
    }
  }
  if (anyDigit && number < kMaxTexts) {
    result.number = static_cast<int>(number);
  } else if (anyDigit && number < kNamedNumbers) {
    result.beyond = number;
  }
  return result;
}

// ---- Recognising a file of texts --------------------------------------------------------

enum class FileKind { Texts, Empty, NotTexts };

struct FileLook {
  FileKind kind = FileKind::Texts;
  bool utf8 = false;
};

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
// The non-blank lines within which a header or separator line must stand.
constexpr std::size_t kLinesToRecognise = 10;

// No text file holds a NUL (the program's texts cannot), and none begins with control
// characters other than the tab: a file of texts begins with header or separator lines.
// Texts may hold other control characters (code page 850 draws them as symbols).
bool HoldsNul(std::string_view line) {
  return line.find('\0') != std::string_view::npos;
}
bool HoldsControl(std::string_view line) {
  return std::any_of(line.begin(), line.end(), [](char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte < 0x20 && byte != '\t';
  });
}

bool BeginsWithBinarySignature(std::string_view firstLine) {
  static constexpr std::array<std::string_view, 7> kSignatures{"PK\x03\x04",
                                                               "\x7F"
                                                               "ELF",
                                                               "%PDF-",
                                                               "\x89PNG",
                                                               "GIF8",
                                                               "\xD0\xCF\x11\xE0",
                                                               "\x1F\x8B"};
  return std::any_of(kSignatures.begin(), kSignatures.end(),
                     [firstLine](std::string_view s) { return firstLine.starts_with(s); });
}

bool IsSeparatorLike(std::string_view normalised) {
  return normalised.starts_with("--") && std::any_of(normalised.begin(), normalised.end(),
                                                     [](char c) { return c >= '0' && c <= '9'; });
}

bool HoldsMultiByte(std::string_view line) {
  return std::any_of(line.begin(), line.end(),
                     [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
}

// Looks through the whole file once, in constant memory, before anything is loaded: any
// bytes would load as some texts, so a file that is none must be told apart first.
FileLook LookAtFile(TextLineReader& reader, const FileWords& words) {
  FileLook look;
  std::string line;
  bool any = false;
  bool recognised = false;
  bool validUtf8 = true;
  bool multiByte = false;
  std::size_t nonBlank = 0;
  TextLineReader::Result result{};
  while ((result = reader.Next(line)) == TextLineReader::Result::Line) {
    if (!any && BeginsWithBinarySignature(line)) {
      return {FileKind::NotTexts, false};
    }
    if (!any && line.starts_with(kByteOrderMark)) {
      look.utf8 = true;
      line.erase(0, kByteOrderMark.size());
    }
    any = true;
    if (HoldsNul(line) || (!recognised && HoldsControl(line))) {
      return {FileKind::NotTexts, false};
    }
    if (validUtf8 && HoldsMultiByte(line)) {
      validUtf8 = !FirstInvalidUtf8(line).has_value();
      multiByte = true;
    }
    if (!recognised && nonBlank < kLinesToRecognise) {
      const std::string normalised = RemoveSpaces(UpperCaseAscii(line));
      nonBlank += normalised.empty() ? 0 : 1;
      recognised = IsSeparatorLike(normalised) || IsHeaderLine(words, normalised);
    }
  }
  if (result == TextLineReader::Result::Error) {
    return look; // the load says so
  }
  look.kind = !any ? FileKind::Empty : recognised ? FileKind::Texts : FileKind::NotTexts;
  look.utf8 = look.utf8 || (validUtf8 && multiByte);
  return look;
}

// A separator and the two text lines of one text.
using FileGroup = std::array<std::string, 1 + kLinesPerText>;

class FileLoader {
public:
  FileLoader(TTdAbstractTexts& texts, TextLineReader& reader, const NationalStringList& catalog,
             bool utf8)
      : m_texts(texts), m_reader(reader), m_catalog(catalog), m_words(LookUpFileWords(catalog)),
        m_utf8(utf8) {}

  Failure Run() {
    // Separator and the two text lines, reused from group to group.
    FileGroup group;
    std::size_t filled = 0;
    bool inHeader = true;
    while (true) {
      std::string& line = group[filled];
      const TextLineReader::Result result = m_reader.Next(line);
      if (result == TextLineReader::Result::Error) {
        return m_catalog.Lookup("sFileReadError");
      }
      if (result == TextLineReader::Result::End) {
        // An editor that strips trailing blank lines leaves the last text without its empty
        // second line; the text is the user's. A separator alone holds no text and goes.
        if (filled == 2) {
          group[2].clear();
          return AddGroup(group);
        }
        return std::nullopt;
      }
      ++m_lineNumber;
      if (m_utf8) {
        FromUtf8(line, inHeader);
      }
      if (inHeader) {
        const std::string normalised = RemoveSpaces(UpperCaseAscii(line));
        if (!EndsHeader(normalised)) {
          ReadHeaderLine(m_texts, m_words, normalised);
          continue;
        }
        inHeader = false;
      }
      if (filled == 0) {
        m_separatorLine = m_lineNumber;
      }
      if (++filled == group.size()) {
        if (Failure failure = AddGroup(group)) {
          return failure;
        }
        filled = 0;
      }
    }
  }

private:
  // The header is in 1252, the text lines in 850, as a file written here has them; a
  // character 850 lacks becomes "?", and the line is named.
  void FromUtf8(std::string& line, bool inHeader) {
    if (m_lineNumber == 1 && line.starts_with(kByteOrderMark)) {
      line.erase(0, kByteOrderMark.size());
    }
    const auto questionMarks = std::count(line.begin(), line.end(), '?');
    line = inHeader ? Utf8ToCp1252(line) : Utf8ToCp850(line);
    if (std::count(line.begin(), line.end(), '?') != questionMarks) {
      NoteChange(m_texts.ReaderChanges.lostCharacterLines, m_lineNumber);
    }
  }

  // A separator where a text line belongs, and a text line where the next separator
  // belongs: the groups have slipped out of step. A text that merely reads like a
  // separator is followed by a separator in its place.
  void NoteShift(const FileGroup& group) {
    if (m_possibleShift && !IsSeparatorLike(RemoveSpaces(UpperCaseAscii(group[0]))) &&
        !m_texts.ReaderChanges.shiftedNear) {
      m_texts.ReaderChanges.shiftedNear = m_possibleShift;
    }
    m_possibleShift.reset();
    for (std::size_t line = 1; line < group.size() && !m_possibleShift; ++line) {
      if (IsSeparatorLike(RemoveSpaces(UpperCaseAscii(group[line])))) {
        m_possibleShift = m_separatorLine + static_cast<int>(line);
      }
    }
  }

  void NoteLoneMarks(const FileGroup& group) {
    for (std::size_t line = 1; line < group.size(); ++line) {
      for (const int column : LoneMarkColumns(group[line])) {
        if (m_texts.ReaderChanges.loneMarks.size() < kMaxNamedTexts) {
          m_texts.ReaderChanges.loneMarks.push_back(
              {m_separatorLine + static_cast<int>(line), column});
        }
      }
    }
  }

  Failure AddGroup(const FileGroup& group) {
    NoteShift(group);
    const Separator separator = ReadSeparator(group[0], m_words);
    if (separator.beyond && m_texts.NotLoaded.size() < kMaxNamedTexts) {
      // Skipped as the format says, but named, so a save does not lose them in silence.
      m_texts.NotLoaded.push_back(static_cast<int>(*separator.beyond));
    }
    if (!separator.number) {
      // A number too long to name as a text (a date, say) is no text number either: the
      // group is skipped all the same, and said, so its texts are not lost in silence.
      if (!separator.beyond) {
        NoteChange(m_texts.ReaderChanges.separatorsWithoutNumber, m_separatorLine);
      }
      return std::nullopt;
    }
    // More texts than a display holds end the load with what fitted, before the extra
    // group changes anything.
    if (m_texts.Count() >= kMaxTexts) {
      return m_catalog.Lookup("sToManyTexts");
    }
    // The rules place the text at the next free number and its switches at the file's
    // number, and cut a line to the model's width; kept so, but said.
    if (*separator.number != m_texts.Count()) {
      NoteChange(m_texts.ReaderChanges.misplacedTexts, *separator.number);
    }
    if (EditLineWidth(group[1]) > m_texts.LineWidth ||
        EditLineWidth(group[2]) > m_texts.LineWidth) {
      NoteChange(m_texts.ReaderChanges.cutTexts, m_texts.Count());
    }
    NoteLoneMarks(group);
    m_texts.SetPrint(*separator.number, separator.print);
    m_texts.SetAlarm(*separator.number, separator.alarm);
    m_texts.AddText(group[1] + '\r' + group[2]);
    return std::nullopt;
  }

  static void NoteChange(std::vector<int>& list, int number) {
    if (list.size() < kMaxNamedTexts) {
      list.push_back(number);
    }
  }

  TTdAbstractTexts& m_texts;
  TextLineReader& m_reader;
  const NationalStringList& m_catalog;
  FileWords m_words;
  bool m_utf8 = false;
  int m_lineNumber = 0;               // lines read so far
  int m_separatorLine = 0;            // the file line of the current group's separator
  std::optional<int> m_possibleShift; // a separator-like text line of the last group
};

bool Finish(const Failure& failure, UiServices& ui) {
  if (failure) {
    ui.ShowInfo(*failure);
  }
  return !failure;
}

// Texts past the product's last number stay in memory but are neither saved nor sent to
// a display; the user hears of them while the file is still at hand. Empty ones lose
// nothing and are not counted.
std::optional<std::string> BeyondModelNote(const TTdAbstractTexts& texts,
                                           const NationalStringList& catalog) {
  const auto beyond = static_cast<long long>(TextsBeyondModel(texts).size());
  if (beyond == 0) {
    return std::nullopt;
  }
  return catalog.LookupFormat("sTextsBeyondModel",
                              {beyond, std::string{ProductRecord(texts.ProductIndex).Name}});
}

// What the load changed, and the texts the display cannot show as they stand, in one note.
std::string ChangedOnLoadNote(const TTdAbstractTexts& texts, const NationalStringList& catalog) {
  std::string note = LoadChangesNote(texts.ReaderChanges, texts, catalog);
  const std::vector<UndisplayableInText> found = UndisplayableTexts(texts);
  if (!found.empty()) {
    note += note.empty() ? "" : "\n";
    note += catalog.LookupFormat(
        "sUndisplayableTexts", {TextNumberList(TextNumbersOf(found)),
                                UndisplayablePlace(found.front().text, found.front().at, catalog)});
  }
  return note;
}

// The file as the first look found it; a failure naming it when it holds no texts.
Failure LookFailure(const FileLook& look, const std::filesystem::path& fileName,
                    const NationalStringList& catalog) {
  switch (look.kind) {
  case FileKind::Empty:
    return catalog.LookupFormat("sEmptyTextFile", {QuotedPath(fileName)});
  case FileKind::NotTexts:
    return catalog.LookupFormat("sNotATextsFile", {QuotedPath(fileName)});
  case FileKind::Texts:
    break;
  }
  return std::nullopt;
}

std::optional<FileLook> LookAtFile(const std::filesystem::path& fileName,
                                   const NationalStringList& catalog) {
  auto reader = std::make_unique<TextLineReader>(); // its buffer is too large for the stack
  if (!reader->Open(fileName)) {
    return std::nullopt;
  }
  return LookAtFile(*reader, LookUpFileWords(catalog));
}

} // namespace

bool LoadTextFile(TTdAbstractTexts& texts, const std::filesystem::path& fileName, UiServices& ui,
                  const NationalStringList& catalog) {
  Failure failure;
  bool loaded = false;
  {
    const BusyCursor busy{ui};
    auto reader = std::make_unique<TextLineReader>();
    errno = 0;
    const std::optional<FileLook> look = LookAtFile(fileName, catalog);
    if (!look || !reader->Open(fileName)) {
      failure = FileNotOpened(catalog, fileName, errno);
    } else if ((failure = LookFailure(*look, fileName, catalog))) {
      // Refused before anything changed: the texts stay as they were.
    } else {
      texts.Clear();
      texts.ReaderChanges.readAsUtf8 = look->utf8;
      failure = FileLoader{texts, *reader, catalog, look->utf8}.Run();
      loaded = true;
    }
  }
  const bool succeeded = Finish(failure, ui);
  if (loaded) {
    // Whatever the reader has to tell is one note, which the user reads once.
    std::string note;
    const auto add = [&note](const std::string& part) {
      note += (note.empty() || part.empty() ? "" : "\n\n") + part;
    };
    if (!texts.NotLoaded.empty()) {
      std::sort(texts.NotLoaded.begin(), texts.NotLoaded.end());
      texts.NotLoaded.erase(std::unique(texts.NotLoaded.begin(), texts.NotLoaded.end()),
                            texts.NotLoaded.end());
      add(catalog.LookupFormat("sTextsNotLoaded", {TextNumberList(texts.NotLoaded)}));
    }
    add(BeyondModelNote(texts, catalog).value_or(""));
    add(ChangedOnLoadNote(texts, catalog));
    if (!note.empty()) {
      ui.ShowInfo(note);
    }
  }
  return succeeded;
}

bool SaveTextFile(TTdAbstractTexts& texts, const std::filesystem::path& fileName, UiServices& ui,
                  const NationalStringList& catalog) {
  Failure failure;
  {
    const BusyCursor busy{ui};
    failure = WriteTextFile(texts, fileName, catalog);
  }
  if (failure) {
    return Finish(failure, ui);
  }
  texts.ReaderChanges = {}; // the file now holds the texts as they are
  for (const std::string& note : FileWriterNotes(texts, catalog)) {
    ui.ShowInfo(note);
  }
  return true;
}

std::optional<std::string> WriteTextFileCopy(const TTdAbstractTexts& texts,
                                             const std::filesystem::path& fileName,
                                             const NationalStringList& catalog) {
  // Unsaved texts are for this user's eyes only, whatever the umask or an older file says.
  constexpr mode_t kPrivate = 0600;
  return WriteTextFileAs(texts, fileName, catalog, WriteRule::OwnFile, kPrivate);
}

} // namespace dz
