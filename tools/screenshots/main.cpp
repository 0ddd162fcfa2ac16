// dizazuz-screenshots OUTDIR FILE COMPARED: the pictures of the user guide, taken from the
// program's own windows as a person would see them. It starts the windows as the program
// does, with FILE open and COM1 on a display that holds FILE's texts (scripts/screenshots.sh
// starts a simulated one), and saves main-window.png, find-bar.png and properties.png; then
// it opens COMPARED, a copy of FILE with a few changes, and compares it with the display for
// read-dialog.png (during the read) and differences.png. So every picture but the
// comparison shows the texts the display holds. Exit status 0, or 1 with the reason.

#include "language/national_strings.h"
#include "mainwindow/dizazuz_form.h"
#include "shell/program_windows.h"
#include "shell/qt_ui_services.h"
#include "widgets/program_icon.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr QSize kMainWindowSize{960, 640};
constexpr QSize kDialogSize{680, 440};
constexpr int kPollMilliseconds = 50;
// The share of a read after which the transfer window is taken: texts in its log, the bar
// part-way along.
constexpr double kShownProgress = 0.3;

class Shooter {
public:
  explicit Shooter(fs::path folder) : m_folder(std::move(folder)) {}

  bool Save(QWidget& widget, const char* name) {
    widget.repaint();
    QApplication::processEvents();
    const QString file = QString::fromStdString((m_folder / name).string());
    if (!widget.grab().save(file, "PNG")) {
      std::cerr << "dizazuz-screenshots: cannot write " << file.toStdString() << "\n";
      m_failed = true;
      return false;
    }
    std::cout << file.toStdString() << "\n";
    return true;
  }
  bool Failed() const { return m_failed; }

private:
  fs::path m_folder;
  bool m_failed = false;
};

void Settle() {
  for (int round = 0; round < 5; ++round) {
    QApplication::processEvents();
    QTest::qWait(20);
  }
}

QAction& Action(dz::TDizAzuzForm& form, const char* name) {
  return *form.findChild<QAction*>(QString::fromLatin1(name));
}

void TakeFindBar(dz::TDizAzuzForm& form, Shooter& shooter) {
  Action(form, "EditFind").trigger();
  Settle();
  if (auto* needle = form.findChild<QLineEdit*>(QStringLiteral("EditFindText"))) {
    QTest::keyClicks(needle, QStringLiteral("pump"));
    Action(form, "EditFindNext").trigger();
    Settle();
    shooter.Save(form, "find-bar.png");
    QTest::keyClick(needle, Qt::Key_Escape);
  }
  // The search's note belongs to the find bar's picture, not to the ones after it.
  if (auto* note = form.findChild<QLabel*>(QStringLiteral("StatusPanel2"))) {
    note->clear();
  }
  Settle();
}

void TakeProperties(dz::TDizAzuzForm& form, Shooter& shooter) {
  auto* pages = form.findChild<QTabWidget*>(QStringLiteral("PageControl1"));
  auto* properties = form.findChild<QWidget*>(QStringLiteral("TabProperties"));
  if (pages == nullptr || properties == nullptr) {
    return;
  }
  pages->setCurrentWidget(properties);
  Settle();
  shooter.Save(form, "properties.png");
  pages->setCurrentIndex(0);
  Settle();
}

// Compares the window's texts with the display: the transfer window is taken part-way
// through its read and closed when done; then the list of differences is taken.
void TakeComparison(dz::TDizAzuzForm& form, Shooter& shooter) {
  bool taken = false;
  QTimer watch;
  QObject::connect(&watch, &QTimer::timeout, [&] {
    QWidget* dialog = QApplication::activeModalWidget();
    if (dialog == nullptr || dialog->objectName() != QStringLiteral("UpDownloadDlg")) {
      return;
    }
    auto* gauge = dialog->findChild<QProgressBar*>(QStringLiteral("GaugeInfoProgress"));
    auto* button = dialog->findChild<QPushButton*>(QStringLiteral("Cancel"));
    if (gauge == nullptr || button == nullptr) {
      return;
    }
    if (dialog->width() < kDialogSize.width()) {
      dialog->resize(kDialogSize); // the guide's pictures are at least 640 by 400
    }
    if (!taken && gauge->maximum() > 1 && gauge->value() >= kShownProgress * gauge->maximum()) {
      taken = shooter.Save(*dialog, "read-dialog.png");
    }
    if (button->isDefault()) { // the transfer is over: its button became OK
      button->click();
    }
  });
  watch.start(kPollMilliseconds);
  Action(form, "FileCompareWithTextdisplay").trigger();
  watch.stop();
  Settle();
  if (auto* differences = form.findChild<QWidget*>(QStringLiteral("DifferencesDialog"))) {
    differences->resize(kDialogSize.width() + 80, kDialogSize.height());
    Settle();
    shooter.Save(*differences, "differences.png");
    differences->close();
  } else {
    std::cerr << "dizazuz-screenshots: the comparison showed no differences window\n";
  }
}

} // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::cerr << "usage: dizazuz-screenshots OUTDIR FILE COMPARED\n";
    return 1;
  }
  QApplication application(argc, argv);
  QApplication::setApplicationName(QStringLiteral("DizAzuz"));
  QApplication::setWindowIcon(dz::ProgramIcon());
  Shooter shooter{fs::path(argv[1])};
  const std::vector<std::string> arguments{argv[2]};
  dz::QtUiServices ui;
  auto windows = dz::CreateProgramWindows(dz::NationalStrings, ui, arguments,
                                          [&ui](dz::DialogButton button, std::string_view caption) {
                                            ui.SetButtonCaption(button, caption);
                                          });
  if (!windows) {
    return 1;
  }
  dz::TDizAzuzForm& form = *windows->mainForm;
  ui.SetWindow(&form);
  form.resize(kMainWindowSize);
  form.show();
  Settle();
  form.SelectText(6);
  Settle();
  shooter.Save(form, "main-window.png");
  TakeFindBar(form, shooter);
  TakeProperties(form, shooter);
  form.Files().OpenFile(argv[3]);
  Settle();
  TakeComparison(form, shooter);
  return shooter.Failed() ? 1 : 0;
}
