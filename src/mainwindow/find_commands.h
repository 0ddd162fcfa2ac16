#pragma once

// The find and replace commands, through the find bar below the list and the pages. The
// search runs over the collection in the core; a pending edit of the box is stored first,
// so that what is found is what the user sees.

#include "texts/text_search.h"

#include <QObject>

#include <functional>
#include <optional>
#include <string>

class QMainWindow;
class QString;

namespace dz {

class FindBar;
class NationalStringList;
class TextDocument;
class TextPage;
class UiServices;
struct EditMenuActions;

class FindCommands : public QObject {
  Q_OBJECT

public:
  // Where a command's note to the user goes (the status bar).
  using Note = std::function<void(const QString& text)>;
  // Adds the find bar to `window`, hidden. The references must outlive the commands.
  FindCommands(const NationalStringList& catalog, UiServices& ui, TextDocument& document,
               TextPage& page, QMainWindow& window, Note note);

  // Find, Find Next, Find Previous and Replace of the Edit menu.
  void ConnectActions(const EditMenuActions& actions);
  // The texts changed under the last match: a replacement no longer applies to it.
  void ForgetMatch() { m_lastMatch.reset(); }

private:
  bool Find(bool backward);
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
  Note m_note;
  FindBar* m_bar;
  // The match the last search selected; a replacement applies to it.
  std::optional<TextMatch> m_lastMatch;
};

} // namespace dz
