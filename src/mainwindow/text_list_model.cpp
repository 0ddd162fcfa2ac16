/*
 * Offers the text collection to a view as three columns. The model keeps only the row count and
 * the header captions; cell contents are read from the collection at each request, so TextChanged
 * must be called after a text changes for the views to follow. data sorts out rows, roles and
 * columns first and leaves the words of a text cell to SpokenText.
 */
#include "mainwindow/text_list_model.h"

#include "language/national_strings.h"
#include "mainwindow/kinded_text.h"
#include "texts/td_abstract_texts.h"

#include <algorithm>

namespace dz {

// The collection is held by reference and must outlive the model.
TextListModel::TextListModel(const TTdAbstractTexts& texts, QObject* parent)
    : QAbstractTableModel(parent), m_texts(texts) {}

void TextListModel::SetTextRowCount(int count) {
  beginResetModel();
  // The limit keeps row numbers within the kMaxTexts texts; a negative count gives an empty list.
  // The reset makes views drop their current index.
  m_rows = std::clamp(count, 0, kMaxTexts);
  endResetModel();
}

void TextListModel::TextChanged(int textIndex) {
  // A text beyond the rows now shown has no cell to redraw. The number column is left out because
  // it depends on the row alone.
  if (textIndex >= 0 && textIndex < m_rows) {
    emit dataChanged(index(textIndex, kTextColumn), index(textIndex, kMarksColumn));
  }
}

void TextListModel::SetSpokenWords(const NationalStringList* catalog) {
  m_catalog = catalog;
}

QVariant TextListModel::SpokenText(int row, int role) const {
  const KindedText text = KindedTextOf(m_texts.Items(row));
  const QString lines = PlainLine(text[0]) + u'\n' + PlainLine(text[1]);
  // Without a catalog all three roles give the two plain lines, which is also what the display
  // role gives with one.
  if (m_catalog == nullptr || role == Qt::DisplayRole) {
    return lines;
  }
  if (role == Qt::AccessibleTextRole) {
    return QString::fromStdString(m_catalog->LookupFormat(
        "sAccTextCell", {static_cast<long long>(row), lines.toStdString()}));
  }
  long long variables = 0;
  long long timeDate = 0;
  for (const KindedLine& line : text) {
    for (const KindedRun& run : line) {
      if (run.kind == ckVariable) {
        // Characters are counted, not runs: variable runs of 2 and 3 characters make 5.
        variables += run.text.size();
      } else if (run.kind == ckTimeDate) {
        timeDate += run.text.size();
      }
    }
  }
  return QString::fromStdString(m_catalog->LookupFormat("sAccTextDigits", {variables, timeDate}));
}

int TextListModel::rowCount(const QModelIndex& parent) const {
  // The table is flat: cells have no children, so a valid parent has no rows.
  return parent.isValid() ? 0 : m_rows;
}

int TextListModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : 3;
}

QVariant TextListModel::data(const QModelIndex& index, int role) const {
  // Roles for fonts, colours and pictures get nothing here, since the delegate does the drawing.
  if (!index.isValid() || index.row() >= m_rows ||
      (role != Qt::DisplayRole && role != Qt::AccessibleTextRole &&
       role != Qt::AccessibleDescriptionRole)) {
    return {};
  }
  if (role == Qt::AccessibleDescriptionRole && index.column() != kTextColumn) {
    return {};
  }
  switch (index.column()) {
  case kNumberColumn:
    return QString::number(index.row());
  case kTextColumn:
    return SpokenText(index.row(), role);
  default:
    return QString::fromStdString(m_texts.GetFlagCaption(index.row())).replace(u'\r', u'\n');
  }
}

QVariant TextListModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < 3) {
    return m_headers[static_cast<std::size_t>(section)];
  }
  return QAbstractTableModel::headerData(section, orientation, role);
}

bool TextListModel::setHeaderData(int section, Qt::Orientation orientation, const QVariant& value,
                                  int role) {
  // Both roles are taken, because EditRole is the default of this call while headerData answers to
  // DisplayRole. The base class would store nothing and return false.
  if (orientation != Qt::Horizontal || section < 0 || section >= 3 ||
      (role != Qt::EditRole && role != Qt::DisplayRole)) {
    return false;
  }
  m_headers[static_cast<std::size_t>(section)] = value.toString();
  // The header repaints on this signal, but columns are not measured again; that takes a call of
  // the grid's SizeColumns.
  emit headerDataChanged(orientation, section, section);
  return true;
}

Qt::ItemFlags TextListModel::flags(const QModelIndex& index) const {
  if (!index.isValid()) {
    return Qt::NoItemFlags;
  }
  // Only the text column can be the current cell; the others are picked through it.
  return index.column() == kTextColumn ? Qt::ItemIsEnabled | Qt::ItemIsSelectable
                                       : Qt::ItemIsEnabled;
}

} // namespace dz
