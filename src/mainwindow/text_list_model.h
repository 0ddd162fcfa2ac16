#pragma once

// The rows of the text list: row i shows text i of the collection (the list's first
// row under the header). The number column holds the text number; the text and marks
// columns are drawn from the collection itself, and offer its words for assistive tools.

#include <QAbstractTableModel>
#include <QString>

#include <array>

namespace dz {

class NationalStringList;
class TTdAbstractTexts;

class TextListModel : public QAbstractTableModel {
  Q_OBJECT

public:
  static constexpr int kNumberColumn = 0;
  static constexpr int kTextColumn = 1;
  static constexpr int kMarksColumn = 2;

  TextListModel(const TTdAbstractTexts& texts, QObject* parent);

  const TTdAbstractTexts& Texts() const { return m_texts; }

  // One row for each text number 0 to count - 1.
  void SetTextRowCount(int count);
  // Redraw one text's text and marks.
  void TextChanged(int textIndex);
  // The catalog whose words a text cell is read out in: its number, its lines and how
  // many digits of each kind it holds. It must outlive the model; until it is set, a cell
  // is read out as its lines alone.
  void SetSpokenWords(const NationalStringList* catalog);

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
  bool setHeaderData(int section, Qt::Orientation orientation, const QVariant& value,
                     int role = Qt::EditRole) override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
  QVariant SpokenText(int row, int role) const;

  const TTdAbstractTexts& m_texts;
  const NationalStringList* m_catalog = nullptr;
  int m_rows = 0;
  std::array<QString, 3> m_headers;
};

} // namespace dz
