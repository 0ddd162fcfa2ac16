#include "form_fixture.h"
#include "text_page_fixture.h"

#include "comm/port_names.h"
#include "language/national_strings.h"
#include "support/file_bytes.h"
#include "texts/td_texts.h"

#include <QApplication>
#include <QTest>

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace dz::test {

FormFixture::FormFixture() {
  EnsureTestApp(); // the tests drive the window with simulated input
  // Text files written before the window starts need the catalog's header texts.
  catalog.Open("English", DefaultCatalogPath());
  settingsEnv = std::make_unique<ScopedEnv>("DIZAZUZ_SETTINGS", SettingsFile().c_str());
  stateEnv = std::make_unique<ScopedEnv>("XDG_STATE_HOME", (dir.Path() / "state").c_str());
}

FormFixture::~FormFixture() {
  form.reset();
  stateEnv.reset();
  settingsEnv.reset();
}

void FormFixture::WriteSettings(const std::string& valueLines) {
  std::filesystem::create_directories(SettingsFile().parent_path());
  std::ofstream(SettingsFile(), std::ios::binary)
      << "REGEDIT4\n\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\MorviskControls\\DIZAZUZ32\\CurrentVersion]\n"
      << valueLines;
}

std::string FormFixture::ReadFile(const std::filesystem::path& file) const {
  return ReadBytes(file);
}

TDizAzuzForm& FormFixture::Start(std::vector<std::string> arguments, int portCount) {
  auto ports = [portCount] {
    std::vector<ComPortEntry> list;
    for (int i = 1; i <= portCount; ++i) {
      ComPortEntry port;
      port.name = "COM" + std::to_string(i);
      // A test that points COMn at a simulated display gets that device.
      const char* named = std::getenv(("DIZAZUZ_COM" + std::to_string(i)).c_str());
      port.device = named != nullptr ? named : "/dev/ttyFAKE" + std::to_string(i);
      port.description = "ttyFAKE" + std::to_string(i);
      port.identity = "fake:" + std::to_string(i);
      list.push_back(std::move(port));
    }
    return list;
  };
  form = std::make_unique<TDizAzuzForm>(catalog, ui, ports);
  EXPECT_TRUE(form->FormCreate(arguments));
  return *form;
}

std::filesystem::path FormFixture::TextFile(const std::string& name, std::vector<std::string> lines,
                                            std::uint8_t product) {
  // The header lines are catalog texts: write them in the language the window will start
  // in, whatever the test has switched the catalog to.
  EXPECT_EQ(catalog.Open("English", BinDir() / "DIZAZUZ.MSG"), CatalogStatus::Ok);
  TTdTexts texts(ui, catalog);
  texts.SetProduct(product, ProductRecord(product).LineWidth);
  for (const auto& line : lines) {
    texts.AddText(line + "\r");
  }
  const auto file = dir.Path() / name;
  EXPECT_TRUE(texts.SaveToFile(file));
  return file;
}

void FormFixture::ShowActive() {
  form->show();
  QApplication::setActiveWindow(form.get());
  EXPECT_TRUE(QTest::qWaitForWindowActive(form.get()));
}

std::string FormFixture::Caption() const {
  // As the title bar shows it: Qt puts the modified mark in place of the placeholder.
  QString shown = form->windowTitle();
  shown.replace(QLatin1String("[*]"), form->isWindowModified() ? QStringLiteral("*") : QString());
  return shown.toStdString();
}

} // namespace dz::test
