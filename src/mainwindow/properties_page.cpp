/*
 * Shows the setup characters of the document's texts as drop-down lists and turns a user's choice
 * back into such a character. Each list is one row of m_lists, which records its position in the
 * setup and the character of its first item; both directions use that pair, one adding the item
 * number and the other subtracting. A choice goes to the document through ListChosen, and the
 * document's SetupChanged signal brings the page up to date through ApplyProduct.
 */
#include "mainwindow/properties_page.h"

#include "document/text_document.h"
#include "language/national_strings.h"
#include "mainwindow/selector_box.h"
#include "texts/setup_words.h"
#include "texts/td_texts.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace dz {

PropertiesPage::PropertiesPage(TextDocument& document, QWidget* parent)
    : QWidget(parent), m_document(document), m_texts(document.Texts()) {
  auto* grid = new QGridLayout(this);
  // The items stand for consecutive characters from the first value: here "20%" is '1' and "100%"
  // is '4'. Reordering the items would change what gets stored.
  AddList(kLightLevel, "LblLightLevel", "CBLightLevel", kSetupLightLevel, '1',
          {QStringLiteral("20%"), QStringLiteral("40%"), QStringLiteral("60%"),
           QStringLiteral("100%")});
  AddList(kKeyFeedback, "LblAcousticFeedbackKey", "CBAcousticFeedbackKey", kSetupKeyFeedback, '0',
          {QStringLiteral("No"), QStringLiteral("Yes")});
  AddList(kTextFeedback, "LblAcousticFeedbackText", "CBAcousticFeedbackText", kSetupTextFeedback,
          '0', {QStringLiteral("No"), QStringLiteral("Yes")});
  QStringList fonts;
  // The font names keep the order they are given in, since an item's place decides its setup
  // character. The length is passed along because a string_view need not end in a null.
  for (const std::string_view font : SetupFontNames()) {
    fonts << QString::fromLatin1(font.data(), static_cast<qsizetype>(font.size()));
  }
  AddList(kFont, "LblTextDisplayFont", "CBTextDisplayFont", kSetupFont, '1', fonts);
  m_clockLabel = new QLabel(this);
  m_clockLabel->setObjectName(QStringLiteral("LblRealtimeClock"));
  m_setClock = new QPushButton(this);
  m_setClock->setObjectName(QStringLiteral("ButtonSetClock"));
  connect(m_setClock, &QPushButton::clicked, this, &PropertiesPage::SetClockRequested);

  // Needs AddList to have run for every row, as the label and list pointers are null until then.
  for (int row = 0; row < kRowCount; ++row) {
    const SetupList& setupList = m_lists[static_cast<std::size_t>(row)];
    grid->addWidget(setupList.label, row, 0);
    grid->addWidget(setupList.list, row, 1);
  }
  grid->addWidget(m_clockLabel, kRowCount, 0);
  grid->addWidget(m_setClock, kRowCount, 1);
  // The empty third column and the empty row below the clock take the spare space, so the controls
  // stay together at the top left.
  grid->setColumnStretch(2, 1);
  grid->setRowStretch(kRowCount + 1, 1);
  ApplyProduct();
  connect(&m_document, &TextDocument::SetupChanged, this, &PropertiesPage::ApplyProduct);
}

// Called once for each row. The buddy link lets a shortcut in the label's text move the focus to
// the list.
void PropertiesPage::AddList(Row row, const char* labelName, const char* listName,
                             int setupPosition, char firstValue, const QStringList& items) {
  SetupList& setupList = m_lists[static_cast<std::size_t>(row)];
  setupList.label = new QLabel(this);
  setupList.label->setObjectName(QString::fromLatin1(labelName));
  setupList.list = new SelectorBox(this);
  setupList.list->setObjectName(QString::fromLatin1(listName));
  setupList.list->addItems(items);
  setupList.list->setSizeAdjustPolicy(QComboBox::AdjustToContents);
  setupList.label->setBuddy(setupList.list);
  setupList.setupPosition = setupPosition;
  setupList.firstValue = firstValue;
  // Only a user's choice writes the setup; the program's own selections do not.
  connect(setupList.list, &QComboBox::activated, this,
          [this, row](int item) { ListChosen(row, item); });
}

void PropertiesPage::ListChosen(Row row, int item) {
  const SetupList& setupList = m_lists[static_cast<std::size_t>(row)];
  if (item < 0 || item >= setupList.list->count()) {
    return;
  }
  // For the light level, item 2 gives '1' + 2 = '3', the character of "60%".
  const char value = static_cast<char>(setupList.firstValue + item);
  m_document.SetSetupValue(setupList.setupPosition, value);
}

void PropertiesPage::ApplyProduct() {
  const TProductRecord& product = ProductRecord(m_texts.ProductIndex);
  // The values are shown before availability is applied: setting the index of an editable box
  // rewrites its text, which would replace the "not available" wording.
  for (const SetupList& setupList : m_lists) {
    ShowSetupValue(setupList);
  }
  m_lists[kKeyFeedback].label->setEnabled(product.HasKeyFeedback);
  m_lists[kTextFeedback].label->setEnabled(product.HasAcoustic);
  m_setClock->setEnabled(product.HasClock);
  ShowAvailability(m_lists[kTextFeedback], product.HasAcoustic);
  ShowAvailability(m_lists[kKeyFeedback], product.HasKeyFeedback);
}

void PropertiesPage::ShowSetupValue(const SetupList& setupList) {
  // The inverse of ListChosen: with first value '1', a stored '3' gives item 2, while a space
  // gives 32 - 49 = -17 and so no selection.
  const int item = m_texts.SetupValue(setupList.setupPosition) - setupList.firstValue;
  // A character outside the list (a space, for one) leaves the list without a choice.
  setupList.list->setCurrentIndex(item >= 0 && item < setupList.list->count() ? item : -1);
}

// A feedback list the model lacks is greyed and reads "not available" instead of a value.
void PropertiesPage::ShowAvailability(const SetupList& setupList, bool available) {
  QComboBox& list = *setupList.list;
  list.setEnabled(available);
  // An editable box can show a text that is not one of its items; being disabled as well, it takes
  // no typing.
  list.setEditable(!available);
  QPalette colours = list.palette();
  // The colour is read from the page's palette, not the list's own, so a list that becomes
  // available again gets its normal background back.
  colours.setColor(QPalette::Base, palette().color(available ? QPalette::Base : QPalette::Button));
  list.setPalette(colours);
  if (!available) {
    list.setEditText(QString::fromStdString(m_texts.Catalog().Lookup("sN_A")));
  }
}

} // namespace dz
