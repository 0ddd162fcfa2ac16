#include "mainwindow/find_commands.h"

#include "document/text_document.h"
#include "language/national_strings.h"
#include "mainwindow/find_bar.h"
#include "mainwindow/form_actions.h"
#include "mainwindow/replacement_refusal.h"
#include "mainwindow/text_page.h"
#include "platform/code_pages.h"
#include "platform/ui_services.h"
#include "texts/product_catalog.h"
#include "texts/td_texts.h"
#include "widgets/catalog_text.h"

#include <QAction>
#include <QMainWindow>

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

FindCommands::FindCommands(const NationalStringList& catalog, UiServices& ui,
                           TextDocument& document, TextPage& page, QMainWindow& window, Note note)
    : m_catalog(catalog), m_ui(ui), m_document(document), m_page(page), m_note(std::move(note)),
      m_bar(new FindBar(catalog, &window)) {
  window.addToolBar(Qt::BottomToolBarArea, m_bar);
  m_bar->hide();
  connect(m_bar, &FindBar::FindRequested, this, &FindCommands::Find);
  connect(m_bar, &FindBar::ReplaceRequested, this, &FindCommands::Replace);
  connect(m_bar, &FindBar::ReplaceAllRequested, this, &FindCommands::ReplaceAll);
}

void FindCommands::ConnectActions(const EditMenuActions& actions) {
  connect(actions.EditFind, &QAction::triggered, this, [this] { m_bar->Open(false); });
  connect(actions.EditReplace, &QAction::triggered, this, [this] { m_bar->Open(true); });
  connect(actions.EditFindNext, &QAction::triggered, this, [this] { Find(false); });
  connect(actions.EditFindPrevious, &QAction::triggered, this, [this] { Find(true); });
}

int FindCommands::LastTextNumber() const {
  return ProductRecord(m_document.Texts().ProductIndex).MaxTextNumber;
}

bool FindCommands::Find(bool backward) {
  if (m_bar->Needle().isEmpty()) {
    m_bar->Open(false);
    return false;
  }
  m_page.StoreBoxText();
  const std::optional<std::string> needle = StoredForm(m_bar->Needle());
  const int current = m_page.CurrentTextIndex();
  std::optional<FoundMatch> found;
  if (needle) {
    // Searching goes on from the last match while it is in the shown text, else from the
    // shown text's start (or, backwards, its end).
    const TextPlace from = m_lastMatch && m_lastMatch->place.textIndex == current
                               ? m_lastMatch->place
                               : TextPlace{backward ? current + 1 : current, 0, -1};
    found = FindMatch(m_document.Texts(), TextSearch(*needle, m_bar->MatchCase()), LastTextNumber(),
                      from, backward);
  }
  if (!found) {
    m_lastMatch.reset();
    m_ui.Beep();
    m_note(CatalogText(m_catalog, "sFindNotFound", {m_bar->Needle().toStdString()}));
    return false;
  }
  m_lastMatch = found->match;
  const TextPlace& place = found->match.place;
  m_page.ShowMatch(place.textIndex, place.lineIndex, place.column, found->match.length);
  m_note(found->wrapped ? CatalogText(m_catalog, "sFindWrapped") : QString());
  return true;
}

// A replacement is refused as typing is: a normal "^" has no form in the text file, and a
// character the display cannot show would reach it as "?" or as a digit, in texts the user
// never saw it typed into. The hint names where it would have gone and why.
bool FindCommands::RefusedReplacement(bool all) {
  const std::optional<std::string> needle = StoredForm(m_bar->Needle());
  std::optional<TextSearch> search;
  if (needle && !needle->empty()) {
    search.emplace(*needle, m_bar->MatchCase());
  }
  const int current = m_page.CurrentTextIndex();
  // Replace takes the match shown in the current text, or the next one from its start.
  TextPlace from{all ? 0 : current, 0, -1};
  if (!all && m_lastMatch && m_lastMatch->place.textIndex == current) {
    from = m_lastMatch->place;
    --from.column;
  }
  const std::string refusal =
      ReplacementRefusal(m_document.Texts(), m_bar->Replacement().toStdString(), search, from,
                         LastTextNumber(), m_catalog);
  if (refusal.empty()) {
    return false;
  }
  m_ui.Beep();
  m_note(QString::fromStdString(refusal));
  return true;
}

void FindCommands::Replace() {
  const std::optional<std::string> needle = StoredForm(m_bar->Needle());
  const std::optional<std::string> replacement = StoredForm(m_bar->Replacement());
  if (RefusedReplacement(false)) {
    return;
  }
  const int current = m_page.CurrentTextIndex();
  if (!needle || !replacement || !m_lastMatch || m_lastMatch->place.textIndex != current) {
    Find(false); // first show the user what would be replaced
    return;
  }
  m_page.StoreBoxText();
  const std::optional<TMessageRecord> replaced = ReplacedMatch(
      m_document.Texts().Items(current).Message, m_lastMatch->place,
      TextSearch(*needle, m_bar->MatchCase()), *replacement, m_document.Texts().LineWidth);
  if (replaced) {
    m_document.ChangeText(ChangeKind::Replace, current, *replaced);
    // The search goes on behind the replacement, never into it.
    m_lastMatch->place.column += static_cast<int>(replacement->size()) - 1;
  }
  Find(false);
  if (!replaced) {
    m_ui.Beep();
    m_note(CatalogText(m_catalog, "sReplaceNoFit"));
  }
}

void FindCommands::ReplaceAll() {
  const std::optional<std::string> needle = StoredForm(m_bar->Needle());
  const std::optional<std::string> replacement = StoredForm(m_bar->Replacement());
  if (RefusedReplacement(true)) {
    return;
  }
  if (!needle || !replacement || needle->empty()) {
    m_ui.Beep();
    m_note(CatalogText(m_catalog, "sFindNotFound", {m_bar->Needle().toStdString()}));
    return;
  }
  m_page.StoreBoxText();
  const ReplaceAllResult result = m_document.ReplaceAll(TextSearch(*needle, m_bar->MatchCase()),
                                                        *replacement, LastTextNumber());
  if (!result.changedTexts.empty()) {
    m_lastMatch.reset();
  }
  m_note(CatalogText(m_catalog, "sReplacedCount",
                     {static_cast<long long>(result.changedTexts.size()),
                      static_cast<long long>(result.skippedLines)}));
}

} // namespace dz
