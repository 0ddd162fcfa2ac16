// The main window's start-up: settings with their defaults and fallbacks, the COM port
// clamping, the initial content and the close query.

#include "form_fixture.h"

#include "language/national_strings.h"
#include "platform/code_pages.h"
#include "platform/settings_store.h"
#include "texts/td_texts.h"

#include <QComboBox>

namespace dz::test {
namespace {

// Starts the window over prepared settings and checks what start-up makes of them: the values read
// and written back, the selectors, and the first texts. WriteSettings has to come before Start,
// since the settings are read during start-up. Stored values are given as text, numbers as dword
// with eight hex digits, and are read back through TnRegistry on the same file, independently of
// the form.
constexpr const char* kCompleteStore =
    "\"AutoLoadLastUsedFile\"=dword:00000000\n\"ComPort\"=dword:00000002\n"
    "\"Language\"=\"English\"\n\"ProductType\"=\"VEK-72\"\n";

class StartupTest : public FormFixture {
protected:
  // Looks the box up on each call, so a test that calls Start repeatedly does not keep a box of an
  // earlier form. The name must exist, as the result is dereferenced unchecked.
  QComboBox& Selector(const char* name) { return *form->findChild<QComboBox*>(name); }
};

TEST_F(StartupTest, FirstStartWritesTheDefaultsAndShowsFiveDefaultTexts) {
  Start();
  TnRegistry store(SettingsFile());
  EXPECT_EQ(store.ReadInteger("AutoLoadLastUsedFile"), 0);
  EXPECT_EQ(store.ReadInteger("ComPort"), 0);
  EXPECT_EQ(store.ReadString("Language"), "English");
  EXPECT_EQ(store.ReadString("ProductType"), "VEK-70");

  const TTdTexts& texts = form->Texts();
  EXPECT_EQ(texts.ProductIndex, 5);
  EXPECT_EQ(Selector("CBProductType").currentText(), "VEK-70");
  EXPECT_EQ(texts.Count(), 5);
  // The catalog gives UTF-8 while the texts hold code page 1252, so the expected strings are
  // converted before comparing.
  const std::string second = Utf8ToCp1252(catalog.Lookup("sMsgString2"));
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(texts.GetLine(i, 0), Utf8ToCp1252(catalog.LookupFormat("sMsgString1", {i}))) << i;
    EXPECT_EQ(texts.GetLine(i, 1), second) << i;
  }
  // Index 5 is one past the last of the five texts; reading there gives an empty line.
  EXPECT_EQ(texts.GetLine(5, 0), "");
  EXPECT_FALSE(form->Document().Unsaved());
  EXPECT_EQ(form->CurrentFileName(), "");
  EXPECT_EQ(Caption().rfind("[] ", 0), 0u) << Caption();

