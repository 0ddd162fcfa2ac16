/*
 * Turns requests for messages, questions and file names into modal Qt dialogs, taking texts as
 * UTF-8 and file names as the file system's own bytes. Plain messages and questions share one
 * path, which builds the box, puts the captions set earlier on its buttons and translates the
 * clicked one back into the caller's terms; opening and saving a file share another. The captions,
 * the parent window and the depth of nested busy periods last between calls. A caption has to be
 * set before a box is built to appear in it.
 */
#include "shell/qt_ui_services.h"

#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QStringList>

#include <algorithm>
#include <iterator>

namespace dz {

namespace {

QString FromUtf8(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// NoButton is the sign for Ask that it must make the button itself, with its own text and role.
QMessageBox::StandardButton StandardButtonOf(DialogButton button) {
  switch (button) {
  case DialogButton::Yes:
    return QMessageBox::Yes;
  case DialogButton::No:
    return QMessageBox::No;
  case DialogButton::Ok:
    return QMessageBox::Ok;
  case DialogButton::Cancel:
    return QMessageBox::Cancel;
  case DialogButton::Abort:
    return QMessageBox::Abort;
  case DialogButton::Retry:
    return QMessageBox::Retry;
  case DialogButton::Ignore:
    return QMessageBox::Ignore;
  case DialogButton::All:
    return QMessageBox::NoButton; // Qt has no plain "All"
  case DialogButton::NoToAll:
    return QMessageBox::NoToAll;
  case DialogButton::YesToAll:
    return QMessageBox::YesToAll;
  case DialogButton::Save:
    return QMessageBox::Save;
  case DialogButton::SaveAs:
    return QMessageBox::NoButton; // Qt has no "Save As"
  case DialogButton::Help:
    return QMessageBox::Help;
  }
  return QMessageBox::Ok;
}

QMessageBox::Icon QtIcon(MessageIcon icon) {
  switch (icon) {
  case MessageIcon::None:
    return QMessageBox::NoIcon;
  case MessageIcon::Information:
    return QMessageBox::Information;
  case MessageIcon::Warning:
    return QMessageBox::Warning;
  case MessageIcon::Error:
    return QMessageBox::Critical;
  case MessageIcon::Question:
    return QMessageBox::Question;
  }
  return QMessageBox::NoIcon;
}

QString Title() {
  return QApplication::applicationName();
}

} // namespace

QtUiServices::~QtUiServices() {
  // The override cursor belongs to the application, not to this object, so an unfinished busy
  // period would leave the wait cursor on after it.
  while (m_busyDepth > 0) {
    EndBusy();
  }
}

void QtUiServices::SetButtonCaption(DialogButton button, std::string_view caption) {
  // A kind outside the array makes at() throw instead of writing past the end.
  m_captions.at(static_cast<std::size_t>(button)) = FromUtf8(caption);
}

std::optional<QString> QtUiServices::ButtonCaption(DialogButton button) const {
  return m_captions.at(static_cast<std::size_t>(button));
}

void QtUiServices::ShowInfo(std::string_view text) {
  // Going through Ask gives the Ok button its catalog caption here too.
  const DialogButton ok[] = {DialogButton::Ok};
  Ask(text, ok, MessageIcon::None, DialogButton::Ok);
}

DialogButton QtUiServices::Ask(std::string_view text, std::span<const DialogButton> buttons,
                               MessageIcon icon, DialogButton safe) {
  QMessageBox box(QtIcon(icon), Title(), FromUtf8(text), QMessageBox::NoButton, m_window);
  std::vector<std::pair<QAbstractButton*, DialogButton>> added;
  for (const DialogButton button : buttons) {
    const auto caption = ButtonCaption(button);
    QPushButton* qtButton = nullptr;
    if (const auto standard = StandardButtonOf(button); standard != QMessageBox::NoButton) {
      qtButton = box.addButton(standard);
    } else {
      qtButton = button == DialogButton::SaveAs
                     ? box.addButton(QStringLiteral("Save As..."), QMessageBox::AcceptRole)
                     : box.addButton(QStringLiteral("All"), QMessageBox::YesRole);
    }
    if (caption) {
      // Replaces Qt's own text, or the English one given above; without a caption that text stays.
      qtButton->setText(*caption);
    }
    added.emplace_back(qtButton, button);
  }
  if (added.empty()) {
    // A call without buttons still needs one: the box must be closable, and std::prev below must
    // not be applied to an empty list.
    added.emplace_back(box.addButton(QMessageBox::Ok), DialogButton::Ok);
  }
  auto kept = std::find_if(added.begin(), added.end(),
                           [safe](const auto& entry) { return entry.second == safe; });
  // A caller's slip must not make Enter the answer that loses work: the last button is
  // the one the window's questions keep things with.
  if (kept == added.end()) {
    // With Yes and No on offer and Cancel passed as safe, No becomes the kept answer.
    kept = std::prev(added.end());
  }
  // Enter, Escape and closing the box all give the answer that loses nothing.
  box.setEscapeButton(kept->first);
  box.setDefaultButton(qobject_cast<QPushButton*>(kept->first));
  box.exec();
  for (const auto& [qtButton, button] : added) {
    if (box.clickedButton() == qtButton) {
      return button;
    }
  }
  // Reached when exec ended without a click on one of the added buttons, for instance because the
  // event loops were told to exit.
  return kept->second;
}

std::optional<std::string> QtUiServices::AskFileName(const FileDialogRequest& request, bool save) {
  QFileDialog dialog(m_window, FromUtf8(request.title));
  // The open dialog lets a user type a name that does not exist (the load then says so);
  // the save dialog overwrites without asking, as the editor always did.
  dialog.setFileMode(QFileDialog::AnyFile);
  dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
  dialog.setNameFilter(QtFileFilter(request.filter));
  dialog.setDefaultSuffix(FromUtf8(request.defaultExtension));
  if (!request.initialPath.empty()) {
    // The path arrives in the file system's encoding, hence decodeName and not FromUtf8; folder
    // and name are then set apart, so the dialog opens in the folder with the name filled in.
    const QFileInfo initial(QFile::decodeName(request.initialPath.c_str()));
    dialog.setDirectory(initial.absolutePath());
    dialog.selectFile(initial.fileName());
  }
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
    return std::nullopt;
  }
  // The file system's own bytes for the name, as the file operations take it.
  return QFile::encodeName(dialog.selectedFiles().front()).toStdString();
}

std::optional<std::string> QtUiServices::AskOpenFileName(const FileDialogRequest& request) {
  return AskFileName(request, false);
}

std::optional<std::string> QtUiServices::AskSaveFileName(const FileDialogRequest& request) {
  return AskFileName(request, true);
}

void QtUiServices::Beep() {
  QApplication::beep();
}

void QtUiServices::BeginBusy() {
  // Busy periods may nest: only the outermost one sets the cursor, and only its end restores it,
  // so Qt's cursor stack grows by one entry at most here.
  if (m_busyDepth++ == 0) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
  }
}

