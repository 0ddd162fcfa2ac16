#pragma once

// The list of all texts of the model (BrowseGrid): one row per text under a header, the
// text column always the current one. It reports what the user asks of it; the page
// decides what that does to the collection.

#include <QTableView>

#include <optional>

namespace dz {

class TTdAbstractTexts;
class TextListModel;

class TextListGrid : public QTableView {
  Q_OBJECT

public:
  TextListGrid(const TTdAbstractTexts& texts, QWidget* parent);

  TextListModel& TextModel() const { return *m_model; }

  // One row per text: row i holds text i.
  void SetTextRowCount(int count);
  // The current row, which is the index of its text; empty when no row is current.
  std::optional<int> CurrentRow() const;
  void SetCurrentRow(int row);
  // Column widths after the header texts, and the width the list wants for them.
  int SizeColumns();
  // As wide as SizeColumns last found, so the window and its splitter make room for it.
  QSize sizeHint() const override;

signals:
  void CurrentRowChanged(int row); // 0-based, as CurrentRow
  void EditRequested();            // Enter, a double click
  void ClearRequested();           // Delete alone
  void CutRequested();
  void CopyRequested();
  void PasteRequested();
  void FocusChanged(bool hasFocus);

protected:
  void keyPressEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  QModelIndex moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) override;
  void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void keyboardSearch(const QString& search) override;
  void changeEvent(QEvent* event) override;
  // The text column takes what the list gains in width, so a wider window shows more of
  // each line's room instead of an empty strip.
  void resizeEvent(QResizeEvent* event) override;

private:
  void UpdateRowHeight();
  void FitTextColumn();
  bool HandleCommandKey(const QKeyEvent& event);

  TextListModel* m_model;
  int m_wantedWidth = 0;
  int m_textColumnWidth = 0; // what SizeColumns found the text column needs
};

} // namespace dz
