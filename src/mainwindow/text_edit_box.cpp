#include "mainwindow/text_edit_box.h"

#include "language/national_strings.h"
#include "mainwindow/clipboard_format.h"
#include "mainwindow/digit_keys.h"
#include "mainwindow/kind_colors.h"
#include "mainwindow/kinded_text.h"
#include "mainwindow/text_page_fonts.h"
#include "platform/ui_services.h"

#include <QApplication>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QSignalBlocker>
#include <QSyntaxHighlighter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>

namespace dz {
namespace {

const QColor kRestingTextColor{0, 255, 0};
const QColor kRestingBackground{Qt::black};
constexpr int kDocumentMargin = 2;
constexpr int kBoxColumns = 22;
// The character format property that carries a character's kind in the box.
constexpr int kKindProperty = QTextFormat::UserProperty + 1;

int KindOfFragment(const QTextFragment& fragment) {
  const int kind = fragment.charFormat().intProperty(kKindProperty);
  return kind == ckVariable || kind == ckTimeDate ? kind : int{ckNormal};
}

bool IsPassingFocus(const QFocusEvent& event) {
  return event.reason() == Qt::PopupFocusReason || event.reason() == Qt::ActiveWindowFocusReason;
}

Qt::KeyboardModifiers Held(const QKeyEvent& event) {
  return event.modifiers() &
         (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
}

// Whether the key press types text: printable, and not a Ctrl or Shift+Ctrl combination
// (those are commands, as in every Qt text field).
bool TypesText(const QKeyEvent& event) {
  const QString text = event.text();
  if (text.isEmpty() || text.front().unicode() < 0x20 || text.front().unicode() == 0x7F) {
    return false;
  }
  const Qt::KeyboardModifiers held = Held(event);
  return held != Qt::ControlModifier && held != (Qt::ControlModifier | Qt::ShiftModifier);
}

// A normal "^" has no form in the text file: a save would lose it.
bool HoldsCaret(const QString& text) {
  return text.contains(QLatin1Char('^'));
}

bool HoldsNormalCaret(const KindedText& text) {
  return std::ranges::any_of(text, [](const KindedLine& line) {
    return std::ranges::any_of(
        line, [](const KindedRun& run) { return run.kind == ckNormal && HoldsCaret(run.text); });
  });
}

} // namespace

// Colours the box's characters by the kind each carries, in shades readable on the box's
// background. The colours sit in the layout, not in the text, so recolouring for another
// look or palette is no edit and leaves the box's own undo history alone.
class KindHighlighter : public QSyntaxHighlighter {
public:
  KindHighlighter(const TextEditBox& box, QTextDocument* document)
      : QSyntaxHighlighter(document), m_box(box) {}

protected:
  void highlightBlock(const QString& /*text*/) override {
    const QTextBlock block = currentBlock();
    const QColor background = m_box.palette().color(QPalette::Base);
    for (auto it = block.begin(); !it.atEnd(); ++it) {
      const QTextFragment fragment = it.fragment();
      const int kind = fragment.charFormat().intProperty(kKindProperty);
      if (kind != 0 && kind != ckNormal) {
        setFormat(fragment.position() - block.position(), fragment.length(),
                  ScreenKindColor(kind, m_box.NormalColor(), background));
      }
    }
  }

private:
  const TextEditBox& m_box;
};

TextEditBox::TextEditBox(UiServices& ui, const NationalStringList& catalog, QWidget* parent)
    : QTextEdit(parent), m_ui(ui), m_catalog(catalog) {
  setObjectName(QStringLiteral("Memo1"));
  setFont(EditBoxFont());
  setAcceptRichText(true);
  setAcceptDrops(false);
  setTabChangesFocus(true);
  setLineWrapMode(QTextEdit::NoWrap);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  document()->setDocumentMargin(kDocumentMargin);
  m_highlighter = std::make_unique<KindHighlighter>(*this, document());
  FitSize();
  SetBoxActive(false);
  connect(this, &QTextEdit::textChanged, this, &TextEditBox::ReflowIfNeeded);
  connect(this, &QTextEdit::cursorPositionChanged, this,
          [this] { emit CaretMoved(CaretLine(), CaretColumn()); });
}

void TextEditBox::FitSize() {
  // Wide enough for 22 characters and high enough for three lines of the box's font.
  const QFontMetrics metrics(font());
  const int frame = 2 * (frameWidth() + kDocumentMargin);
  setFixedSize(metrics.horizontalAdvance(QString(kBoxColumns, u'O')) + frame, 3 * metrics.height());
}

void TextEditBox::SetCharactersPerLine(int lineWidth) {
  m_lineWidth = std::max(lineWidth, 0);
}

void TextEditBox::SetDigitFeatures(bool hasVariables, bool hasTimeDate) {
  m_hasVariables = hasVariables;
  m_hasTimeDate = hasTimeDate;
}

TextEditBox::~TextEditBox() {
  // Leaving the document, the colouring reports a change of it; nobody is to act on that
  // while the box goes.
  const QSignalBlocker blocker(this);
  m_rendering = true;
  m_highlighter.reset();
}

void TextEditBox::SetBoxActive(bool active) {
  m_active = active;
  QPalette colours = palette();
  const QColor background =
      active ? QApplication::palette().color(QPalette::Base) : kRestingBackground;
  for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
    colours.setColor(group, QPalette::Base, background);
    colours.setColor(group, QPalette::Text, NormalColor());
  }
  setPalette(colours);
  // Recolouring reports a change of the text; it is none, so the box must not reflow.
  m_rendering = true;
  m_highlighter->rehighlight();
  m_rendering = false;
}

QColor TextEditBox::NormalColor() const {
  return m_active ? QApplication::palette().color(QPalette::Text) : kRestingTextColor;
}

QColor TextEditBox::ShownKindColor(int kind) const {
  return ScreenKindColor(kind, NormalColor(), palette().color(QPalette::Base));
}

void TextEditBox::changeEvent(QEvent* event) {
  QTextEdit::changeEvent(event);
  // The box keeps a palette of its own, so another desktop palette reaches it only here.
  if (event->type() == QEvent::ApplicationPaletteChange) {
    SetBoxActive(m_active);
  }
}

QTextCharFormat TextEditBox::FormatOf(int kind) {
  QTextCharFormat format;
  format.setProperty(kKindProperty, kind);
  return format;
}

void TextEditBox::LoadBoxFromText(const TTdMessageType& text) {
  ReplaceContent(KindedTextOf(text));
  moveCursor(QTextCursor::Start);
  document()->setModified(false);
  // Ctrl+Z in the box takes back typing in this text, never the loading of it.
  document()->clearUndoRedoStacks();
}

void TextEditBox::SelectCharacters(int lineIndex, int column, int length) {
  const QTextBlock block = document()->findBlockByNumber(lineIndex);
  if (!block.isValid() || column < 0 || column + length > block.length() - 1) {
    return;
  }
  QTextCursor cursor(block);
  cursor.setPosition(block.position() + column);
  cursor.setPosition(block.position() + column + length, QTextCursor::KeepAnchor);
  setTextCursor(cursor);
}

void TextEditBox::ReplaceContent(const KindedText& text) {
  m_rendering = true;
  QTextCursor cursor(document());
  cursor.beginEditBlock();
  cursor.select(QTextCursor::Document);
  cursor.removeSelectedText();
  for (std::size_t line = 0; line < kLinesPerText; ++line) {
    if (line > 0) {
      cursor.insertBlock();
    }
    if (line < text.size()) {
      for (const KindedRun& run : text[line]) {
        cursor.insertText(run.text, FormatOf(run.kind));
      }
    }
  }
  cursor.endEditBlock();
  m_rendering = false;
}

KindedText TextEditBox::Content() const {
  return ContentBetween(0, document()->characterCount());
}

KindedText TextEditBox::ContentBetween(int from, int to) const {
  KindedText result(1);
  for (QTextBlock block = document()->findBlock(from); block.isValid() && block.position() < to;
       block = block.next()) {
    if (block.position() > from) {
      result.emplace_back();
    }
    for (auto it = block.begin(); !it.atEnd(); ++it) {
      const QTextFragment fragment = it.fragment();
      const int start = std::max(from, fragment.position());
      const int end = std::min(to, fragment.position() + fragment.length());
      if (start < end) {
        const int kind = KindOfFragment(fragment);
        result.back().push_back(
            {fragment.text().mid(start - fragment.position(), end - start), kind});
      }
    }
  }
  return result;
}

TMessageRecord TextEditBox::ReadBoxIntoRecord() const {
  return RecordFromKindedText(Content(), m_lineWidth);
}

void TextEditBox::InsertDigit(char digit, TCharKind kind) {
  // The box's own caret follows the insertion; a reflow may place it anew.
  textCursor().insertText(QString(QChar::fromLatin1(digit)), FormatOf(kind));
}

bool TextEditBox::Changed() const {
  return document()->isModified();
}

int TextEditBox::CaretLine() const {
  return textCursor().blockNumber();
}

int TextEditBox::CaretColumn() const {
  return textCursor().positionInBlock();
}

std::optional<int> TextEditBox::DigitEntryOf(const QKeyEvent& event) const {
  return DigitHandlerEntry(DescribeKeyPress(event), m_hasVariables, m_hasTimeDate);
}

bool TextEditBox::event(QEvent* event) {
  // The digit shortcuts belong to the box while it has the focus, whatever shortcuts the
  // window's actions carry.
  if (event->type() == QEvent::ShortcutOverride &&
      DigitEntryOf(*static_cast<QKeyEvent*>(event)).has_value()) {
    event->accept();
    return true;
  }
  return QTextEdit::event(event);
}

void TextEditBox::keyPressEvent(QKeyEvent* event) {
  if (const std::optional<int> entry = DigitEntryOf(*event)) {
    emit DigitShortcut(*entry);
  } else if (!HandleEditingKey(*event) && !HandleTypedCharacter(*event)) {
    QTextEdit::keyPressEvent(event);
    return;
  }
  event->accept();
}

// The keys that would join, split or leave the two lines.
bool TextEditBox::HandleEditingKey(QKeyEvent& event) {
  const QTextCursor cursor = textCursor();
  switch (event.key()) {
  case Qt::Key_Backspace:
    return !cursor.hasSelection() && cursor.atBlockStart() && cursor.blockNumber() > 0;
  case Qt::Key_Delete:
    return !cursor.hasSelection() && cursor.atBlockEnd() && cursor.block().next().isValid();
  case Qt::Key_Down:
    if (!cursor.block().next().isValid()) {
      m_ui.Beep();
      return true;
    }
    return false;
  case Qt::Key_Return:
  case Qt::Key_Enter:
    if (Held(event) != Qt::ControlModifier) {
      moveCursor(QTextCursor::Start);
      emit ReturnRequested();
    }
    return true;
  case Qt::Key_Escape:
    emit EscapeRequested();
    return true;
  default:
    return false;
  }
}

// Whatever is typed is a normal character, even right after a coloured digit; a line
// takes no more than the line width.
bool TextEditBox::HandleTypedCharacter(const QKeyEvent& event) {
  if (!TypesText(event)) {
    return false;
  }
  QTextCursor cursor = textCursor();
  if (RefusedTyping(event.text())) {
    return true;
  }
  if (!cursor.hasSelection() && cursor.positionInBlock() >= m_lineWidth) {
    m_ui.Beep();
    return true;
  }
  cursor.insertText(event.text(), FormatOf(ckNormal));
  ensureCursorVisible();
  return true;
}

void TextEditBox::RefuseCaret() {
  m_ui.Beep();
  emit InputRefused(QString::fromStdString(m_catalog.Lookup("sCaretRefused")));
}

// Nothing changes and no box comes up while typing: the status bar says why, naming the
// character (for ß, that "ss" is the usual way).
bool TextEditBox::RefusedTyping(const QString& text) {
  const std::vector<std::string> lines{text.toStdString()};
  const std::vector<UndisplayableCharacter> found = UndisplayableCharacters(lines);
  if (found.empty()) {
    return false;
  }
  m_ui.Beep();
  emit InputRefused(QString::fromStdString(UndisplayableReason(found.front(), m_catalog)));
  return true;
}

void TextEditBox::inputMethodEvent(QInputMethodEvent* event) {
  // A dead-key "^" arrives composed, not as a key press.
  if (RefusedTyping(event->commitString())) {
    QInputMethodEvent withoutCommit(event->preeditString(), event->attributes());
    QTextEdit::inputMethodEvent(&withoutCommit);
    return;
  }
  if (!event->commitString().isEmpty()) {
    textCursor().removeSelectedText();
    setCurrentCharFormat(FormatOf(ckNormal));
  }
  QTextEdit::inputMethodEvent(event);
}

void TextEditBox::focusInEvent(QFocusEvent* event) {
  QTextEdit::focusInEvent(event);
  if (!IsPassingFocus(*event)) {
    emit Entered();
  }
}

void TextEditBox::focusOutEvent(QFocusEvent* event) {
  QTextEdit::focusOutEvent(event);
  if (!IsPassingFocus(*event)) {
    emit Left();
  }
}

bool TextEditBox::canInsertFromMimeData(const QMimeData* source) const {
  return HasPastableText(source);
}

void TextEditBox::insertFromMimeData(const QMimeData* source) {
  if (source == nullptr) {
    return;
  }
  const KindedText text = KindedTextFromMimeData(*source, kLinesPerText);
  if (HoldsNormalCaret(text)) {
    RefuseCaret();
    return;
  }
  if (std::optional<UndisplayableCharacter> found = FirstUndisplayable(text)) {
    // Where it would have landed in the text.
    const QTextCursor cursor = textCursor();
    const QTextBlock first = document()->findBlock(cursor.selectionStart());
    if (found->line == 0) {
      found->column += cursor.selectionStart() - first.position();
    }
    found->line += first.blockNumber();
    m_ui.Beep();
    emit InputRefused(QString::fromStdString(UndisplayablePlace(m_textNumber, *found, m_catalog)));
    return;
  }
  InsertKinded(text);
}

void TextEditBox::InsertKinded(const KindedText& text) {
  QTextCursor cursor = textCursor();
  cursor.beginEditBlock();
  cursor.removeSelectedText();
  for (std::size_t line = 0; line < text.size(); ++line) {
    if (line > 0) {
      cursor.insertBlock();
    }
    for (const KindedRun& run : text[line]) {
      cursor.insertText(run.text, FormatOf(run.kind));
    }
  }
  cursor.endEditBlock();
}

QMimeData* TextEditBox::createMimeDataFromSelection() const {
  const QTextCursor cursor = textCursor();
  return MimeDataOf(ContentBetween(cursor.selectionStart(), cursor.selectionEnd())).release();
}

bool TextEditBox::NeedsReflow() const {
  if (document()->blockCount() != static_cast<int>(kLinesPerText)) {
    return true;
  }
  for (QTextBlock block = document()->begin(); block.isValid(); block = block.next()) {
    if (block.length() - 1 > m_lineWidth) {
      return true;
    }
  }
  return false;
}

// A line that grew past the width is cut there, pushing its last characters out; the
// box always holds exactly two lines.
void TextEditBox::ReflowIfNeeded() {
  if (m_rendering || !NeedsReflow()) {
    return;
  }
  const int line = std::min(CaretLine(), static_cast<int>(kLinesPerText) - 1);
  const int column = CaretColumn();
  TTdMessageType fitted;
  fitted.Message = ReadBoxIntoRecord();
  ReplaceContent(KindedTextOf(fitted));
  const QTextBlock block = document()->findBlockByNumber(line);
  QTextCursor cursor(block);
  cursor.setPosition(block.position() + std::clamp(column, 0, block.length() - 1));
  setTextCursor(cursor);
}

} // namespace dz