void QtUiServices::EndBusy() {
  // An EndBusy without a BeginBusy is ignored; the depth never falls below zero.
  if (m_busyDepth > 0 && --m_busyDepth == 0) {
    QApplication::restoreOverrideCursor();
  }
}

QString QtFileFilter(std::string_view catalogFilter) {
  const QStringList parts = FromUtf8(catalogFilter).split(QLatin1Char('|'));
  QStringList filters;
  // Parts come in pairs: "Texts|*.txt;*.csv|Other|*.*" becomes "Texts (*.txt *.csv);;Other (*.*)".
  // A last description without a partner gets an empty pattern.
  for (qsizetype i = 0; i < parts.size(); i += 2) {
    const QString description = parts[i].trimmed();
    QString patterns = i + 1 < parts.size() ? parts[i + 1] : QString();
    patterns =
        patterns.split(QLatin1Char(';'), Qt::SkipEmptyParts).join(QLatin1Char(' ')).trimmed();
    if (description.isEmpty() && patterns.isEmpty()) {
      // A closing "|" leaves one empty part at the end, which must not become a filter of its own.
      continue;
    }
    if (patterns.isEmpty()) {
      patterns = QStringLiteral("*");
    }
    const QString named = " (" + patterns + ")";
    filters << (description.endsWith(named) ? description : description + named);
  }
  return filters.join(QStringLiteral(";;"));
}

} // namespace dz
