#pragma once

// The editing box (Memo1): one text as the display shows it, two lines of at most the
// model's line width, every character coloured by its kind. Each character carries its
// kind in its format until the page stores the box; the colour only shows it. The box keeps its own
// rules (width, the line break that cannot be removed or added, the digit colours of what is typed
// or pasted) and leaves to the page what concerns the collection.

#include "mainwindow/kinded_text.h"

#include <QColor>
#include <QTextEdit>

#include <memory>
#include <optional>

namespace dz {

class NationalStringList;
class UiServices;
class KindHighlighter;

class TextEditBox : public QTextEdit {
  Q_OBJECT

public:
  // `catalog` words the hints of refused input; it and `ui` must outlive the box.
  TextEditBox(UiServices& ui, const NationalStringList& catalog, QWidget* parent);
  ~TextEditBox() override;

  // Characters per line, and which digit shortcuts the model offers.
  void SetCharactersPerLine(int lineWidth);
  void SetDigitFeatures(bool hasVariables, bool hasTimeDate);
  // The number of the text the box shows, which a refused paste names.
  void SetTextNumber(int number) { m_textNumber = number; }

  // The editing look (the palette's text colours) or the resting look (lime on black).
  void SetBoxActive(bool active);
  // The colour of normal characters in the current look.
  QColor NormalColor() const;
  // The colour characters of `kind` show in the current look and palette.
  QColor ShownKindColor(int kind) const;

  // Replaces the content by `text`, caret at the start; the change flag is cleared.
  void LoadBoxFromText(const TTdMessageType& text);
  // Selects `length` characters of line `lineIndex` from the 0-based `column`.
  void SelectCharacters(int lineIndex, int column, int length);
  KindedText Content() const;
  // The content in stored form, each line cut or padded to the line width.
  TMessageRecord ReadBoxIntoRecord() const;

  // Inserts a digit of `kind` at the caret, replacing the selection.
  void InsertDigit(char digit, TCharKind kind);

  // Whether the user changed the content since it was loaded.
  bool Changed() const;

  int CaretLine() const;
  int CaretColumn() const;

signals:
  void Entered();
  void Left();
  void CaretMoved(int line, int column);
  void ReturnRequested(); // Enter: back to the list
  void EscapeRequested();
  void DigitShortcut(int handlerEntry);
  // Typed or pasted text the box does not take, with a hint for the status bar.
  void InputRefused(const QString& hint);

protected:
  bool event(QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void inputMethodEvent(QInputMethodEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void changeEvent(QEvent* event) override;
  bool canInsertFromMimeData(const QMimeData* source) const override;
  void insertFromMimeData(const QMimeData* source) override;
  QMimeData* createMimeDataFromSelection() const override;

private:
  std::optional<int> DigitEntryOf(const QKeyEvent& event) const;
  bool HandleEditingKey(QKeyEvent& event);
  bool HandleTypedCharacter(const QKeyEvent& event);
  void RefuseCaret();
  // Refuses typed `text` holding a character the display cannot show; true when it did.
  bool RefusedTyping(const QString& text);
  void ReplaceContent(const KindedText& text);
  void InsertKinded(const KindedText& text);
  KindedText ContentBetween(int from, int to) const;
  void ReflowIfNeeded();
  bool NeedsReflow() const;
  static QTextCharFormat FormatOf(int kind);
  void FitSize();

  UiServices& m_ui;
  const NationalStringList& m_catalog;
  int m_lineWidth = 20;
  int m_textNumber = 0;
  bool m_hasVariables = false;
  bool m_hasTimeDate = false;
  bool m_active = false;
  bool m_rendering = false;
  std::unique_ptr<KindHighlighter> m_highlighter;
};

} // namespace dz
