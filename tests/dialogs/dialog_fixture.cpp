/*
 * Sets up what the dialog tests share: a started simulated display reached through COM1, an
 * English catalog and a collection set to the same model.
 */
#include "dialog_fixture.h"

namespace dz::test {

namespace {

sim::SimOptions Options(const char* model) {
  sim::SimOptions options;
  options.model = *sim::ModelNamed(model);
  return options;
}

} // namespace

// The header declares ownTicks and display ahead of the references ticks and sim, so those bind to
// objects that already exist.
DialogFixture::DialogFixture(const char* model, Wire wire)
    : ownTicks(MakeTicks(wire)), display(MakeDisplay(wire, Options(model))) {
  QtApp();
  catalog.Open("English", DefaultCatalogPath());
  sim.Start();
  com1 = std::make_unique<ScopedEnv>("DIZAZUZ_COM1", sim.DevicePath().c_str());
  texts.SetProduct(FindProduct(model));
}

QString DialogFixture::Text(const char* key) const {
  return QString::fromStdString(catalog.Lookup(key));
}

QString DialogFixture::Text(const char* key, std::initializer_list<FormatArg> args) const {
  return QString::fromStdString(catalog.LookupFormat(key, args));
}

void DialogFixture::FillTexts(int count) {
  for (int i = 0; i < count; ++i) {
    texts.AddText("TEXT " + std::to_string(i) + "\r");
  }
}

std::unique_ptr<ModalDriver> DialogFixture::ClickWhenCaption(QPushButton& button,
                                                             const QString& caption) {
  // The button is held by reference and must outlive the driver; the caption is copied, since
  // callers pass a temporary. Returning false means try again later.
  return std::make_unique<ModalDriver>([&button, caption] {
    if (!button.isVisible() || !button.isEnabled() || button.text() != caption) {
      return false;
    }
    button.click();
    return true;
  });
}

} // namespace dz::test
