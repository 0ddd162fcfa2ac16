#pragma once

// Help > Keyboard Shortcuts: every key combination of the main window in one table, in
// the interface language, beside the main window.

#include <QDialog>
#include <QString>

#include <utility>
#include <vector>

class QTableWidget;

namespace dz {

// No signals or slots of its own: find it as the QDialog named "KeyboardShortcutsWindow".
class KeyboardShortcutsWindow : public QDialog {
public:
  explicit KeyboardShortcutsWindow(QWidget* parent = nullptr);

  // One row per command: its name and its keys. Shows the window and brings it forward.
  void ShowShortcuts(const QString& title, const QString& commandHeader, const QString& keysHeader,
                     const std::vector<std::pair<QString, QString>>& rows);

  const QTableWidget& Table() const { return *m_table; }

private:
  QTableWidget* m_table;
};

} // namespace dz
