// The detection dialog against the simulated display, its worker really running.

#include "dialog_fixture.h"

#include "comm/com_port.h"
#include "dialogs/detect_display_dlg.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QPlainTextEdit>

namespace dz::test {
namespace {

// The dialog is a member here, so it is destroyed before the base fixture's clock, scripted boxes
// and simulator, which it was built on or talks to.
class DetectDisplayDlgTest : public DialogFixture {
protected:
  QPushButton& Button() { return *dialog.findChild<QPushButton*>("Button1"); }
  QStringList Log() {
    return dialog.findChild<QPlainTextEdit*>("Memo1")->toPlainText().split('\n');
  }

  // DetectDisplayType blocks in the dialog's own event loop, so the driver that will press OK has
  // to exist before the call. It clicks only when the button is enabled and reads OK, that is,
  // after the worker has finished.
  void Detect() {
    auto driver = ClickWhenCaption(Button(), Text("sOk"));
    dialog.DetectDisplayType(texts, ComPortNumbered(0));
    EXPECT_TRUE(driver->Finished());
  }

  TDlgDetectDisplayType dialog{ui, nullptr, ticks};
};

TEST_F(DetectDisplayDlgTest, IdentifiedModelBecomesTheCollectionsProduct) {
  // Product 5 is not the simulated model, so the 9 below can only come from the detection.
  texts.SetProduct(5, texts.LineWidth);
  Detect();
  EXPECT_EQ(texts.ProductIndex, 9);
  EXPECT_EQ(dialog.windowTitle(), Text("sReadDisplayType"));
  const QStringList log = Log();
  EXPECT_EQ(log[1], Text("sInfoReadingProductType"));
  EXPECT_TRUE(log.contains(Text("sInfoFound"))) << log.join('|').toStdString();
  EXPECT_EQ(log.size(), 8) << "opening, asking, found, four identity lines, closing";
  EXPECT_TRUE(ui.infos.empty());
}

TEST_F(DetectDisplayDlgTest, ReportedNamesAreLookedUpLikeTheCatalogDoes) {
  struct Case {
    std::string name;
    int product;
  };
  // The length 10 is given explicitly because a plain literal would end at the first NUL: 6
  // letters, 2 NULs and 2 spaces. The padded name must still find product 21, while an unknown
  // name ends at the fallback product.
  const Case cases[] = {
      {std::string("VEK-74\0\0  ", 10), 21},
      {"NOBODY KNOWS", kFallbackProductIndex},
  };
  for (const auto& c : cases) {
    auto identity = sim.GetIdentity();
    identity.name = c.name;
    sim.SetIdentity(identity);
    // Set back to 5 for each case, so the product found for the previous name cannot pass for this
    // one's.
    texts.SetProduct(5, texts.LineWidth);
    Detect();
    EXPECT_EQ(texts.ProductIndex, c.product) << c.name << Log().join('|').toStdString();
  }
}

TEST_F(DetectDisplayDlgTest, EscapeEnterAndCloseDoNothingWhileTheWorkerRuns) {
  bool tried = false;
  QObject::connect(dialog.findChild<QPlainTextEdit*>("Memo1"), &QPlainTextEdit::textChanged,
                   &dialog, [&] {
                     // The log changes once per line, but the attempt is made only at the first
                     // change seen while the window is visible. The flag is set before the events
                     // are sent, so a change they cause cannot start a second attempt.
                     if (tried || !dialog.isVisible()) {
                       return;
                     }
                     tried = true; // the worker waits for this very hand-off: it is surely running
                     for (const int key : {Qt::Key_Escape, Qt::Key_Return}) {
                       QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
                       QCoreApplication::sendEvent(&dialog, &press);
                     }
                     dialog.close();
                     EXPECT_TRUE(dialog.isVisible());
                     EXPECT_FALSE(Button().isEnabled());
                   });
  Detect();
  EXPECT_TRUE(tried);
  EXPECT_EQ(texts.ProductIndex, 9);
}

TEST_F(DetectDisplayDlgTest, PortInUseGivesOneErrorLineAndNoClosingLine) {
  // This second port object holds the simulated display's device open until the test ends, so the
  // dialog's own attempt to open it must fail.
  TComPort other;
  other.SetDevicePath(sim.DevicePath());
  other.Open();
  texts.SetProduct(5, texts.LineWidth);
  Detect();
  EXPECT_EQ(texts.ProductIndex, 5);
  const QString log = Log().join('\n');
  EXPECT_TRUE(log.startsWith(Text("sNotAbleToOpenComPort", {std::string{"COM1"}})))
      << log.toStdString();
  EXPECT_FALSE(log.contains(Text("sInfoClosingComX", {1LL}))) << log.toStdString();
  EXPECT_TRUE(ui.infos.empty()) << "errors go to the log only";
}

} // namespace
} // namespace dz::test
