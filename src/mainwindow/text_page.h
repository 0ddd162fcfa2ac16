#pragma once

// The text page (TabText) and the list of texts beside it: the list (BrowseGrid), the
// editing box (Memo1), the alarm and print switches and the digit buttons. The page
// edits the document text by text, holds the window's editing state, and follows every
// text the document says has changed.
//
// The list belongs to the page but stands outside it, beside the page control: the
// window places BrowseGrid() in a panel of its own (it is a child of the page until then).
//
// Clipboard commands: while the list has the focus, cut, copy and paste act on whole
// texts (BrowseCut, BrowseCopy, BrowsePaste); otherwise the box's own ones apply
// (EditCut, EditCopy, EditPaste). ListFocusChanged tells the window which of its two
// sets of actions should carry Ctrl+X, Ctrl+C and Ctrl+V, so that one set only does.

#include "document/undo_commands.h"
#include "mainwindow/text_list_grid.h" // BrowseGrid() is placed by the window
#include "texts/td_message.h"

#include <QPointer>
#include <QWidget>

#include <array>
#include <functional>
#include <vector>

class QCheckBox;
class QGroupBox;

namespace dz {

class DigitButtons;
class DisplayPreviewBox;
class TextDocument;
class TTdTexts;
class TextEditBox;
class UiServices;

class TextPage : public QWidget {
  Q_OBJECT

public:
  // `document` must outlive the page.
  TextPage(TextDocument& document, UiServices& ui, QWidget* parent = nullptr);
  ~TextPage() override;

  // --- the window's operations
  void SetBoxActive(bool active);
  void ShowTextInBox(int index);
  // Selecting a cell of the list (rows count from 1 for text 0; column 1 is the text).
  void BrowseGridSelectCell(int column, int row);
  void ShowTextNumberStatus(int index);
  // Sizes the list's columns after its header texts; returns the width the list's panel
  // needs for them.
  int SizeGridColumns();
  // Stores an edit still pending in the box; the box edits on. The window's StoredTexts
  // calls it before anything reads the texts.
  void StoreBoxText();
  // Ends an edit in the box as leaving it does: the edit is stored as one step and the
  // box edits no more, whatever has the focus now.
  void LeaveBox();
  // After the collection was replaced (New, Open, read from the display): row 1, text 0.
  void Reload();
  // Follows the collection's product: rows, line width, enabled controls.
  void ApplyProduct();
  // Empties the box (New), without storing anything.
  void ClearBox();
  // Shows text `index` in the list and the box with `length` characters of its line
  // `lineIndex` selected from `column`, as a search found them.
  void ShowMatch(int index, int lineIndex, int column, int length);
  // Repaints the list and shows the current text anew.
  void RefreshTexts();
  int CurrentTextIndex() const;

  // --- whole texts in the list
  void BrowseCut();
  void BrowseCopy();
  void BrowsePaste();
  void ClearCurrentText();
  bool CanBrowsePaste() const;
  // --- the box's own clipboard commands
  void EditCut();
  void EditCopy();
  void EditPaste();
  bool ListHasFocus() const;

  // --- the editing state
  int EditedTextIndex() const { return m_editedTextIndex; }
  bool BoxEditing() const { return m_boxEditing; }
  // Whether the box edits a text and holds typing not yet stored.
  bool HoldsOpenEdit() const;
  int CaretColumn() const { return m_caretColumn; }
  int CaretLine() const { return m_caretLine; }
  // Runs digit handler 0 to 25: variable 0-9, A-F, then time/date 0-9.
  void RunDigitKeyHandler(int entry);

  // --- the controls
  TextListGrid* BrowseGrid() const { return m_grid; }
  TextEditBox& Memo1() const { return *m_box; }
  QCheckBox& ChkBoxAcousticAlarm() const { return *m_alarm; }
  QCheckBox& ChkBoxPrint() const { return *m_print; }
  DigitButtons& Digits() const { return *m_digits; }
  DisplayPreviewBox& Preview() const { return *m_preview; }

signals:
  void StatusPanelChanged(int panel, const QString& text);
  void ListFocusChanged(bool listHasFocus);
  // The box started or stopped editing a text: Undo and Redo follow it.
  void BoxEditingChanged(bool editing);
  // Enter or a double click in the list: the window shows this page before the box
  // takes the focus.
  void TextPageRequested();

private:
  QGroupBox* BuildActiveTextBox();
  void ConnectList();
  void ConnectBox();
  void FillDigitKeyHandlers();

  void Memo1Enter();
  void Memo1Exit();
  void Memo1Escape();
  void EnterBox();
  void ShowCaretPosition(int line, int column);
  void ShowHint(const QString& hint);
  void InsertDigit(char digit, TCharKind kind);
  void SwitchClicked(bool alarm, bool on);
  void ClearText(ChangeKind kind);
  void StoreRecord(int index, const TMessageRecord& record, ChangeKind kind);
  void FollowText(int index);

  TextDocument& m_document;
  const TTdTexts& m_texts;
  UiServices& m_ui;
  TextListGrid* m_grid = nullptr;
  QPointer<TextListGrid> m_gridAlive; // the window's panel may destroy the list first
  TextEditBox* m_box = nullptr;
  QCheckBox* m_alarm = nullptr;
  QCheckBox* m_print = nullptr;
  DigitButtons* m_digits = nullptr;
  DisplayPreviewBox* m_preview = nullptr;

  int m_editedTextIndex = 0;
  bool m_boxEditing = false;
  int m_caretColumn = 0;
  bool m_hintShown = false;
  int m_caretLine = 0;
  bool m_loadingCheckBoxes = false;
  std::array<std::function<void()>, 26> m_digitKeyHandlers;
  bool m_storing = false; // the page's own change: the page shows it itself
};

} // namespace dz
