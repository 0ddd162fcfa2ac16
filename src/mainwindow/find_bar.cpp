/*
 * Lays out the find and replace fields in a tool bar and turns clicks and the Enter key into
 * signals. The signals carry no text, so a receiver reads the needle, the replacement and the case
 * option back from the bar. The constructor builds, connects and words the widgets and leaves the
 * bar hidden; Open then picks the rows to show and moves the focus. The captions are set anew at
 * each opening and on a language change.
 */
#include "mainwindow/find_bar.h"

#include "language/national_strings.h"
#include "widgets/catalog_text.h"

#include <QCheckBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace dz {
namespace {

QPushButton* Button(const char* name, QWidget* parent) {
  auto* button = new QPushButton(parent);
  button->setObjectName(QLatin1String(name));
  // In a dialog an auto-default button would react to Enter, which here belongs to the fields'
  // returnPressed.
  button->setAutoDefault(false);
  return button;
}

} // namespace

// Members are initialised in the order the class declares them, so m_replaceRow must stay declared
// ahead of the field and buttons that take it as parent.
FindBar::FindBar(const NationalStringList& catalog, QWidget* parent)
    : QToolBar(parent), m_catalog(catalog), m_findLabel(new QLabel(this)),
      m_replaceLabel(new QLabel(this)), m_find(new QLineEdit(this)),
      m_matchCase(new QCheckBox(this)), m_previous(Button("ButtonFindPrevious", this)),
      m_next(Button("ButtonFindNext", this)), m_replaceRow(new QWidget(this)),
      m_replace(new QLineEdit(m_replaceRow)), m_replaceOne(Button("ButtonReplace", m_replaceRow)),
      m_replaceAll(Button("ButtonReplaceAll", m_replaceRow)),
      m_close(Button("ButtonCloseFind", this)) {
  setObjectName(QStringLiteral("FindBar"));
  m_find->setObjectName(QStringLiteral("EditFindText"));
  m_matchCase->setObjectName(QStringLiteral("ChkBoxMatchCase"));
  m_replace->setObjectName(QStringLiteral("EditReplaceText"));
  m_replaceRow->setObjectName(QStringLiteral("ReplaceRow"));
  m_close->setText(QStringLiteral("\u00D7"));
  m_close->setFlat(true);
  // With a buddy, an "&" in the label's caption becomes a shortcut that focuses the field.
  m_findLabel->setBuddy(m_find);
  m_replaceLabel->setBuddy(m_replace);

  auto* findRow = new QHBoxLayout;
  findRow->addWidget(m_findLabel);
  // The stretch of 1 gives the field the spare width; the other widgets keep their own size.
  findRow->addWidget(m_find, 1);
  findRow->addWidget(m_matchCase);
  findRow->addWidget(m_previous);
  findRow->addWidget(m_next);
  findRow->addWidget(m_close);
  // The replace row is a widget of its own, not just a layout, so Open can show or hide it with
  // one call.
  auto* replaceRow = new QHBoxLayout(m_replaceRow);
  // Without its own margins the row lines up with the find row above it.
  replaceRow->setContentsMargins(0, 0, 0, 0);
  replaceRow->addWidget(m_replaceLabel);
  replaceRow->addWidget(m_replace, 1);
  replaceRow->addWidget(m_replaceOne);
  replaceRow->addWidget(m_replaceAll);
  auto* rows = new QWidget(this);
  auto* layout = new QVBoxLayout(rows);
  layout->setContentsMargins(4, 2, 4, 2);
  layout->addLayout(findRow);
  layout->addWidget(m_replaceRow);
  // A tool bar takes widgets, not layouts, hence the wrapper around both rows.
  addWidget(rows);
  setMovable(false);
  setFloatable(false);

  // The argument is `backward`: Enter and Next search forwards, Previous backwards.
  connect(m_find, &QLineEdit::returnPressed, this, [this] { emit FindRequested(false); });
  connect(m_next, &QPushButton::clicked, this, [this] { emit FindRequested(false); });
  connect(m_previous, &QPushButton::clicked, this, [this] { emit FindRequested(true); });
  connect(m_replace, &QLineEdit::returnPressed, this, &FindBar::ReplaceRequested);
  connect(m_replaceOne, &QPushButton::clicked, this, &FindBar::ReplaceRequested);
  connect(m_replaceAll, &QPushButton::clicked, this, &FindBar::ReplaceAllRequested);
  connect(m_close, &QPushButton::clicked, this, &QWidget::hide);
  ApplyTexts();
  hide();
}

void FindBar::ApplyTexts() {
  m_findLabel->setText(CatalogText(m_catalog, "sFindLabel"));
  m_replaceLabel->setText(CatalogText(m_catalog, "sReplaceLabel"));
  m_matchCase->setText(CatalogText(m_catalog, "sMatchCase"));
  m_previous->setText(CatalogText(m_catalog, "sFindPrevious"));
  m_next->setText(CatalogText(m_catalog, "sFindNext"));
  m_replaceOne->setText(CatalogText(m_catalog, "sReplaceOne"));
  m_replaceAll->setText(CatalogText(m_catalog, "sReplaceAll"));
  // The close button's caption is a sign, not a word.
  m_close->setAccessibleName(CatalogText(m_catalog, "sAccCloseFindBar"));
  m_close->setToolTip(m_close->accessibleName());
}

void FindBar::Open(bool withReplace) {
  ApplyTexts();
  // Set here, not when made: the clear button's icon loads the style's icons, which the
  // start would pay for while the bar is still hidden.
  m_find->setClearButtonEnabled(true);
  // Set on each opening, so a plain find after a replace hides the row again; the replacement
  // typed there is kept.
  m_replaceRow->setVisible(withReplace);
  show();
  m_find->setFocus(Qt::ShortcutFocusReason);
  // With the old needle selected, typing replaces it and Enter searches for it again.
  m_find->selectAll();
}

QString FindBar::Needle() const {
  // The text as typed; FindCommands converts it to the stored form, and opens the bar instead of
  // searching when it is empty.
  return m_find->text();
}
QString FindBar::Replacement() const {
  return m_replace->text();
}
bool FindBar::MatchCase() const {
  return m_matchCase->isChecked();
}

void FindBar::changeEvent(QEvent* event) {
  QToolBar::changeEvent(event);
  if (event->type() == QEvent::LanguageChange) {
    ApplyTexts();
  }
}

void FindBar::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    // Returning without the base class leaves the event accepted, so Escape goes no further up to
    // the window.
    hide();
    return;
  }
  QToolBar::keyPressEvent(event);
}

} // namespace dz
