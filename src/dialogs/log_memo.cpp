/*
 * Keeps the log as a list of lines and rebuilds the shown text from it after each change.
 */
#include "dialogs/log_memo.h"

#include "widgets/window_fonts.h"

#include <QRegularExpression>
#include <QScrollBar>

namespace dz {

LogMemo::LogMemo(QWidget* parent) : QPlainTextEdit(parent) {
  setObjectName(QStringLiteral("Memo1"));
  setReadOnly(true);
  setFont(MonoFont(13));
  setLineWrapMode(QPlainTextEdit::NoWrap);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
}

void LogMemo::ClearLines() {
  m_lines.clear();
  ShowLines();
}

void LogMemo::AddMessage(const QString& text) {
  // The pair comes first in the pattern so that it counts as one break: "a\r\nb" gives two lines,
  // not three.
  static const QRegularExpression lineBreak(QStringLiteral("\r\n|\r|\n"));
  m_lines += text.split(lineBreak);
  ShowLines();
}

void LogMemo::ReplaceLastLine(const QString& text) {
  if (m_lines.isEmpty()) {
    m_lines.append(text);
  } else {
    m_lines.back() = text;
  }
  ShowLines();
}

void LogMemo::ShowLines() {
  setPlainText(m_lines.join(QLatin1Char('\n')));
  // Replacing the text loses the scroll position, so the newest line is brought back into view.
  verticalScrollBar()->setValue(verticalScrollBar()->maximum());
}

} // namespace dz
