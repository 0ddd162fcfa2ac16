/*
 * Turns the keyboard, mouse and focus events of a three-column table into signals and keeps the
 * current cell in the text column. Clicks, double clicks and cursor keys lead to a current index
 * in that column, and currentChanged reports the new row from there. Command keys are sorted out
 * before the table view sees them, and no text is changed here. SizeColumns measures the widths
 * and leaves them in m_textColumnWidth and m_wantedWidth; until it has run, FitTextColumn does
 * nothing and sizeHint gives the standard size.
 */
#include "mainwindow/text_list_grid.h"

#include "mainwindow/text_list_delegate.h"
#include "mainwindow/text_list_model.h"
#include "mainwindow/text_page_fonts.h"
#include "texts/product_catalog.h"

#include <QFocusEvent>
#include <QFontMetrics>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>

#include <algorithm>

namespace dz {
namespace {

constexpr int kMarksColumnMinimum = 50;
constexpr int kPanelExtra = 20;

int TextWidth(const QFont& font, const QString& text) {
  return QFontMetrics(font).horizontalAdvance(text);
}

// Focus that moves to a popup or another window comes back where it was, so losing it
// that way does not unbind the list's commands. Gaining it always binds them: right after
// start-up the list gets the focus only through the window's activation.
bool IsPassingFocus(const QFocusEvent& event) {
  return event.reason() == Qt::PopupFocusReason || event.reason() == Qt::ActiveWindowFocusReason;
}

// The result counts characters, not pixels; SizeColumns turns it into pixels by measuring that
// many letters O.
int WidestLine() {
  int widest = 0;
  for (const TProductRecord& product : ProductTable) {
    widest = std::max(widest, static_cast<int>(product.LineWidth));
  }
  return widest;
}

} // namespace

// The model and the delegate are children of the grid and are destroyed with it.
TextListGrid::TextListGrid(const TTdAbstractTexts& texts, QWidget* parent)
    : QTableView(parent), m_model(new TextListModel(texts, this)) {
  setObjectName(QStringLiteral("BrowseGrid"));
  setModel(m_model);
  setItemDelegate(new TextListDelegate(this));
  setSelectionMode(QAbstractItemView::SingleSelection);
  setSelectionBehavior(QAbstractItemView::SelectItems);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  // Tab moves the focus out of the list instead of from cell to cell.
  setTabKeyNavigation(false);
  setShowGrid(true);
  setWordWrap(false);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  verticalHeader()->hide();
  // The header is hidden but still sets the height of the rows, through its default section size.
  verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  UpdateRowHeight();
  horizontalHeader()->setFont(ListHeaderFont());
  horizontalHeader()->setSectionsClickable(false);
  horizontalHeader()->setHighlightSections(false);
  horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
  horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
}

// Three lines of the list's drawing font, and never less than the two bands of text.
void TextListGrid::UpdateRowHeight() {
  // With both fonts 16 high, band is 22 and the row gets max(48, 46) = 48; with a list font of 20
  // the two bands win, at 2 * 26 + 2 = 54.
  const int band = QFontMetrics(font()).height() + 6;
  verticalHeader()->setDefaultSectionSize(
      std::max(3 * QFontMetrics(ListHeaderFont()).height(), 2 * band + 2));
}

void TextListGrid::changeEvent(QEvent* event) {
  QTableView::changeEvent(event);
  // The bands are measured in the widget's own font, so a new font needs a new row height.
  if (event->type() == QEvent::FontChange) {
    UpdateRowHeight();
  }
}

void TextListGrid::SetTextRowCount(int count) {
  // The model reset clears the current index, so CurrentRow is empty until a row is set again.
  m_model->SetTextRowCount(count);
}

std::optional<int> TextListGrid::CurrentRow() const {
  const QModelIndex current = currentIndex();
  return current.isValid() ? std::optional<int>(current.row()) : std::nullopt;
}

void TextListGrid::SetCurrentRow(int row) {
  // A row outside the model gives an invalid index and is ignored. A change of row emits
  // CurrentRowChanged before setCurrentIndex returns.
  const QModelIndex index = m_model->index(row, TextListModel::kTextColumn);
  if (index.isValid()) {
    setCurrentIndex(index);
    scrollTo(index);
  }
}

int TextListGrid::SizeColumns() {
  const QFont header = ListHeaderFont();
  std::array<int, 3> widths{};
  for (int column = 0; column < 3; ++column) {
    const QString caption = m_model->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
    // The extra letter leaves some room beside the caption.
    widths[static_cast<std::size_t>(column)] = TextWidth(header, caption + u'O');
  }
  widths[0] = std::max(widths[0], TextWidth(ListNumberFont(), QStringLiteral(" OOO ")));
  // The widest line any model shows fits whole, whichever model is chosen.
  widths[1] =
      std::max(widths[1], TextWidth(ListTextFont(), u' ' + QString(WidestLine(), u'O') + u' '));
  widths[2] = std::max(widths[2], kMarksColumnMinimum);
  // Besides the columns, the width holds the grid lines if shown, the frame on both sides and the
  // vertical scroll bar, which is always visible.
  int total = kPanelExtra + 4 * (showGrid() ? 1 : 0) + 2 * frameWidth() +
              verticalScrollBar()->sizeHint().width();
  for (int column = 0; column < 3; ++column) {
    setColumnWidth(column, widths[static_cast<std::size_t>(column)]);
    total += widths[static_cast<std::size_t>(column)];
  }
  // Both fields must be set before FitTextColumn, which returns at once while m_textColumnWidth is
  // 0. It may widen the text column, but the width returned stays the one measured here.
  m_wantedWidth = total;
  m_textColumnWidth = widths[1];
  FitTextColumn();
  updateGeometry();
  return total;
}

// The text column gets the room the other two leave, but never less than it needs. With 300 needed
// and 120 for the others, a viewport of 500 gives 380; one of 350 leaves 230, so the column stays
// at 300 and the list scrolls sideways.
void TextListGrid::FitTextColumn() {
  if (m_textColumnWidth == 0) {
    return;
  }
  const int others = columnWidth(0) + columnWidth(2);
  const int room = viewport()->width() - others;
  const int wanted = std::max(m_textColumnWidth, room);
  if (columnWidth(1) != wanted) {
    setColumnWidth(1, wanted);
  }
}

void TextListGrid::resizeEvent(QResizeEvent* event) {
  QTableView::resizeEvent(event);
  FitTextColumn();
}

QSize TextListGrid::sizeHint() const {
  const QSize standard = QTableView::sizeHint();
  return {std::max(standard.width(), m_wantedWidth), standard.height()};
}

void TextListGrid::keyPressEvent(QKeyEvent* event) {
  if (HandleCommandKey(*event)) {
    event->accept();
    return;
  }
  QTableView::keyPressEvent(event);
}

// Returns true when the key is used up, even if no signal goes out: Ctrl+Enter and Delete with a
// modifier do nothing, and the table view does not get them either.
bool TextListGrid::HandleCommandKey(const QKeyEvent& event) {
  // Keys on the number pad carry a modifier of their own; without this mask, Delete there would
  // not count as Delete alone.
  const Qt::KeyboardModifiers held = event.modifiers() & ~Qt::KeypadModifier;
  switch (event.key()) {
  case Qt::Key_Return:
  case Qt::Key_Enter:
    if (!held.testFlag(Qt::ControlModifier)) {
      emit EditRequested();
    }
    return true;
  case Qt::Key_Delete:
    if (held == Qt::NoModifier) {
      emit ClearRequested();
    }
    return true;
  default:
    break;
  }
  if (event.matches(QKeySequence::Cut)) {
    emit CutRequested();
  } else if (event.matches(QKeySequence::Copy)) {
    emit CopyRequested();
  } else if (event.matches(QKeySequence::Paste)) {
    emit PasteRequested();
  } else {
    return false;
  }
  return true;
}

void TextListGrid::mousePressEvent(QMouseEvent* event) {
  const QModelIndex index = indexAt(event->position().toPoint());
  if (index.isValid() && index.column() != TextListModel::kTextColumn) {
    // The number and marks cells pick their row; they never become current themselves.
    setCurrentIndex(index.siblingAtColumn(TextListModel::kTextColumn));
    event->accept();
    return;
  }
  QTableView::mousePressEvent(event);
}

void TextListGrid::mouseMoveEvent(QMouseEvent* event) {
  // No selecting by dragging: every command acts on the current row alone.
  if (event->buttons() == Qt::NoButton) {
    QTableView::mouseMoveEvent(event);
  }
}

void TextListGrid::mouseDoubleClickEvent(QMouseEvent* event) {
  const QModelIndex index = indexAt(event->position().toPoint());
  // A double click below the last row asks for nothing, but is accepted all the same.
  if (index.isValid()) {
    setCurrentIndex(index.siblingAtColumn(TextListModel::kTextColumn));
    emit EditRequested();
  }
  event->accept();
}

QModelIndex TextListGrid::moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) {
  // The base class may land in the number or marks column; taking the text cell of that row means
  // Left, Right, Home and End leave the current cell where it is.
  const QModelIndex target = QTableView::moveCursor(cursorAction, modifiers);
  return target.isValid() ? target.siblingAtColumn(TextListModel::kTextColumn) : target;
}

void TextListGrid::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
  QTableView::currentChanged(current, previous);
  // An invalid previous index has row -1, so the first row to become current is reported too.
  if (current.isValid() && current.row() != previous.row()) {
    emit CurrentRowChanged(current.row());
  }
}

void TextListGrid::focusInEvent(QFocusEvent* event) {
  QTableView::focusInEvent(event);
  // After a popup closes this can say true twice with no false between, so receivers must bear a
  // repeat.
  emit FocusChanged(true);
}

void TextListGrid::focusOutEvent(QFocusEvent* event) {
  QTableView::focusOutEvent(event);
  if (!IsPassingFocus(*event)) {
    emit FocusChanged(false);
  }
}

void TextListGrid::keyboardSearch(const QString& /*search*/) {
  // Typing in the list does not jump to a row: only Enter and Delete mean something.
}

} // namespace dz
