// Typing into a full line of the editing box, per keystroke, from the key event to the
// reflowed line (the character pushed out at the end, the page told): the main window as
// the program makes it, offscreen, against a plain QTextEdit holding the same two lines.

#include "language/national_strings.h"
#include "mainwindow/dizazuz_form.h"
#include "mainwindow/text_edit_box.h"
#include "mainwindow/text_page.h"
#include "shell/program_windows.h"
#include "shell/qt_ui_services.h"

#include <QApplication>
#include <QTest>
#include <QTextBlock>
#include <QTextEdit>
#include <QWindow>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <vector>

namespace {

constexpr int kKeystrokes = 2000;
constexpr int kColumn = 5;

void WaitExposed(QWidget& window) {
  while (window.windowHandle() == nullptr || !window.windowHandle()->isExposed()) {
    QApplication::processEvents(QEventLoop::AllEvents, 5);
  }
}

void PutCaret(QTextEdit& box, int column) {
  QTextCursor cursor(box.document()->firstBlock());
  cursor.setPosition(column);
  box.setTextCursor(cursor);
}

// The median time of one keystroke into line 0 at kColumn; `prepare` runs untimed first.
double MedianKeystroke(QTextEdit& box, const std::function<void()>& prepare) {
  std::vector<double> times;
  for (int i = 0; i < kKeystrokes; ++i) {
    prepare();
    const auto start = std::chrono::steady_clock::now();
    QTest::keyClick(&box, Qt::Key_A);
    QApplication::processEvents();
    times.push_back(
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
  std::sort(times.begin(), times.end());
  return times[times.size() / 2];
}

} // namespace

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  const auto settings = std::filesystem::temp_directory_path() / "dizazuz-bench-typing.reg";
  setenv("DIZAZUZ_SETTINGS", settings.c_str(), 1);
  QApplication application(argc, argv);
  dz::QtUiServices ui;
  auto windows = dz::CreateProgramWindows(dz::NationalStrings, ui, {});
  if (!windows) {
    return 1;
  }
  dz::TDizAzuzForm& form = *windows->mainForm;
  ui.SetWindow(&form);
  form.show();
  WaitExposed(form);

  dz::TextEditBox* box = &form.GetTextPage().Memo1();
  // Into the box as a user gets there, then line 0 filled to the width.
  QTest::mouseClick(box->viewport(), Qt::LeftButton, {}, QPoint(4, 4));
  QTest::keyClick(box, Qt::Key_Home);
  QTest::keyClick(box, Qt::Key_End);
  for (int i = 0; i < 40; ++i) {
    QTest::keyClick(box, Qt::Key_X);
  }
  const int width = box->document()->firstBlock().length() - 1;
  const double ours = MedianKeystroke(*box, [box] { PutCaret(*box, kColumn); });

  QTextEdit plain;
  plain.setPlainText(box->document()->firstBlock().text() + "\nsecond line");
  plain.show();
  WaitExposed(plain);
  const QString full = plain.toPlainText();
  const double baseline = MedianKeystroke(plain, [&plain, &full] {
    plain.setPlainText(full); // back to the same full line each time
    PutCaret(plain, kColumn);
  });

  std::filesystem::remove(settings);
  std::printf("Typing into a full line (%d characters), median of %d keystrokes\n", width,
              kKeystrokes);
  std::printf("%-36s %9.3f ms   %-28s %9.3f ms   ratio %5.2f\n", "editing box (key to reflow)",
              ours * 1e3, "plain QTextEdit", baseline * 1e3, ours / baseline);
  return 0;
}
