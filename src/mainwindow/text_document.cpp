/*
 * Owns the texts, their history and the file name, and changes them together. Reading builds a
 * separate object, which Replace or TakeRead then copies in, so a failed load leaves the document
 * untouched. Signals tell listeners about new content and names.
 */
#include "mainwindow/text_document.h"

#include "texts/td_texts.h"
#include "texts/text_file.h"
#include "texts/texts_not_carried.h"

namespace dz {

TextDocument::TextDocument(UiServices& ui, const NationalStringList& catalog, QObject* parent)
    : QObject(parent), m_ui(ui), m_catalog(catalog),
      m_texts(std::make_unique<TTdTexts>(ui, catalog)),
      m_history(std::make_unique<TextHistory>(*m_texts)) {}

TextDocument::~TextDocument() = default;

std::unique_ptr<TTdTexts> TextDocument::Aside() const {
  auto aside = std::make_unique<TTdTexts>(m_ui, m_catalog);
  aside->SetContent(m_texts->Content());
  return aside;
}

// Returns null when the load fails; otherwise the caller owns the result.
std::unique_ptr<TTdTexts> TextDocument::ReadFile(const std::filesystem::path& fileName) const {
  auto built = Aside();
  if (!LoadTextsFile(*built, fileName, m_ui, m_catalog)) {
    return nullptr;
  }
  return built;
}

void TextDocument::Replace(const TTdTexts& built, const std::string& fileName, bool unsaved) {
  m_texts->SetContent(built.Content());
  m_history->StartFresh(unsaved);
  SetFileName(fileName);
  // Emitted last, so listeners find content, history and name already in place.
  emit Replaced();
}

void TextDocument::TakeRead(const TTdTexts& read) {
  // The old content and unsaved state must be taken before SetContent, because the history needs
  // both. The file name stays as it is.
  TextsContent before = m_texts->Content();
  const bool unsavedBefore = Unsaved();
  m_texts->SetContent(read.Content());
  m_history->StartRead(unsavedBefore, std::move(before));
  emit Replaced();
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
  SetFileName(fileName);
  return true;
}

bool TextDocument::HoldsTextsBeyondModel() const {
  return !TextsBeyondModel(*m_texts).empty();
}

void TextDocument::SetFileName(const std::string& fileName) {
  m_fileName = fileName;
  // An empty name has no format to derive, so it counts as a text file.
  m_format = fileName.empty() ? TextsFileFormat::TextFile : FormatOfFile(fileName);
  emit FileNameChanged();
}

} // namespace dz
