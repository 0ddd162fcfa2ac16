// The window's interface texts in the catalog's language.

#include "language/national_strings.h"
#include "mainwindow/display_preview_box.h"
#include "mainwindow/dizazuz_form.h"
#include "mainwindow/edit_items.h"
#include "mainwindow/interface_texts.h"
#include "mainwindow/text_page.h"
#include "widgets/qt_translations.h"

#include <QCoreApplication>
#include <QEvent>

#include <algorithm>

namespace dz {

void TDizAzuzForm::ApplyInterfaceTexts() {
  // Qt's words follow too; the switch of its translator also tells the open bars and
  // dialogs, which reword themselves.
  FollowInterfaceLanguage(m_catalog);
  // A note of the last command was worded in the language before; it would stay so.
  SetStatusPanel(2, QString());
  const InterfaceTexts texts = ApplyInterfaceTextBindings(*this, m_catalog);
  if (m_buttonCaptionSink) {
    for (std::size_t kind = 0; kind < kDialogButtonKinds; ++kind) {
      m_buttonCaptionSink(static_cast<DialogButton>(kind), texts.buttonCaptions[kind]);
    }
  }
  m_files->SetDialogTexts(texts.fileExtension, texts.fileFilter);
  UpdateCaption();
  m_editItems->RefreshUndoItems();
  m_comPorts->Reword();
  m_textPage->Preview().ApplyTexts();
  SizeTextList();
  // New captions change what the layouts need; let them catch up before measuring. Until
  // the window has been shown its layouts have not placed the pages, so the width from
  // the controls' places may fall short of what the layouts need; it never wins then.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
  resize(std::max(InterfaceWindowWidth(*this), sizeHint().width()), height());
}

} // namespace dz
