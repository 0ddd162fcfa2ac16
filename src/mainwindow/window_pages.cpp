/*
 * Builds two simple pages of the main window: a list of the texts and a button for setting the
 * clock. Both read the collection through a reference, so it must outlive them. The constructors
 * only create the widgets; the list stays empty until Reload, and the button follows the model
 * only once ApplyProduct is called, which is needed again after each change of model.
 */
#include "mainwindow/window_pages.h"

#include "platform/code_pages.h"
#include "texts/td_texts.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace dz {

TextPagePlaceholder::TextPagePlaceholder(TTdTexts& texts, UiServices& /*ui*/, QWidget* parent)
    : QWidget(parent), m_texts(texts), m_browseGrid(new QListWidget(this)) {
  m_browseGrid->setObjectName(QStringLiteral("BrowseGrid"));
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(m_browseGrid);
}

void TextPagePlaceholder::SetBoxActive(bool /*active*/) {}

void TextPagePlaceholder::BrowseGridSelectCell(int /*column*/, int row) {
  // Rows count from 1 here and texts from 0, so row 6 reports text 5.
  ShowTextNumberStatus(row - 1);
}

void TextPagePlaceholder::ShowTextNumberStatus(int textIndex) {
  const auto& row = ProductRecord(m_texts.ProductIndex);
  // Both numbers are padded to three digits: text 5 of 127 reads "005/127".
  emit StatusPanelChanged(0, QString::asprintf("%.3d/%.3d", textIndex, row.MaxTextNumber));
}

void TextPagePlaceholder::StoreBoxText() {}

void TextPagePlaceholder::Reload() {
  // The cast holds because the constructor puts a QListWidget into this QWidget pointer.
  auto* list = static_cast<QListWidget*>(m_browseGrid);
  list->clear();
  const int last = ProductRecord(m_texts.ProductIndex).MaxTextNumber;
  // The model's last number is included, while kMaxTexts is the first index out of range.
  for (int i = 0; i <= last && i < kMaxTexts; ++i) {
    const QString line0 = QString::fromStdString(Cp1252ToUtf8(m_texts.GetLine(i, 0)));
    const QString line1 = QString::fromStdString(Cp1252ToUtf8(m_texts.GetLine(i, 1)));
    list->addItem(QString::number(i) + "  " + line0 + " / " + line1);
  }
}

void TextPagePlaceholder::ApplyProduct() { Reload(); }

void TextPagePlaceholder::ClearBox() {}

PropertiesPagePlaceholder::PropertiesPagePlaceholder(TTdTexts& texts, QWidget* parent)
    : QWidget(parent), m_texts(texts), m_buttonSetClock(new QPushButton(this)) {
  m_buttonSetClock->setObjectName(QStringLiteral("ButtonSetClock"));
  m_buttonSetClock->setText(QStringLiteral("Set Realtime Clock"));
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(m_buttonSetClock);
  layout->addStretch();
  connect(m_buttonSetClock, &QPushButton::clicked, this, &PropertiesPagePlaceholder::SetClockRequested);
}

void PropertiesPagePlaceholder::ApplyProduct() {
  m_buttonSetClock->setEnabled(ProductRecord(m_texts.ProductIndex).HasClock);
}

} // namespace dz
