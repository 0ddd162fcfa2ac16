#include "mainwindow/find_commands.h"

#include "document/text_document.h"
#include "language/national_strings.h"
#include "mainwindow/command_window.h"
#include "mainwindow/find_bar.h"
#include "mainwindow/go_to_text_dialog.h"
#include "mainwindow/replacement_refusal.h"
#include "mainwindow/text_page.h"
#include "platform/code_pages.h"
#include "platform/ui_services.h"
#include "texts/product_catalog.h"
#include "texts/td_texts.h"
#include "widgets/catalog_text.h"

#include <QAction>
#include <QMainWindow>
#include <QString>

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
                           TextDocument& document, TextPage& page, CommandWindow& window)
    : m_catalog(catalog), m_ui(ui), m_document(document), m_page(page), m_window(window),
      m_bar(new FindBar(catalog, &window.Window())) {
  // The find bar sits below the list and the pages, across the window.
  window.Window().addToolBar(Qt::BottomToolBarArea, m_bar);
  m_bar->hide();
  connect(m_bar, &FindBar::FindRequested, this, &FindCommands::Find);
  connect(m_bar, &FindBar::ReplaceRequested, this, &FindCommands::Replace);
  connect(m_bar, &FindBar::ReplaceAllRequested, this, &FindCommands::ReplaceAll);
  CreateActions();
}

void FindCommands::CreateActions() {
  const auto add = [this](const ActionSpec& wanted, auto handler) {
    connect(m_window.AddAction(wanted, MenuPlace::EditFind), &QAction::triggered, this, handler);
  };
  add({"EditFind", "&Find...", nullptr, QKeySequence(Qt::CTRL | Qt::Key_F)},
      [this] { m_bar->Open(false); });
  add({"EditFindNext", "Find &Next", nullptr, QKeySequence(Qt::Key_F3)}, [this] { Find(false); });
  add({"EditFindPrevious", "Find Pre&vious", nullptr, QKeySequence(Qt::SHIFT | Qt::Key_F3)},
      [this] { Find(true); });
  add({"EditReplace", "&Replace...", nullptr, QKeySequence(Qt::CTRL | Qt::Key_H)},
      [this] { m_bar->Open(true); });
  add({"EditGoToText", "&Go to Text Number...", nullptr, QKeySequence(Qt::CTRL | Qt::Key_G)},
      [this] { GoToText(); });
}

void FindCommands::GoToText() {
  const std::optional<int> chosen =
      AskTextNumber(&m_window.Window(), m_catalog, m_page.CurrentTextIndex(), LastTextNumber());
  if (chosen) {
    m_window.SelectText(*chosen);
  }
}

int FindCommands::LastTextNumber() const {
  return ProductRecord(m_document.Texts().ProductIndex).MaxTextNumber;
}

bool FindCommands::Find(bool backward) {
  if (m_bar->Needle().isEmpty()) {
    m_bar->Open(false);
    return false;
  }
  const TTdTexts& texts = m_window.StoredTexts();
  const std::optional<std::string> needle = StoredForm(m_bar->Needle());
  const int current = m_page.CurrentTextIndex();
  std::optional<FoundMatch> found;
  if (needle) {
    // Searching goes on from the last match while it is in the shown text, else from the
    // shown text's start (or, backwards, its end).
    const TextPlace from = m_lastMatch && m_lastMatch->place.textIndex == current
                               ? m_lastMatch->place
                               : TextPlace{backward ? current + 1 : current, 0, -1};
    found =
        FindMatch(texts, TextSearch(*needle, m_bar->MatchCase()), LastTextNumber(), from, backward);
  }
  if (!found) {
    m_lastMatch.reset();
    m_ui.Beep();
    m_window.ShowStatus(CatalogText(m_catalog, "sFindNotFound", {m_bar->Needle().toStdString()}));
    return false;
  }
  m_lastMatch = found->match;
  const TextPlace& place = found->match.place;
  m_page.ShowMatch(place.textIndex, place.lineIndex, place.column, found->match.length);
  m_window.ShowStatus(found->wrapped ? CatalogText(m_catalog, "sFindWrapped") : QString());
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
  m_window.ShowStatus(QString::fromStdString(refusal));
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
  const TTdTexts& texts = m_window.StoredTexts();
  const std::optional<TMessageRecord> replaced =
      ReplacedMatch(texts.Items(current).Message, m_lastMatch->place,
                    TextSearch(*needle, m_bar->MatchCase()), *replacement, texts.LineWidth);
  if (replaced) {
    m_document.ChangeText(ChangeKind::Replace, current, *replaced);
    // The search goes on behind the replacement, never into it.
    m_lastMatch->place.column += static_cast<int>(replacement->size()) - 1;
  }
  Find(false);
  if (!replaced) {
    m_ui.Beep();
    m_window.ShowStatus(CatalogText(m_catalog, "sReplaceNoFit"));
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
    m_window.ShowStatus(CatalogText(m_catalog, "sFindNotFound", {m_bar->Needle().toStdString()}));
    return;
  }
  m_window.StoredTexts();
  const ReplaceAllResult result = m_document.ReplaceAll(TextSearch(*needle, m_bar->MatchCase()),
                                                        *replacement, LastTextNumber());
  if (!result.changedTexts.empty()) {
    m_lastMatch.reset();
  }
  m_window.ShowStatus(CatalogText(m_catalog, "sReplacedCount",
                                  {static_cast<long long>(result.changedTexts.size()),
                                   static_cast<long long>(result.skippedLines)}));
}

} // namespace dz
