/*
 * Drives the real Qt message boxes, file dialogs and busy cursor behind QtUiServices and checks
 * what the caller gets back. A modal call returns only when its box closes, so each test sets up a
 * ModalDriver first, whose function finds the active box and answers it while the call is still
 * waiting. The driver's function returns false until the expected kind of window is active and
 * true once it has acted, and Finished() then confirms that it did. Tests that open windows or
 * touch the cursor call test::QtApp() before anything else.
 */
#include "shell/qt_ui_services.h"

#include "support/qt_test_app.h"
#include "support/test_paths.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QTest>

#include <set>
#include <span>
#include <vector>

namespace dz {
namespace {

TEST(QtFileFilterTest, CatalogFiltersBecomeQtFilters) {
  struct Case {
    const char* catalog;
    const char* qt;
  };
  // Descriptions and patterns alternate between the bars. Semicolons between patterns become
  // spaces, a description that already ends in its pattern does not get it twice, one without a
  // pattern gets (*), and the empty parts after the last bars add no filter.
  const Case cases[] = {
      {"Text files|*.txt|All files|*.*", "Text files (*.txt);;All files (*.*)"},
      {"Texts (*.txt)|*.txt", "Texts (*.txt)"},
      {"Texts and lists|*.txt;*.lst", "Texts and lists (*.txt *.lst)"},
      {"Everything", "Everything (*)"},
      {"", ""},
      {"A|*.a||", "A (*.a)"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(QtFileFilter(c.catalog).toStdString(), c.qt) << c.catalog;
  }
}

// Presses the button with `caption` in the message box that is open, or closes the box
// when `caption` is empty; returns the captions the box offered.
std::vector<QString> AnswerBox(QtUiServices& ui, std::span<const DialogButton> buttons,
                               const QString& caption, DialogButton& answer,
                               DialogButton safe = DialogButton::Cancel) {
  std::vector<QString> captions;
  test::ModalDriver driver([&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (box == nullptr) {
      return false;
    }
    // The captions are gathered in a loop of their own, before any click, since the click ends the
    // box and the search stops at the first match.
    for (QAbstractButton* button : box->buttons()) {
      captions.push_back(button->text());
    }
    for (QAbstractButton* button : box->buttons()) {
      if (button->text() == caption) {
        button->click();
        return true;
      }
    }
    // Reached when no caption matches, so a misspelt caption also closes the box instead of
    // leaving Ask() waiting for ever.
    box->close();
    return true;
  });
  // Blocks until the function above has answered; only then are `captions` and `answer` complete.
  answer = ui.Ask("Question?", buttons, MessageIcon::Warning, safe);
  EXPECT_TRUE(driver.Finished());
  return captions;
}

TEST(QtUiServicesTest, BoxesShowTheCatalogCaptionsAndReportTheButtonPressed) {
  test::QtApp();
  QtUiServices ui;
  ui.SetButtonCaption(DialogButton::Yes, "Ja");
  ui.SetButtonCaption(DialogButton::No, "Nein");
  ui.SetButtonCaption(DialogButton::Cancel, "Abbrechen");
  const DialogButton yesNoCancel[] = {DialogButton::Yes, DialogButton::No, DialogButton::Cancel};

  DialogButton answer{};
  const auto captions = AnswerBox(ui, yesNoCancel, "Nein", answer);
  EXPECT_EQ(answer, DialogButton::No);
  // Compared as sets, because Qt arranges the buttons of a message box by the conventions of the
  // platform.
  EXPECT_EQ(std::set<QString>(captions.begin(), captions.end()),
            (std::set<QString>{"Ja", "Nein", "Abbrechen"}));

  // The safe answer is No here and not the helper's default Cancel, so an Ask() that gave Cancel
  // for every closed box would be caught.
  AnswerBox(ui, yesNoCancel, "", answer, DialogButton::No);
  EXPECT_EQ(answer, DialogButton::No) << "closing the box gives the safe answer";

  const DialogButton all[] = {DialogButton::All, DialogButton::YesToAll};
  ui.SetButtonCaption(DialogButton::All, "Alle");
  // The safe answer is still Cancel, which this box does not offer, so All can only come from the
  // click.
  AnswerBox(ui, all, "Alle", answer);
  EXPECT_EQ(answer, DialogButton::All);
}

// The question before a save that would drop texts from the file.
TEST(QtUiServicesTest, SaveSaveAsCancelReportEachButtonAndEscapeCancels) {
  test::QtApp();
  QtUiServices ui;
  ui.SetButtonCaption(DialogButton::Save, "&Speichern");
  ui.SetButtonCaption(DialogButton::SaveAs, "Speichern &unter...");
  const DialogButton buttons[] = {DialogButton::Save, DialogButton::SaveAs, DialogButton::Cancel};
  DialogButton answer{};
  // The ampersand marks the shortcut letter and stays part of the button's text(), so the caption
  // to press must contain it too.
  AnswerBox(ui, buttons, "Speichern &unter...", answer);
  EXPECT_EQ(answer, DialogButton::SaveAs);
  AnswerBox(ui, buttons, "&Speichern", answer);
  EXPECT_EQ(answer, DialogButton::Save);

  // Sends a real key press instead of calling close() as AnswerBox() does, to cover the way a
  // person leaves the box.
  test::ModalDriver escape([] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (box == nullptr) {
      return false;
    }
    QTest::keyClick(box, Qt::Key_Escape);
    return true;
  });
  EXPECT_EQ(ui.Ask("Question?", buttons, MessageIcon::Warning, DialogButton::Cancel),
            DialogButton::Cancel);
  EXPECT_TRUE(escape.Finished());
}

TEST(QtUiServicesTest, FileDialogsTakeNewNamesAndTheDefaultExtension) {
  test::QtApp();
  test::TempDir dir;
  QtUiServices ui;
  FileDialogRequest request{"", "Text files|*.txt", "txt", (dir.Path() / "old.txt").string()};

  std::optional<std::string> chosen;
  {
    // Filled from inside the driver, as the dialog can be examined only while AskOpenFileName() is
    // running.
    QStringList filters;
    test::ModalDriver driver([&] {
      auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
      if (dialog == nullptr) {
        return false;
      }
      filters = dialog->nameFilters();
      dialog->selectFile(QString::fromStdString((dir.Path() / "new").string()));
      // Called by name through the meta-object, since accept() is protected in QFileDialog.
      QMetaObject::invokeMethod(dialog, "accept");
      return true;
    });
    chosen = ui.AskOpenFileName(request);
    EXPECT_EQ(filters, QStringList{"Text files (*.txt)"});
  }
  // "new" was selected without an extension and comes back as new.txt, though no such file was
  // ever created.
  EXPECT_EQ(chosen, (dir.Path() / "new.txt").string()) << "a name that does not exist yet";

  {
    test::ModalDriver driver([&] {
      auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
      if (dialog == nullptr) {
        return false;
      }
      dialog->reject();
      return true;
    });
    // Rejecting gives no name at all, not the old.txt that the request suggested.
    EXPECT_EQ(ui.AskSaveFileName(request), std::nullopt);
  }
}

TEST(QtUiServicesTest, BusyCursorIsCountedAndRestored) {
  test::QtApp();
  // The override cursor belongs to the whole application, so one left over from another test would
  // make the checks below meaningless.
  ASSERT_EQ(QApplication::overrideCursor(), nullptr);
  {
    QtUiServices ui;
    // The depth goes to 1 here, to 2 with `nested`, back to 1 when that goes out of scope, and to
    // 0 at EndBusy(). The wait cursor has to stay until the last step.
    ui.BeginBusy();
    {
      BusyCursor nested(ui);
      ASSERT_NE(QApplication::overrideCursor(), nullptr);
      EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    }
    EXPECT_NE(QApplication::overrideCursor(), nullptr) << "the outer busy section still runs";
    ui.EndBusy();
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    ui.EndBusy(); // one too many changes nothing
    // Left open on purpose, so that the destructor of `ui` has a cursor to restore.
    ui.BeginBusy();
  } // the services going away never leave the hourglass behind
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

} // namespace
} // namespace dz
