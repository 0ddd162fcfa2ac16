/*
 * Joins the list of texts, the editing box, the switches and the digit buttons to one document. A
 * row change leads through BrowseGridSelectCell to ShowTextInBox, which loads the stored text into
 * the box and the preview. Edits go back through StoreRecord to the document, whose TextChanged
 * signal returns to FollowText. Two flags steer this loop: m_boxEditing says that the box's
 * content belongs to m_editedTextIndex and may be stored, and m_storing marks changes the page
 * makes itself. Loading replaces what the box holds, so a pending edit has to be stored before
 * another text is shown.
 */
#include "mainwindow/text_page.h"

#include "document/text_document.h"
#include "language/national_strings.h"
#include "mainwindow/clipboard_format.h"
#include "mainwindow/digit_buttons.h"
#include "mainwindow/display_preview_box.h"
#include "mainwindow/kinded_text.h"
#include "mainwindow/text_edit_box.h"
#include "mainwindow/text_list_grid.h"
#include "mainwindow/text_list_model.h"
#include "mainwindow/window_questions.h"
#include "platform/ui_services.h"
#include "texts/td_texts.h"

#include <QCheckBox>
#include <QClipboard>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QMimeData>
#include <QVBoxLayout>

#include <optional>

namespace dz {
namespace {

// The status panel left free for hints.
constexpr int kHintPanel = 2;
constexpr int kSwitchGap = 15;

} // namespace

// The order matters: ConnectBox needs the controls that BuildActiveTextBox creates, and
// ApplyProduct selects row 1, which already fills the box, the preview and the switches.
TextPage::TextPage(TextDocument& document, UiServices& ui, QWidget* parent)
    : QWidget(parent), m_document(document), m_texts(document.Texts()), m_ui(ui) {
  m_grid = new TextListGrid(m_texts, this);
  m_gridAlive = m_grid;
  auto* layout = new QHBoxLayout(this);
  layout->addWidget(BuildActiveTextBox());
  ConnectList();
  ConnectBox();
  FillDigitKeyHandlers();
  SetBoxActive(false);
  SizeGridColumns();
  ApplyProduct();
  connect(&m_document, &TextDocument::TextChanged, this, &TextPage::FollowText);
}

TextPage::~TextPage() {
  // The list may live on in the window; it must not call back into a page that is gone.
  if (!m_gridAlive.isNull()) {
    // Goes through the QPointer because m_grid would dangle if the window had destroyed the list
    // first; the QPointer turns null in that case.
    disconnect(m_gridAlive.data(), nullptr, this, nullptr);
  }
}

QGroupBox* TextPage::BuildActiveTextBox() {
  auto* group = new QGroupBox(this);
  group->setObjectName(QStringLiteral("ActiveTextBox"));
  m_box = new TextEditBox(m_ui, m_texts.Catalog(), group);
  m_alarm = new QCheckBox(group);
  m_alarm->setObjectName(QStringLiteral("ChkBoxAcousticAlarm"));
  m_print = new QCheckBox(group);
  m_print->setObjectName(QStringLiteral("ChkBoxPrint"));
  m_digits = new DigitButtons(group);
  m_preview = new DisplayPreviewBox(m_document, ComputerClockTime, group);

  auto* switches = new QVBoxLayout;
  switches->addWidget(m_alarm);
  switches->addWidget(m_print);
  auto* top = new QHBoxLayout;
  top->setSpacing(0);
  top->addWidget(m_box, 0, Qt::AlignTop);
  top->addSpacing(kSwitchGap);
  top->addLayout(switches);
  top->setAlignment(switches, Qt::AlignTop);
  top->addStretch();
  auto* digitRow = new QHBoxLayout;
  digitRow->addWidget(m_digits->VariableGroup(), 0, Qt::AlignTop);
  digitRow->addWidget(m_digits->TimeDateGroup(), 0, Qt::AlignTop);
  digitRow->addStretch();
  auto* column = new QVBoxLayout(group);
  column->addLayout(top);
  column->addLayout(digitRow);
  column->addWidget(m_preview, 0, Qt::AlignLeft);
  column->addStretch();
  return group;
}

void TextPage::ConnectList() {
  // The list reports rows from 0, while BrowseGridSelectCell counts them from 1 as cells under a
  // header, hence the + 1.
  connect(m_grid, &TextListGrid::CurrentRowChanged, this,
          [this](int row) { BrowseGridSelectCell(TextListModel::kTextColumn, row + 1); });
  connect(m_grid, &TextListGrid::EditRequested, this, [this] {
    emit TextPageRequested();
    m_box->setFocus(Qt::OtherFocusReason);
  });
  connect(m_grid, &TextListGrid::ClearRequested, this, &TextPage::ClearCurrentText);
  connect(m_grid, &TextListGrid::CutRequested, this, &TextPage::BrowseCut);
  connect(m_grid, &TextListGrid::CopyRequested, this, &TextPage::BrowseCopy);
  connect(m_grid, &TextListGrid::PasteRequested, this, &TextPage::BrowsePaste);
  connect(m_grid, &TextListGrid::FocusChanged, this, &TextPage::ListFocusChanged);
}

void TextPage::ConnectBox() {
  connect(m_box, &TextEditBox::Entered, this, &TextPage::Memo1Enter);
  connect(m_box, &TextEditBox::Left, this, &TextPage::Memo1Exit);
  connect(m_box, &TextEditBox::CaretMoved, this, &TextPage::ShowCaretPosition);
  connect(m_box, &TextEditBox::InputRefused, this, [this](const QString& hint) { ShowHint(hint); });
  connect(m_box, &TextEditBox::ReturnRequested, this,
          [this] { m_grid->setFocus(Qt::OtherFocusReason); });
  connect(m_box, &TextEditBox::EscapeRequested, this, &TextPage::Memo1Escape);
  connect(m_box, &TextEditBox::DigitShortcut, this, &TextPage::RunDigitKeyHandler);
  // The preview follows the typing, before the edit is stored.
  connect(m_box, &QTextEdit::textChanged, this, [this] {
    // Loading a text also changes the box's content. While the box is not editing, that is left to
    // ShowText, and the preview takes nothing from the box.
    if (m_boxEditing) {
      m_preview->ShowEdit(m_box->ReadBoxIntoRecord());
    }
  });
  connect(m_digits, &DigitButtons::DigitClicked, this, &TextPage::InsertDigit);
  // `clicked` comes from the user alone; setChecked does not emit it, so showing another text's
  // switches is not taken for a change.
  connect(m_alarm, &QCheckBox::clicked, this, [this](bool on) { SwitchClicked(true, on); });
  connect(m_print, &QCheckBox::clicked, this, [this](bool on) { SwitchClicked(false, on); });
}

void TextPage::FillDigitKeyHandlers() {
  for (int value = 0; value < 16; ++value) {
    m_digitKeyHandlers[static_cast<std::size_t>(value)] = [this, value] {
      InsertDigit(DigitCharacter(value), ckVariable);
    };
  }
  // Time/date digits follow the 16 variable ones, so entry 18 inserts digit 2 as ckTimeDate, while
  // entry 2 inserts digit 2 as ckVariable.
  for (int code = 0; code < 10; ++code) {
    m_digitKeyHandlers[static_cast<std::size_t>(16 + code)] = [this, code] {
      InsertDigit(DigitCharacter(code), ckTimeDate);
    };
  }
}

void TextPage::SetBoxActive(bool active) {
  m_box->SetBoxActive(active);
}

void TextPage::ShowTextInBox(int index) {
  if (index < 0 || index >= kMaxTexts) {
    return;
  }
  if (m_boxEditing) {
    // The list moved while the box kept the focus: the box now edits the shown text.
    m_editedTextIndex = index;
  }
  m_box->SetTextNumber(index);
  m_box->LoadBoxFromText(m_texts.Items(index));
  m_preview->ShowText(index);
}

void TextPage::BrowseGridSelectCell(int /*column*/, int row) {
  if (row < 1 || row > m_grid->TextModel().rowCount()) {
    return;
  }
  const int index = row - 1;
  // When the row is not yet current, only the selection moves here. For row 5, SetCurrentRow(4)
  // emits CurrentRowChanged(4), which calls this method again with row 5; that inner call finds
  // the row current and loads the text. Returning afterwards avoids loading it twice.
  if (m_grid->CurrentRow() != index) {
    m_grid->SetCurrentRow(index); // comes back here through the row change
    return;
  }
  ShowTextInBox(index);
  // While this is set, SwitchClicked ignores the boxes, so showing a text's switches cannot write
  // them back.
  m_loadingCheckBoxes = true;
  m_alarm->setChecked(m_texts.GetAlarm(index));
  m_print->setChecked(m_texts.GetPrint(index));
  m_loadingCheckBoxes = false;
  ShowTextNumberStatus(index);
}

void TextPage::ShowTextNumberStatus(int index) {
  // Both numbers get at least three digits: text 7 of a model whose highest number is 99 shows as
  // 007/099.
  const int highest = ProductRecord(m_texts.ProductIndex).MaxTextNumber;
  emit StatusPanelChanged(0, QString::asprintf("%.3d/%.3d", index, highest));
}

int TextPage::SizeGridColumns() {
  return m_grid->SizeColumns();
}

void TextPage::StoreBoxText() {
  if (!m_boxEditing) {
    return;
  }
  StoreRecord(m_editedTextIndex, m_box->ReadBoxIntoRecord(), ChangeKind::Edit);
  // The box keeps its content and goes on editing, so the change flag that a load would clear is
  // cleared by hand.
  m_box->document()->setModified(false);
}

bool TextPage::HoldsOpenEdit() const {
  return m_boxEditing && m_box->Changed();
}

void TextPage::Reload() {
  m_grid->viewport()->update();
  // Loads text 0 even if row 1 was current already, since the text behind the row has been
  // replaced.
  BrowseGridSelectCell(TextListModel::kTextColumn, 1);
}

void TextPage::ApplyProduct() {
  const TProductRecord& product = ProductRecord(m_texts.ProductIndex);
  // The line width is set before a text is loaded, and the row count before a row is selected,
  // because BrowseGridSelectCell checks against it. Texts count from 0, so a highest number of 99
  // makes 100 rows.
  m_box->SetCharactersPerLine(m_texts.LineWidth);
  m_box->SetDigitFeatures(product.VariableCount > 0, product.HasTimeDate);
  m_grid->SetTextRowCount(product.MaxTextNumber + 1);
  BrowseGridSelectCell(TextListModel::kTextColumn, 1);
  m_alarm->setEnabled(product.HasAcoustic);
  m_print->setEnabled(product.HasPrint);
  m_digits->SetTimeDateEnabled(product.HasTimeDate);
  m_digits->SetVariablesEnabled(product.VariableCount > 0);
  ShowTextNumberStatus(m_grid->CurrentRow().value_or(-1));
}

void TextPage::ShowMatch(int index, int lineIndex, int column, int length) {
  // The text is loaded first, as loading puts the caret at the start and would drop the selection.
  BrowseGridSelectCell(TextListModel::kTextColumn, index + 1);
  m_box->SelectCharacters(lineIndex, column, length);
}

void TextPage::RefreshTexts() {
  m_grid->viewport()->update();
  if (const std::optional<int> row = m_grid->CurrentRow()) {
    BrowseGridSelectCell(TextListModel::kTextColumn, *row + 1);
  }
}

void TextPage::ClearBox() {
  m_box->LoadBoxFromText(TTdMessageType{});
}

void TextPage::BrowseCopy() {
  const KindedText text = KindedTextOf(m_texts.Items(CurrentTextIndex()));
  // The clipboard takes ownership of the data, hence the release().
  QGuiApplication::clipboard()->setMimeData(MimeDataOf(text).release());
}

void TextPage::ClearCurrentText() {
  ClearText(ChangeKind::Delete);
}

// Delete and Cut empty the text alike and differ only in the kind handed to the document. The
// empty record is stored first, because ShowTextInBox reads the text back from the collection.
void TextPage::ClearText(ChangeKind kind) {
  m_editedTextIndex = CurrentTextIndex();
  StoreRecord(m_editedTextIndex, TMessageRecord{}, kind);
  ShowTextInBox(m_editedTextIndex);
}

void TextPage::BrowseCut() {
  BrowseCopy();
  ClearText(ChangeKind::Cut);
}

void TextPage::BrowsePaste() {
  // Shift+Insert, or Ctrl+V while the paste command is disabled, still reach the list: with
  // nothing to paste (an empty clipboard, only a picture) the text stays as it is.
  const QMimeData* clipboard = QGuiApplication::clipboard()->mimeData();
  if (!HasPastableText(clipboard)) {
    return;
  }
  const KindedText text = KindedTextFromMimeData(*clipboard, kLinesPerText);
  // One character the display cannot show refuses the whole paste; nothing is stored, and the hint
  // names the place.
  if (const std::optional<UndisplayableCharacter> found = FirstUndisplayable(text)) {
    m_ui.Beep();
    ShowHint(
        QString::fromStdString(UndisplayablePlace(CurrentTextIndex(), *found, m_texts.Catalog())));
    return;
  }
  m_editedTextIndex = CurrentTextIndex();
  StoreRecord(m_editedTextIndex, RecordFromKindedText(text, m_texts.LineWidth), ChangeKind::Paste);
  ShowTextInBox(m_editedTextIndex);
}

bool TextPage::CanBrowsePaste() const {
  return HasPastableText(QGuiApplication::clipboard()->mimeData());
}

void TextPage::EditCut() {
  if (m_boxEditing) {
    m_box->cut();
  }
}

void TextPage::EditCopy() {
  // Copying alters nothing, so unlike cut and paste it also works while the box is not editing,
  // for instance on a match that ShowMatch selected.
  m_box->copy();
}

void TextPage::EditPaste() {
  if (m_boxEditing) {
    m_box->paste();
  }
}

bool TextPage::ListHasFocus() const {
  return m_grid->hasFocus();
}

void TextPage::RunDigitKeyHandler(int entry) {
  if (entry >= 0 && entry < static_cast<int>(m_digitKeyHandlers.size())) {
    m_digitKeyHandlers[static_cast<std::size_t>(entry)]();
  }
}

void TextPage::Memo1Enter() {
  // Entering again while already editing must not reload the stored text over pending typing.
  if (m_boxEditing) {
    return;
  }
  SetBoxActive(true);
  m_editedTextIndex = CurrentTextIndex();
  ShowTextInBox(m_editedTextIndex);
  // Set only after the load, so that the load is not previewed as an edit, and before
  // ShowCaretPosition, which reports the position only while editing.
  m_boxEditing = true;
  ShowCaretPosition(m_box->CaretLine(), m_box->CaretColumn());
  emit BoxEditingChanged(true);
}

void TextPage::LeaveBox() {
  // If the focus leaves the box later, Memo1Exit runs again, finds m_boxEditing false and stores
  // nothing.
  Memo1Exit();
}

void TextPage::Memo1Exit() {
  if (!m_boxEditing) {
    return;
  }
  // Stored under the index being edited, and before ShowTextInBox below loads the text back from
  // the collection in its stored form.
  StoreRecord(m_editedTextIndex, m_box->ReadBoxIntoRecord(), ChangeKind::Edit);
  SetBoxActive(false);
  m_boxEditing = false;
  ShowTextInBox(m_editedTextIndex);
  ShowHint(QString());
  emit StatusPanelChanged(1, QString());
  emit BoxEditingChanged(false);
}

// A refusal's hint holds until the user goes on or leaves the box.
void TextPage::ShowHint(const QString& hint) {
  // With no hint shown there is nothing to clear, so ordinary caret moves do not keep emitting for
  // the hint panel.
  if (hint.isEmpty() && !m_hintShown) {
    return;
  }
  m_hintShown = !hint.isEmpty();
  emit StatusPanelChanged(kHintPanel, hint);
}

void TextPage::Memo1Escape() {
  if (m_box->Changed()) {
    if (questions::kLoseBoxEdit.Ask(m_ui, m_texts.Catalog().Lookup("sLooseChanges"),
                                    MessageIcon::Question) != DialogButton::Yes) {
      return;
    }
    // Puts the stored text back over the typing. When the focus then moves to the list, Memo1Exit
    // stores that same text, which makes no change. Any answer but Yes leaves the edit open.
    ShowTextInBox(m_editedTextIndex);
  }
  m_grid->setFocus(Qt::OtherFocusReason);
}

void TextPage::ShowCaretPosition(int line, int column) {
  m_caretLine = line;
  m_caretColumn = column;
  if (m_boxEditing) {
    ShowHint(QString());
    emit StatusPanelChanged(1, QString::asprintf("%d:%d", line + 1, column + 1));
  }
}

void TextPage::InsertDigit(char digit, TCharKind kind) {
  if (m_boxEditing) {
    m_box->InsertDigit(digit, kind);
  }
}

void TextPage::SwitchClicked(bool alarm, bool on) {
  const std::optional<int> row = m_grid->CurrentRow();
  if (m_loadingCheckBoxes || !row) {
    return;
  }
  const int index = *row;
  // Keeps FollowText from reloading the box, which would discard typing not yet stored, when
  // TextChanged arrives during the call.
  m_storing = true;
  m_document.SetSwitch(alarm ? ChangeKind::Alarm : ChangeKind::Print, index, on);
  m_storing = false;
}

// Only a change that left the text different counts: typing that was taken back before
// leaving the box leaves nothing to save or undo.
void TextPage::StoreRecord(int index, const TMessageRecord& record, ChangeKind kind) {
  m_storing = true;
  m_document.ChangeText(kind, index, FittedToWidth(record, m_texts.LineWidth));
  m_storing = false;
}

// A change the page made itself it shows as it goes on (the box may still be editing);
// any other (a replacement, an undo) shows the current text anew.
void TextPage::FollowText(int index) {
  // The list row is redrawn in either case; only a change from outside the page also reloads the
  // box and the switches.
  m_grid->TextModel().TextChanged(index);
  if (!m_storing) {
    RefreshTexts();
  }
}

int TextPage::CurrentTextIndex() const {
  // With no current row this falls back to text 0, so callers get an index in any case;
  // SwitchClicked asks the list itself, to do nothing then.
  return m_grid->CurrentRow().value_or(0);
}

} // namespace dz
