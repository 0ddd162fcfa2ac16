#pragma once

// The find and replace commands, through the find bar below the list and the pages, and Go
// to Text Number. The search runs over the texts as the window stores them
// (CommandWindow::StoredTexts), so that what is found is what the user sees.

#include "texts/text_search.h"

#include <QObject>

#include <optional>
#include <string>

namespace dz {

class CommandWindow;
class FindBar;
class NationalStringList;
class TextDocument;
class TextPage;
class UiServices;

class FindCommands : public QObject {
  Q_OBJECT

public:
  // Makes the Edit menu's find, replace and go-to actions on `window` and adds the find bar
  // to it, hidden. The references must outlive the commands.
  FindCommands(const NationalStringList& catalog, UiServices& ui, TextDocument& document,
               TextPage& page, CommandWindow& window);

  // The texts changed under the last match: a replacement no longer applies to it.
  void ForgetMatch() { m_lastMatch.reset(); }

private:
  void CreateActions();
  bool Find(bool backward);
  // Asks for a text number and shows that text, as a click on its row would.
  void GoToText();
  void Replace();
  void ReplaceAll();
  // True, with a beep and the hint, when a replacement holds a character no text can.
  // True, with a beep and the hint, when the replacement holds what the texts cannot keep;
  // `all` for Replace All, which looks from the first text.
  bool RefusedReplacement(bool all);
  int LastTextNumber() const;

  const NationalStringList& m_catalog;
  UiServices& m_ui;
  TextDocument& m_document;
  TextPage& m_page;
  CommandWindow& m_window;
  FindBar* m_bar;
  // The match the last search selected; a replacement applies to it.
  std::optional<TextMatch> m_lastMatch;
};

} // namespace dz
