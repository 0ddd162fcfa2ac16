/*
 * Builds a modeless dialog with a two-column, read-only table once, and refills that table on
 * every request to show it. The constructor sets up what no language affects; title, headers and
 * rows arrive together through ShowShortcuts, so a later call replaces the earlier texts in the
 * same window.
 */
#include "widgets/shortcuts_window.h"

#include <QHeaderView>
#include <QTableWidget>
#include <QVBoxLayout>

#include <memory>

namespace dz {

KeyboardShortcutsWindow::KeyboardShortcutsWindow(QWidget* parent)
    : QDialog(parent), m_table(std::make_unique<QTableWidget>(this).release()) {
  setObjectName(QStringLiteral("KeyboardShortcutsWindow"));
  setWindowFlag(Qt::Window);
  setModal(false);
  m_table->setObjectName(QStringLiteral("ShortcutsTable"));
  m_table->setColumnCount(2);
  m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
  m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
  m_table->verticalHeader()->hide();
  m_table->horizontalHeader()->setStretchLastSection(true);
  auto layout = std::make_unique<QVBoxLayout>();
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(m_table);
  setLayout(layout.release());
  resize(520, 560);
}

void KeyboardShortcutsWindow::ShowShortcuts(const QString& title, const QString& commandHeader,
                                            const QString& keysHeader,
                                            const std::vector<std::pair<QString, QString>>& rows) {
  setWindowTitle(title);
  m_table->setAccessibleName(title);
  m_table->setHorizontalHeaderLabels({commandHeader, keysHeader});
  // The row count must come before the items, since setItem ignores a row outside the table. A
  // shorter list than last time drops the surplus rows here.
  m_table->setRowCount(static_cast<int>(rows.size()));
  int row = 0;
  for (const auto& [command, keys] : rows) {
    // The table takes ownership of each item and deletes the one it replaces.
    m_table->setItem(row, 0, std::make_unique<QTableWidgetItem>(command).release());
    m_table->setItem(row, 1, std::make_unique<QTableWidgetItem>(keys).release());
    ++row;
  }
  // Measured after filling, so the longest command fits; the keys column stretches over the rest.
  m_table->resizeColumnToContents(0);
  show();
  raise();
  activateWindow();
}

} // namespace dz
