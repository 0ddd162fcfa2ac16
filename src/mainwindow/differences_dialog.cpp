/*
 * Shows a set of text differences as table rows and reports the user's choices as signals,
 * changing no text itself. ShowDifferences rebuilds the whole list on each call: caption, headers,
 * summary, then one AddRow per difference, which fills the two value cells through SetValueCell.
 * The text index stored in a row's first cell is what a later activation sends out as TextChosen.
 * The write button depends on two flags, one set by the owner and one derived from the list, and
 * UpdateWriteButton combines them whenever either may have changed.
 */
#include "mainwindow/differences_dialog.h"

#include "common/strings.h"
#include "language/national_strings.h"
#include "mainwindow/kinded_line_delegate.h"
#include "mainwindow/kinded_text.h"
#include "texts/difference_text.h"
#include "widgets/catalog_text.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QString>
#include <QTableWidget>
#include <QVBoxLayout>

namespace dz {
namespace {

// The header labels in ShowDifferences are given in this same order, so a column added or moved
// here must be matched there.
enum Column { kTextColumn, kSubjectColumn, kFileColumn, kDisplayColumn, kColumnCount };

} // namespace

DifferencesDialog::DifferencesDialog(const NationalStringList& catalog, QWidget* parent)
    : QDialog(parent), m_catalog(catalog), m_summary(new QLabel(this)),
      m_list(new QTableWidget(0, kColumnCount, this)),
      m_write(new QPushButton(CatalogText(catalog, "sWriteTheseDifferences"), this)) {
  setObjectName(QStringLiteral("DifferencesDialog"));
  resize(640, 360);
  m_summary->setObjectName(QStringLiteral("LblSummary"));
  m_list->setObjectName(QStringLiteral("DifferencesList"));
  m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
  m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
  m_list->setSelectionMode(QAbstractItemView::SingleSelection);
  m_list->verticalHeader()->hide();
  m_list->horizontalHeader()->setStretchLastSection(true);
  // The table does not take ownership of a delegate; making the table its parent is what gets it
  // deleted.
  m_list->setItemDelegate(new KindedLineDelegate(m_list));
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
  buttons->button(QDialogButtonBox::Close)->setObjectName(QStringLiteral("CloseButton"));
  m_write->setObjectName(QStringLiteral("WriteDifferencesButton"));
  // Return on a row goes to its text; only a deliberate press writes to the display.
  m_write->setAutoDefault(false);
  // The action role keeps the dialog open after a press, so the owner can write and then show a
  // new list in it.
  buttons->addButton(m_write, QDialogButtonBox::ActionRole);
  // Both flags start false, so the button is disabled until a list and SetWritable have enabled
  // it.
  UpdateWriteButton();
  connect(m_write, &QPushButton::clicked, this, &DifferencesDialog::WriteRequested);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(m_summary);
  layout->addWidget(m_list, 1);
  layout->addWidget(buttons);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  // Activated: a double click, or Enter on the keyboard.
  connect(m_list, &QAbstractItemView::activated, this, [this](const QModelIndex& index) {
    // Any cell of the row may be activated, but only the text column's item carries the index.
    const QTableWidgetItem* number = m_list->item(index.row(), kTextColumn);
    const int textIndex = number != nullptr ? number->data(Qt::UserRole).toInt() : kNoText;
    if (textIndex != kNoText) {
      emit TextChosen(textIndex);
    }
  });
}

void DifferencesDialog::ShowDifferences(const TTdAbstractTexts& file,
                                        const TTdAbstractTexts& display) {
  // The result of FindDifferences lives until this call returns, long enough for the span that
  // views it.
  ShowDifferences(file, display, FindDifferences(file, display));
}

void DifferencesDialog::ShowDifferences(const TTdAbstractTexts& file,
                                        const TTdAbstractTexts& display,
                                        std::span<const TextDifference> differences,
                                        std::string_view port) {
  QString caption = CatalogText(m_catalog, "sDifferencesCaption");
  if (!port.empty()) {
    // The view need not end in a null, so its size is passed along. A port "COM3" adds " (COM3)"
    // to the caption.
    caption += QStringLiteral(" (%1)").arg(
        QString::fromUtf8(port.data(), static_cast<qsizetype>(port.size())));
  }
  setWindowTitle(caption);
  m_list->setAccessibleName(windowTitle());
  m_list->setHorizontalHeaderLabels(
      {CatalogText(m_catalog, "sColumnText"), CatalogText(m_catalog, "sColumnDifference"),
       CatalogText(m_catalog, "sColumnFile"), CatalogText(m_catalog, "sColumnDisplay")});
  m_summary->setText(differences.empty()
                         ? CatalogText(m_catalog, "sNoDifferences")
                         : QString::fromStdString(m_catalog.LookupFormat(
                               "sDifferenceCount", {static_cast<long long>(differences.size())})));
  m_list->clearContents();
  m_list->setRowCount(0);
  // Starts over for each list, or a writable difference from the previous one would keep the
  // button enabled.
  m_anyWritable = false;
  for (const TextDifference& difference : differences) {
    AddRow(file, display, difference);
    // One difference other than Product is enough: Product alone leaves this false, Product and
    // then Line makes it true.
    m_anyWritable = m_anyWritable || difference.subject != DifferenceSubject::Product;
  }
  m_write->setText(CatalogText(m_catalog, "sWriteTheseDifferences"));
  UpdateWriteButton();
  m_list->resizeColumnsToContents();
  // The dialog may already be open behind another window, where show() alone would not bring it
  // forward.
  show();
  raise();
  activateWindow();
}

void DifferencesDialog::AddRow(const TTdAbstractTexts& file, const TTdAbstractTexts& display,
                               const TextDifference& difference) {
  // The count before insertion is the new row's index: with two rows present, the new one is row
  // 2.
  const int row = m_list->rowCount();
  m_list->insertRow(row);
  auto* number =
      new QTableWidgetItem(difference.textIndex == kNoText
                               ? QString()
                               : QString::fromStdString(ZeroPaddedNumber(difference.textIndex, 3)));
  // Stored even when it is kNoText and the cell is blank, since the activation handler compares
  // against that value.
  number->setData(Qt::UserRole, difference.textIndex);
  m_list->setItem(row, kTextColumn, number);
  m_list->setItem(
      row, kSubjectColumn,
      new QTableWidgetItem(QString::fromStdString(DifferenceSubjectText(difference, m_catalog))));
  SetValueCell(row, kFileColumn, file, difference);
  SetValueCell(row, kDisplayColumn, display, difference);
}

// A line is shown as the display shows it, its digits in their colours; the words of the
// other differences as plain text.
void DifferencesDialog::SetValueCell(int row, int column, const TTdAbstractTexts& side,
                                     const TextDifference& difference) {
  if (difference.subject != DifferenceSubject::Line) {
    m_list->setItem(row, column,
                    new QTableWidgetItem(
                        QString::fromStdString(DifferenceValueText(side, difference, m_catalog))));
    return;
  }
  // For a Line difference, detail is the line's index within the text, and it must exist on the
  // side being shown. The line is copied out because the text it comes from is a temporary.
  const KindedLine line =
      KindedTextOf(side.Items(difference.textIndex))[static_cast<std::size_t>(difference.detail)];
  auto* item = new QTableWidgetItem(KindedLineDelegate::LineText(line));
  item->setData(Qt::AccessibleTextRole, PlainLine(line));
  item->setData(KindedLineDelegate::kKindsRole, KindedLineDelegate::LineKinds(line));
  m_list->setItem(row, column, item);
}

void DifferencesDialog::SetWritable(bool writable) {
  m_writable = writable;
  UpdateWriteButton();
}

void DifferencesDialog::UpdateWriteButton() {
  // With writing allowed but only a Product difference listed, the button stays disabled.
  m_write->setEnabled(m_writable && m_anyWritable);
}

} // namespace dz
