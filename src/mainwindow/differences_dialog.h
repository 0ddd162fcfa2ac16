#pragma once

// The list of differences between the window's texts and a display's, one row each: the
// text number, what differs, and the file's and the display's version side by side, lines
// with their digits in their kinds' colours, readable on a selected row too. It stays open beside
// the window; double-clicking a row that belongs to a text asks the window to select that text.

#include <QDialog>

#include <span>
#include <string_view>

class QLabel;
class QPushButton;
class QTableWidget;

namespace dz {

class NationalStringList;
class TTdAbstractTexts;
struct TextDifference;

class DifferencesDialog : public QDialog {
  Q_OBJECT

public:
  // `catalog` words the list; it must outlive the dialog.
  explicit DifferencesDialog(const NationalStringList& catalog, QWidget* parent = nullptr);

  // Lists what differs now; neither collection is kept.
  void ShowDifferences(const TTdAbstractTexts& file, const TTdAbstractTexts& display);
  // Lists `differences`, found between the two already. `port`, when given, names the
  // display's port in the caption, for a window that compared several.
  void ShowDifferences(const TTdAbstractTexts& file, const TTdAbstractTexts& display,
                       std::span<const TextDifference> differences, std::string_view port = {});

  QTableWidget& List() const { return *m_list; }

  // Whether Write These Differences is offered: only where the owner can write them, and
  // only while something the display can take differs.
  void SetWritable(bool writable);

signals:
  void TextChosen(int textIndex);
  // Write These Differences was pressed.
  void WriteRequested();

private:
  void AddRow(const TTdAbstractTexts& file, const TTdAbstractTexts& display,
              const TextDifference& difference);
  void SetValueCell(int row, int column, const TTdAbstractTexts& side,
                    const TextDifference& difference);

  const NationalStringList& m_catalog;
  void UpdateWriteButton();

  QLabel* m_summary;
  QTableWidget* m_list;
  QPushButton* m_write;
  bool m_writable = false;
  bool m_anyWritable = false; // a difference other than the model is listed
};

} // namespace dz