  EXPECT_TRUE(form->close()) << "nothing to save, nothing asked";
  EXPECT_TRUE(ui.questions.empty());
  EXPECT_TRUE(ui.infos.empty());
}

TEST_F(StartupTest, CompleteStoreIsReadAndLeftAsItIs) {
  WriteSettings(kCompleteStore);
  const std::string before = ReadFile(SettingsFile());
  Start();
  // Port 2 and VEK-72 differ from the defaults, 0 and VEK-70, so they can only come from the
  // store.
  EXPECT_EQ(form->ComPortIndex(), 2);
  EXPECT_EQ(Selector("CBComPort").currentIndex(), 2);
  EXPECT_EQ(form->Language(), "English");
  EXPECT_FALSE(form->AutoLoadLastUsedFile());
  EXPECT_EQ(form->Texts().ProductIndex, 9);
  EXPECT_EQ(form->Texts().LineWidth, ProductRecord(9).LineWidth);
  EXPECT_EQ(Selector("CBProductType").currentText(), "VEK-72");
  EXPECT_EQ(ReadFile(SettingsFile()), before);
}

TEST_F(StartupTest, WronglyTypedValuesAreReplacedByTheirDefaults) {
  // The first three values have the wrong type and are replaced in the store. ProductType is a
  // proper string with an unknown name, so it stays stored and only the window falls back, to
  // VEK-71 and not to the default VEK-70.
  WriteSettings("\"AutoLoadLastUsedFile\"=\"yes\"\n\"ComPort\"=\"COM2\"\n"
                "\"Language\"=dword:00000001\n\"ProductType\"=\"NO SUCH MODEL\"\n");
  Start();
  TnRegistry store(SettingsFile());
  EXPECT_EQ(store.ReadInteger("AutoLoadLastUsedFile"), 0);
  EXPECT_EQ(store.ReadInteger("ComPort"), 0);
  EXPECT_EQ(store.ReadString("Language"), "English");
  EXPECT_EQ(store.ReadString("ProductType"), "NO SUCH MODEL") << "an unknown name is kept";
  EXPECT_EQ(form->ComPortIndex(), 0);
  EXPECT_EQ(form->Texts().ProductIndex, kFallbackProductIndex);
  EXPECT_EQ(Selector("CBProductType").currentText(), "VEK-71");
}

TEST_F(StartupTest, UnreadableStoreLeavesTheFallbacksSilently) {
  WriteSettings(kCompleteStore);
  std::filesystem::remove(SettingsFile());
  std::filesystem::create_directories(SettingsFile()); // a folder where the file should be
  Start();
  EXPECT_EQ(form->ComPortIndex(), 0);
  EXPECT_EQ(form->Language(), "English");
  // Index 5 is the default model, not the VEK-72 (index 9) written before the file was removed.
  EXPECT_EQ(form->Texts().ProductIndex, 5);
  EXPECT_EQ(form->Texts().LineWidth, ProductRecord(5).LineWidth);
  EXPECT_TRUE(ui.infos.empty());
  EXPECT_TRUE(std::filesystem::is_directory(SettingsFile()));
}

// The default and the fallback for a number not listed is COM1, the first port present:
// with a single port, that one.
TEST_F(StartupTest, ComPortIsClampedToTheListedPorts) {
  // index is what the form reports, selected the row in the box. They differ only without ports:
  // the form says 0, while the empty box has no row, -1.
  struct Case {
    int stored;
    int ports;
    int index;
    int selected;
  };
  const Case cases[] = {
      {2, 3, 2, 2},  {7, 3, 0, 0}, {-1, 3, 0, 0}, {0, 3, 0, 0},
      {7, 0, 0, -1}, {7, 1, 0, 0}, {0, 1, 0, 0},
  };
  for (const auto& c : cases) {
    // The cast lets a negative number be written as a dword: -1 becomes ffffffff, and 7 is padded
    // to 00000007.
    WriteSettings(
        "\"ComPort\"=dword:" +
        QString::number(static_cast<quint32>(c.stored), 16).rightJustified(8, '0').toStdString() +
        "\n");
    Start({}, c.ports);
    EXPECT_EQ(form->ComPortIndex(), c.index) << c.stored << " of " << c.ports;
    EXPECT_EQ(Selector("CBComPort").currentIndex(), c.selected) << c.stored << " of " << c.ports;
  }
}

TEST_F(StartupTest, ComPortChoiceIsStoredAtOnce) {
  Start();
  // Setting the index from code does not emit activated, which Qt sends only for a user's choice,
  // so the signal is emitted by hand.
  Selector("CBComPort").setCurrentIndex(2);
  emit Selector("CBComPort").activated(2);
  EXPECT_EQ(form->ComPortIndex(), 2);
  EXPECT_EQ(TnRegistry(SettingsFile()).ReadInteger("ComPort"), 2);
  // The id belongs to the port and not to the row: row 2 is the third port, fake:3.
  EXPECT_EQ(TnRegistry(SettingsFile()).ReadString("ComPortId"), "fake:3");
}

TEST_F(StartupTest, FileOnTheCommandLineIsOpened) {
  const auto file = TextFile("start.txt", {"FROM THE FILE"});
  WriteSettings("\"AutoLoadLastUsedFile\"=dword:00000001\n");
  Start({file.string(), "ignored-second-argument"});
  EXPECT_EQ(form->CurrentFileName(), file.string());
  EXPECT_EQ(form->Texts().GetLine(0, 0), "FROM THE FILE");
  // The model comes from the file: the settings name none, and the default would be index 5.
  EXPECT_EQ(form->Texts().ProductIndex, 9);
  EXPECT_EQ(Selector("CBProductType").currentText(), "VEK-72");
  EXPECT_EQ(Caption().rfind("[start.txt] ", 0), 0u) << Caption();
  EXPECT_TRUE(ui.infos.empty());
}

TEST_F(StartupTest, MissingCommandLineFileIsReportedAndTheWindowStartsEmpty) {
  Start({(dir.Path() / "missing.txt").string()});
  ASSERT_EQ(ui.infos.size(), 1u);
  EXPECT_NE(ui.infos[0].find("missing.txt"), std::string::npos) << ui.infos[0];
  // A failed open does not fall back to the five texts of a start without arguments.
  EXPECT_EQ(form->Texts().Count(), 0) << "no default texts";
  EXPECT_EQ(form->Texts().GetLine(0, 0), "");
  EXPECT_EQ(form->CurrentFileName(), "");
  EXPECT_EQ(Caption().rfind("[] ", 0), 0u) << Caption();
}

TEST_F(StartupTest, MissingLanguageEndsTheStartWithTheCatalogMessage) {
  WriteSettings("\"Language\"=\"Klingon\"\n");
  // Built by hand so that the result of FormCreate can be checked: false means that the start
  // ended.
  form = std::make_unique<TDizAzuzForm>(catalog, ui);
  EXPECT_FALSE(form->FormCreate({}));
  ASSERT_EQ(ui.questions.size(), 1u);
  EXPECT_NE(ui.questions[0].text.find("Klingon"), std::string::npos) << ui.questions[0].text;
}

} // namespace
} // namespace dz::test
