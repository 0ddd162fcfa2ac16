/*
 * Turns an edit into a state before and a state after, and pushes both to the history as one step;
 * redoing the step puts the new state into m_texts. Single texts, setup positions and the whole
 * collection have step types of their own, built with a callback through which the document emits
 * the matching signal. Loading and bulk replacement work on a copy from Aside, so m_texts stays
 * untouched until there is a result. Replace bypasses the steps: it sets the content directly and
 * starts the history afresh.
 */
#include "document/text_document.h"

#include "texts/product_catalog.h"
#include "texts/td_texts.h"
#include "texts/text_file.h"
#include "texts/texts_not_carried.h"

namespace dz {

namespace {

// The content with the line width the texts are edited with for its model.
TextsContent Edited(TextsContent content) {
  content.lineWidth = ProductRecord(content.productIndex).LineWidth;
  return content;
}

} // namespace

TextDocument::TextDocument(UiServices& ui, const NationalStringList& catalog, QObject* parent)
    : QObject(parent), m_ui(ui), m_catalog(catalog),
      m_texts(std::make_unique<TTdTexts>(ui, catalog)), m_history(std::make_unique<TextHistory>()) {
  m_texts->SetProduct(m_texts->ProductIndex);
  connect(m_history.get(), &TextHistory::UnsavedChanged, this, &TextDocument::UnsavedChanged);
  connect(m_history.get(), &TextHistory::StepsChanged, this, &TextDocument::StepsChanged);
}

TextDocument::~TextDocument() {
  // Members are destroyed after this body, but the QObject base drops its connections only later
  // still: without this line a signal from the history's teardown would reach a half-destroyed
  // document.
  disconnect(m_history.get(), nullptr, this, nullptr);
}

std::unique_ptr<TTdTexts> TextDocument::Aside() const {
  auto aside = std::make_unique<TTdTexts>(m_ui, m_catalog);
  aside->SetContent(m_texts->Content());
  return aside;
}

std::unique_ptr<TTdTexts> TextDocument::ReadFile(const std::filesystem::path& fileName) const {
  auto built = Aside();
  if (!LoadTextsFile(*built, fileName, m_ui, m_catalog)) {
    return nullptr;
  }
  return built;
}

bool TextDocument::ChangeText(ChangeKind kind, int textIndex, const TMessageRecord& message) {
  // Starts from the text's whole current state, so its switches survive a change of its lines.
  TextState after = TextStateOf(*m_texts, textIndex);
  after.message = message;
  return PushTextChange(kind, textIndex, after);
}

bool TextDocument::SetSwitch(ChangeKind which, int textIndex, bool on) {
  // Any kind but Alarm selects the print bit. Only the selected bit changes; the text's other
  // flags and its message stay.
  const std::uint8_t bit = which == ChangeKind::Alarm ? kFlagAlarm : kFlagPrint;
  TextState after = TextStateOf(*m_texts, textIndex);
  after.flags = on ? static_cast<std::uint8_t>(after.flags | bit)
                   : static_cast<std::uint8_t>(after.flags & ~bit);
  return PushTextChange(which, textIndex, after);
}

// Only a change that leaves the text different counts: typing that was taken back before
// leaving the box leaves nothing to save or undo.
bool TextDocument::PushTextChange(ChangeKind kind, int textIndex, const TextState& after) {
  TextState before = TextStateOf(*m_texts, textIndex);
  if (after == before) {
    return false;
  }
  // The callback captures this, which is sound because the document owns the history and with it
  // the steps.
  m_history->Push(std::make_unique<TextChangeCommand>(
      *m_texts, kind, std::vector{TextChange{textIndex, std::move(before), after}},
      [this](int index) { emit TextChanged(index); }));
  return true;
}

bool TextDocument::SetSetupValue(int position, char value) {
  const char before = m_texts->SetupValue(position);
  if (before == value) {
    return false;
  }
  m_history->Push(std::make_unique<SetupChangeCommand>(*m_texts, position, before, value,
                                                       [this] { emit SetupChanged(); }));
  return true;
}

bool TextDocument::SetProduct(std::uint8_t productIndex) {
  TextsContent after = m_texts->Content();
  after.productIndex = productIndex;
  // Must follow the new index, by which Edited looks up the width.
  after = Edited(std::move(after));
  if (after == m_texts->Content()) {
    return false; // the model the texts had, picked again, is nothing to save
  }
  PushCollection(CollectionChangeKind::Product, std::move(after));
  return true;
}

ReplaceAllResult TextDocument::ReplaceAll(const TextSearch& search, std::string_view replacement,
                                          int lastText) {
  const auto replaced = Aside();
  // The qualifier is needed: the member of the same name hides the free function here.
  ReplaceAllResult result = dz::ReplaceAll(*replaced, search, replacement, lastText);
  if (!result.changedTexts.empty()) {
    std::vector<TextChange> changes;
    // m_texts still holds the old states here. Matches in texts 3 and 7 give two entries in one
    // step, so a single undo restores both.
    for (const int index : result.changedTexts) {
      changes.push_back({index, TextStateOf(*m_texts, index), TextStateOf(*replaced, index)});
    }
    m_history->Push(
        std::make_unique<TextChangeCommand>(*m_texts, ChangeKind::ReplaceAll, std::move(changes),
                                            [this](int index) { emit TextChanged(index); }));
  }
  return result;
}

void TextDocument::TakeRead(const TTdTexts& read) {
  // Comes before the push, which it would otherwise wipe out. Passing the present unsaved state
  // keeps it for the texts that undoing the read brings back.
  m_history->StartFresh(Unsaved());
  PushCollection(CollectionChangeKind::Read, Edited(read.Content()));
}

bool TextDocument::TakeModel(const TTdTexts& changed) {
  // The width is set before comparing, so a copy differing only in line width makes no step.
  TextsContent after = Edited(changed.Content());
  if (after == m_texts->Content()) {
    return false;
  }
  PushCollection(CollectionChangeKind::Product, std::move(after));
  return true;
}

void TextDocument::PushCollection(CollectionChangeKind kind, TextsContent after) {
  m_history->Push(std::make_unique<CollectionChangeCommand>(
      *m_texts, kind, m_texts->Content(), std::move(after), [this] { emit CollectionChanged(); }));
}

void TextDocument::Replace(const TTdTexts& built, const std::string& fileName, bool unsaved) {
  m_texts->SetContent(Edited(built.Content()));
  m_readerChanges = built.ReaderChanges;
  m_history->StartFresh(unsaved);
  SetFileName(fileName);
  // Emitted last, when content, history and file name all belong to the new texts.
  emit CollectionChanged();
}

std::optional<StepPlace> TextDocument::Undo() {
  return m_history->Undo();
}

std::optional<StepPlace> TextDocument::Redo() {
  return m_history->Redo();
}

bool TextDocument::Save() {
  return SaveAs(m_fileName);
}

bool TextDocument::SaveAs(const std::string& fileName) {
  // Only a file that was written may name the document.
  if (!SaveTextsFile(*m_texts, fileName, m_ui, m_catalog)) {
    return false;
  }
  m_history->MarkSaved();
  m_readerChanges = {}; // the file now holds the texts as they are
  SetFileName(fileName);
  return true;
}

bool TextDocument::HoldsTextsBeyondModel() const {
  return !TextsBeyondModel(*m_texts).empty();
}

void TextDocument::SetFileName(const std::string& fileName) {
  // After Save, fileName refers to m_fileName itself; std::string allows that self-assignment. The
  // signal goes out even if the name is unchanged.
  m_fileName = fileName;
  m_format = fileName.empty() ? TextsFileFormat::TextFile : FormatOfFile(fileName);
  emit FileNameChanged();
}

} // namespace dz
