// The window's start-up with its settings folder read-only, root included: the stored
// choices still count although the defaults of missing values cannot be written back,
// the stored reopen list still shows, and opening a file works without a word about the
// list that could not be stored.

#include "form_fixture.h"

#include "support/private_mounts.h"
#include "texts/td_texts.h"

#include <fstream>

namespace dz::test {
namespace {

class ReadOnlySettingsTest : public FormFixture {
protected:
  void SetUp() override {
    // The automatic loading is missing, so start-up wants to write its default back.
    WriteSettings(
        "\"ComPort\"=dword:00000002\n\"Language\"=\"German\"\n\"ProductType\"=\"VEK-72\"\n");
    std::ofstream(SettingsFile().parent_path() / "DIZAZUZ.INI", std::ios::binary)
        << "[Application]\r\nLastUsedFile0=" << m_listed.string() << "\r\n";
    m_storeBefore = ReadFile(SettingsFile());
  }

  // Makes the settings folder read-only; false when this machine cannot.
  bool LockSettings() {
    m_readOnly = std::make_unique<ReadOnlyFolder>(SettingsFile().parent_path());
    return m_readOnly->Available();
  }

  std::filesystem::path m_listed = dir.Path() / "listed.txt";
  std::string m_storeBefore;
  std::unique_ptr<ReadOnlyFolder> m_readOnly;
};

TEST_F(ReadOnlySettingsTest, StoredChoicesCountWhenDefaultsCannotBeWrittenBack) {
  const std::filesystem::path opened = TextFile("opened.txt", {"one"});
  if (!LockSettings()) {
    GTEST_SKIP() << "cannot make a folder read-only here: " << m_readOnly->Reason();
  }
  Start();
  EXPECT_EQ(form->ComPortIndex(), 2);
  EXPECT_EQ(form->Language(), "German");
  EXPECT_FALSE(form->AutoLoadLastUsedFile());
  EXPECT_EQ(form->Texts().ProductIndex, 9);
  EXPECT_EQ(form->RecentFiles()[0], m_listed.string());

  form->Files().OpenFile(opened.string());
  EXPECT_EQ(form->CurrentFileName(), opened.string());
  EXPECT_EQ(form->RecentFiles()[0], m_listed.string()) << "the list shows what is stored";
  EXPECT_TRUE(ui.infos.empty());
  EXPECT_EQ(ReadFile(SettingsFile()), m_storeBefore);
}

} // namespace
} // namespace dz::test
