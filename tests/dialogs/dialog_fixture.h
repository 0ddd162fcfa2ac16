#pragma once

// A display dialog under test against the simulated display that COM1 names: on a
// pseudo-terminal, or played in process on a memory line (simulated_wire.h). Message boxes
// are answered by a ScriptedUi; the dialog's worker really runs.

#include "language/national_strings.h"
#include "support/qt_test_app.h"
#include "support/scripted_ui.h"
#include "support/simulated_wire.h"
#include "texts/td_texts.h"

#include <gtest/gtest.h>

#include <QPushButton>
#include <QString>
#include <QStringList>

#include <memory>
#include <string>

namespace dz::test {

class DialogFixture : public ::testing::Test {
protected:
  explicit DialogFixture(const char* model = "VEK-72", Wire wire = Wire::Pty);

  // The catalog's text of `key`, as the windows show it.
  QString Text(const char* key) const;
  QString Text(const char* key, std::initializer_list<FormatArg> args) const;

  // A collection of the simulated model whose text i reads "TEXT i" in its first line.
  void FillTexts(int count);

  // Points COM1 at `device` instead of the simulated display.
  void UseDevice(const char* device) {
    com1.reset(); // the old value must come back before the new one is set
    com1 = std::make_unique<ScopedEnv>("DIZAZUZ_COM1", device);
  }

  // Clicks `button` once it reads `caption`, while the dialog's event loop runs.
  std::unique_ptr<ModalDriver> ClickWhenCaption(QPushButton& button, const QString& caption);

  // The protocol's polling waits pass quickly on this clock; on a pseudo-terminal the
  // display's own answers take their real time.
  std::unique_ptr<FakeTicks> ownTicks;
  std::unique_ptr<sim::SimulatedDisplay> display;
  FakeTicks& ticks{*ownTicks};
  sim::SimulatedDisplay& sim{*display};
  std::unique_ptr<ScopedEnv> com1;
  ScriptedUi ui;
  // The catalog the dialogs and the collection speak, the test's own, opened in English.
  NationalStringList catalog;
  TTdTexts texts{ui, catalog};
};

} // namespace dz::test
