#pragma once

// The log box of the transfer dialogs: read-only lines in "Courier New" 13 pixels. A text
// that holds line breaks becomes several lines, so one that ends with a line break leaves
// an empty last line (which a progress line then takes over).

#include <QPlainTextEdit>
#include <QStringList>

namespace dz {

class LogMemo : public QPlainTextEdit {
  Q_OBJECT

public:
  explicit LogMemo(QWidget* parent = nullptr);

  void ClearLines();
  void AddMessage(const QString& text);
  // Puts `text` in place of the last line (adds it when the log is empty).
  void ReplaceLastLine(const QString& text);
  const QStringList& Lines() const { return m_lines; }

private:
  void ShowLines();

  QStringList m_lines;
};

} // namespace dz
