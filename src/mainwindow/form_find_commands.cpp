// The main window's find and replace commands. The search runs over the collection in
// the core; the window stores a pending edit of the box first, so that what is found is
// what the user sees.

#include "language/national_strings.h"
#include "mainwindow/dizazuz_form.h"
#include "mainwindow/find_bar.h"
#include "mainwindow/replacement_refusal.h"
#include "mainwindow/text_page.h"
#include "platform/code_pages.h"
#include "texts/product_catalog.h"
#include "texts/td_texts.h"
#include "widgets/catalog_text.h"

namespace dz {

namespace {

// The bar's text in the stored form (code page 1252); nothing when a character has no
// place there or the display (code page 850) cannot show it, since no text can then hold it.
std::optional<std::string> StoredForm(const QString& text) {
  const std::string utf8 = text.toStdString();
  if (!InBothCodePages(utf8)) {
    return std::nullopt;
  }
  return Utf8ToCp1252(utf8);
}

} // namespace

void TDizAzuzForm::EditFindExecute() {
  m_findBar->Open(false);
}

void TDizAzuzForm::EditReplaceExecute() {
  m_findBar->Open(true);
}

void TDizAzuzForm::EditFindNextExecute() {
  FindInTexts(false);
}

void TDizAzuzForm::EditFindPreviousExecute() {
  FindInTexts(true);
}

int TDizAzuzForm::LastTextNumber() const {
  return ProductRecord(Texts().ProductIndex).MaxTextNumber;
}

bool TDizAzuzForm::FindInTexts(bool backward) {
  if (m_findBar->Needle().isEmpty()) {
    m_findBar->Open(false);
    return false;
  }
  m_textPage->StoreBoxText();
  const std::optional<std::string> needle = StoredForm(m_findBar->Needle());
  const int current = m_textPage->CurrentTextIndex();
  std::optional<FoundMatch> found;
  if (needle) {
    // Searching goes on from the last match while it is in the shown text, else from the
    // shown text's start (or, backwards, its end).
    const TextPlace from = m_lastMatch && m_lastMatch->place.textIndex == current
                               ? m_lastMatch->place
                               : TextPlace{backward ? current + 1 : current, 0, -1};
    found = FindMatch(Texts(), TextSearch(*needle, m_findBar->MatchCase()), LastTextNumber(), from,
                      backward);
  }
  if (!found) {
    m_lastMatch.reset();
    m_ui.Beep();
    SetStatusPanel(2, CatalogText(m_catalog, "sFindNotFound", {m_findBar->Needle().toStdString()}));
    return false;
  }
  m_lastMatch = found->match;
  const TextPlace& place = found->match.place;
  m_textPage->ShowMatch(place.textIndex, place.lineIndex, place.column, found->match.length);
  SetStatusPanel(2, found->wrapped ? CatalogText(m_catalog, "sFindWrapped") : QString());
  return true;
}

// A replacement is refused as typing is: a normal "^" has no form in the text file, and a
// character the display cannot show would reach it as "?" or as a digit, in texts the user
// never saw it typed into. The hint names where it would have gone and why.
bool TDizAzuzForm::RefusedReplacement(bool all) {
  const std::optional<std::string> needle = StoredForm(m_findBar->Needle());
  std::optional<TextSearch> search;
  if (needle && !needle->empty()) {
    search.emplace(*needle, m_findBar->MatchCase());
  }
  const int current = m_textPage->CurrentTextIndex();
  // Replace takes the match shown in the current text, or the next one from its start.
  TextPlace from{all ? 0 : current, 0, -1};
  if (!all && m_lastMatch && m_lastMatch->place.textIndex == current) {
    from = m_lastMatch->place;
    --from.column;
  }
  const std::string refusal = ReplacementRefusal(Texts(), m_findBar->Replacement().toStdString(),
                                                 search, from, LastTextNumber(), m_catalog);
  if (refusal.empty()) {
    return false;
  }
  m_ui.Beep();
  SetStatusPanel(2, QString::fromStdString(refusal));
  return true;
}

void TDizAzuzForm::ReplaceExecute() {
  const std::optional<std::string> needle = StoredForm(m_findBar->Needle());
  const std::optional<std::string> replacement = StoredForm(m_findBar->Replacement());
  if (RefusedReplacement(false)) {
    return;
  }
  const int current = m_textPage->CurrentTextIndex();
  if (!needle || !replacement || !m_lastMatch || m_lastMatch->place.textIndex != current) {
    FindInTexts(false); // first show the user what would be replaced
    return;
  }
  m_textPage->StoreBoxText();
  const std::optional<TMessageRecord> replaced =
      ReplacedMatch(Texts().Items(current).Message, m_lastMatch->place,
                    TextSearch(*needle, m_findBar->MatchCase()), *replacement, Texts().LineWidth);
  if (replaced) {
    m_document->ChangeText(ChangeKind::Replace, current, *replaced);
    // The search goes on behind the replacement, never into it.
    m_lastMatch->place.column += static_cast<int>(replacement->size()) - 1;
  }
  FindInTexts(false);
  if (!replaced) {
    m_ui.Beep();
    SetStatusPanel(2, CatalogText(m_catalog, "sReplaceNoFit"));
  }
}

void TDizAzuzForm::ReplaceAllExecute() {
  const std::optional<std::string> needle = StoredForm(m_findBar->Needle());
  const std::optional<std::string> replacement = StoredForm(m_findBar->Replacement());
  if (RefusedReplacement(true)) {
    return;
  }
  if (!needle || !replacement || needle->empty()) {
    m_ui.Beep();
    SetStatusPanel(2, CatalogText(m_catalog, "sFindNotFound", {m_findBar->Needle().toStdString()}));
    return;
  }
  m_textPage->StoreBoxText();
  const ReplaceAllResult result = m_document->ReplaceAll(
      TextSearch(*needle, m_findBar->MatchCase()), *replacement, LastTextNumber());
  if (!result.changedTexts.empty()) {
    m_lastMatch.reset();
  }
  SetStatusPanel(2, CatalogText(m_catalog, "sReplacedCount",
                                {static_cast<long long>(result.changedTexts.size()),
                                 static_cast<long long>(result.skippedLines)}));
}

} // namespace dz
