/*
 * Drives the preferences dialog as a user would and checks what it hands back. Each test fills a
 * PreferenceChoice and passes Execute a function that works the controls, found by object name,
 * while the dialog is up; afterwards it looks at the choice, the catalog and the questions noted
 * by the scripted interface. The fixture writes a small catalog file of its own, so language
 * changes go through real loading. The same form object is shown several times in some tests,
 * which also checks that it is filled anew from the choice and the catalog.
 */
#include "widgets/options_form.h"

#include "language/national_strings.h"
#include "support/qt_test_app.h"
#include "support/scripted_ui.h"
#include "support/test_paths.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>

#include "comm/network_port.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

namespace dz {
namespace {

// Widgets held as members need the application before they are built.
struct WithApplication {
  WithApplication() { test::QtApp(); }
};

// English and German as the catalog offers them, German under its own name, and a section
// it refuses (no "sAvailable") that gives no name of its own.
constexpr const char* kCatalog =
    "[English]\nsAvailable=Yes\nsOptionsForm=Preferences\nsLanguage=Language\n"
    "sAutoLoadLastUsed=Open last file at start\nsOk=OK\nsCancel=Cancel\nsHelp=Help\n"
    "sNetworkPortBadUrl=Network port in row %d: \"%s\" is not a network port: %s.\n"
    "[German]\nsAvailable=Ja\nsLanguageName=Deutsch\nsOptionsForm=Einstellungen\nsLanguage="
    "Sprache\nsOk=Gut\n"
    "[Klingon]\nsOk=Qapla\n";

class OptionsFormTest : public ::testing::Test, WithApplication {
protected:
  // The form is a member and already built at this point, over a catalog not yet opened. Its texts
  // can therefore only be right if they are put in when it is shown.
  void SetUp() override {
    std::ofstream{m_catalogFile} << kCatalog;
    ASSERT_EQ(m_catalog.Open("English", m_catalogFile), CatalogStatus::Ok);
  }

  // Gives null when no child has both this name and this type, so a control renamed in the form
  // makes the tests that use it fail.
  template <typename T> T* Control(const char* name) {
    return m_form.findChild<T*>(QString::fromLatin1(name));
  }

  // Runs `answer` once the dialog is up, as a user would act on it.
  bool Execute(PreferenceChoice& choice, std::function<void()> answer) {
    // Execute does not return before the dialog is closed, so the answer is queued first and runs
    // from the dialog's own event loop. It has to end by closing the dialog, or the test hangs.
    QTimer::singleShot(0, &m_form, [this, answer] {
      m_shownTitle = m_form.windowTitle();
      answer();
    });
    return m_form.Execute(choice);
  }

  // Members are built in this order and destroyed in reverse: the file path needs the folder, and
  // the form refers to the catalog and the interface, which must outlive it.
  test::TempDir m_dir;
  std::filesystem::path m_catalogFile = m_dir.Path() / "DIZAZUZ.MSG";
  NationalStringList m_catalog;
  test::ScriptedUi m_ui;
  TOptionsForm m_form{m_catalog, m_ui};
  QString m_shownTitle;
};

TEST_F(OptionsFormTest, ListsLanguagesByTheirOwnNamesInFileOrderAndPreselectsIgnoringCase) {
  // The lower-case name differs on purpose from the section's "English", which must still be
  // preselected.
  PreferenceChoice choice{true, "english", {}, {}, {}};
  QStringList listed;
  Execute(choice, [&] {
    auto* languages = Control<QComboBox>("CBLanguage");
    for (int i = 0; i < languages->count(); ++i) {
      listed << languages->itemText(i);
    }
    EXPECT_EQ(languages->currentText(), "English");
    EXPECT_TRUE(Control<QCheckBox>("ChkBoxAutoLoadLastUsedFile")->isChecked());
    EXPECT_EQ(Control<QLabel>("LblLanguage")->text(), "Language");
    EXPECT_EQ(Control<QPushButton>("ButtonHelp")->text(), "Help");
    Control<QPushButton>("ButtonCancel")->click();
  });
  // German appears under its sLanguageName, the others under their section names. Klingon is
  // listed although the catalog will refuse it; that comes out only when it is chosen.
  EXPECT_EQ(listed, (QStringList{"English", "Deutsch", "Klingon"}));
  EXPECT_EQ(m_shownTitle, "Preferences");
}

TEST_F(OptionsFormTest, OkTakesOverBothChoicesAndSwitchesTheCatalog) {
  PreferenceChoice choice{false, "English", {}, {}, {}};
  const bool accepted = Execute(choice, [&] {
    Control<QComboBox>("CBLanguage")->setCurrentText("Deutsch");
    Control<QCheckBox>("ChkBoxAutoLoadLastUsedFile")->setChecked(true);
    Control<QPushButton>("ButtonOk")->click();
  });
  ASSERT_TRUE(accepted);
  EXPECT_TRUE(choice.autoLoadLastUsedFile);
  // The choice keeps the section's name, by which the catalog is opened, not the "Deutsch" shown
  // in the list.
  EXPECT_EQ(choice.language, "German");
  EXPECT_EQ(m_catalog.Lookup("sOk"), "Gut");

  // Shown again, the dialog speaks the new language; a key German lacks shows itself.
  Execute(choice, [&] { Control<QPushButton>("ButtonCancel")->click(); });
  EXPECT_EQ(m_shownTitle, "Einstellungen");
  EXPECT_EQ(Control<QCheckBox>("ChkBoxAutoLoadLastUsedFile")->text(), "sAutoLoadLastUsed");
}

TEST_F(OptionsFormTest, OkWithTheSameLanguageReloadsTheCatalog) {
  PreferenceChoice choice{false, "English", {}, {}, {}};
  const bool accepted = Execute(choice, [&] {
    // Overwrites the catalog file while the dialog is open. "Okay" can then be found below only if
    // OK read the file again, even though the language stayed the same.
    std::ofstream{m_catalogFile} << "[English]\nsAvailable=Yes\nsOk=Okay\n";
    Control<QCheckBox>("ChkBoxAutoLoadLastUsedFile")->setChecked(true);
    Control<QPushButton>("ButtonOk")->click();
  });
  ASSERT_TRUE(accepted);
  EXPECT_TRUE(choice.autoLoadLastUsedFile);
  EXPECT_EQ(m_catalog.Lookup("sOk"), "Okay");
}

// Both controls are changed before Cancel, so values written to the choice too early would be
// noticed, as would a catalog switched as soon as the list changes.
TEST_F(OptionsFormTest, CancelChangesNothing) {
  PreferenceChoice choice{false, "English", {}, {}, {}};
  const bool accepted = Execute(choice, [&] {
    Control<QComboBox>("CBLanguage")->setCurrentText("Deutsch");
    Control<QCheckBox>("ChkBoxAutoLoadLastUsedFile")->setChecked(true);
    Control<QPushButton>("ButtonCancel")->click();
  });
  EXPECT_FALSE(accepted);
  EXPECT_FALSE(choice.autoLoadLastUsedFile);
  EXPECT_EQ(choice.language, "English");
  EXPECT_EQ(m_catalog.Language(), "English");
}

TEST_F(OptionsFormTest, ARefusedLanguageIsReportedAndTheOldOneStays) {
  PreferenceChoice choice{false, "English", {}, {}, {}};
  const bool accepted = Execute(choice, [&] {
    Control<QComboBox>("CBLanguage")->setCurrentText("Klingon");
    Control<QCheckBox>("ChkBoxAutoLoadLastUsedFile")->setChecked(true);
    Control<QPushButton>("ButtonOk")->click();
  });
  // The single click on OK closes the dialog, but with a negative result, and the ticked box is
  // dropped along with the language: the choice is taken over whole or not at all.
  EXPECT_FALSE(accepted);
  EXPECT_EQ(choice.language, "English");
  EXPECT_FALSE(choice.autoLoadLastUsedFile);
  ASSERT_EQ(m_ui.questions.size(), 1u);
  EXPECT_NE(m_ui.questions[0].text.find("\"Klingon\""), std::string::npos)
      << m_ui.questions[0].text;
  EXPECT_NE(m_ui.questions[0].text.find("keeps the language \"English\""), std::string::npos);
  // The lookup shows that the English texts are still loaded after the failed switch, not just the
  // language's name.
  EXPECT_EQ(m_catalog.Lookup("sOk"), "OK");
}

// Rows are added and removed with the buttons; a row whose URL is not a network port is
// named in a warning and keeps the dialog open; empty rows are dropped.
TEST_F(OptionsFormTest, NetworkPortsAreEditedAndABadUrlKeepsTheDialogOpen) {
  PreferenceChoice choice{false, "English", {{"Hall 3", "rfc2217://10.0.3.20:4001"}}, {}, {}};
  // A failed ASSERT inside the answer leaves only that function. The count, checked outside, shows
  // that both clicks returned and the answer ran to its end.
  int okClicks = 0;
  const bool accepted = Execute(choice, [&] {
    auto* table = Control<QTableWidget>("NetworkPorts");
    ASSERT_EQ(table->rowCount(), 1);
    EXPECT_EQ(table->item(0, 1)->text(), "rfc2217://10.0.3.20:4001");
    // The new row is added at the end and has its cells ready to be filled: the kept port is row
    // 0, this one row 1.
    Control<QPushButton>("ButtonAddNetworkPort")->click();
    table->item(1, 0)->setText("Gate");
    table->item(1, 1)->setText("socket://gate:port");
    Control<QPushButton>("ButtonAddNetworkPort")->click();
    table->item(2, 1)->setText(""); // left empty
    Control<QPushButton>("ButtonOk")->click();
    ++okClicks;
    ASSERT_TRUE(m_form.isVisible());
    // An IPv6 address stands in brackets, so that its colons are not confused with the one before
    // the port.
    table->item(1, 1)->setText("socket://[fd00::7]:4002");
    // The current cell decides which row the button removes. Hall 3 goes, and Gate moves up from
    // row 1 to row 0.
    table->setCurrentCell(0, 0);
    Control<QPushButton>("ButtonRemoveNetworkPort")->click();
    Control<QPushButton>("ButtonOk")->click();
    ++okClicks;
  });
  EXPECT_EQ(okClicks, 2);
  EXPECT_TRUE(accepted);
  ASSERT_EQ(m_ui.questions.size(), 1u);
  // The warning counts rows from 1, so table row 1 is named as row 2.
  EXPECT_NE(m_ui.questions[0].text.find("row 2: \"socket://gate:port\" is not a network port"),
            std::string::npos)
      << m_ui.questions[0].text;
  // Of three rows one is left: the first was removed and the last, without name or URL, was
  // dropped on OK.
  EXPECT_EQ(choice.networkPorts,
            (std::vector<NetworkPortEntry>{{"Gate", "socket://[fd00::7]:4002"}}));
}

// A kept TLS port shows its settings in columns of their own; what is typed there goes back
// into its URL, and settings for a plain port are refused by name.
TEST_F(OptionsFormTest, ATlsPortsSettingsAreColumnsOfItsRow) {
  // A SHA-256 digest has 32 bytes, hence 64 hexadecimal digits.
  const std::string pin = "sha256:" + std::string(64, 'a');
  PreferenceChoice choice{
      false, "English", {{"Hall 3", "rfc2217+tls://hall3:4003?ca=/etc/ca%20dir/ca.pem"}}, {}, {}};
  int okClicks = 0;
  const bool accepted = Execute(choice, [&] {
    auto* table = Control<QTableWidget>("NetworkPorts");
    ASSERT_EQ(table->rowCount(), 1);
    // The address is shown without its query. The ca setting moves to column 2 and is decoded
    // there, %20 becoming a space.
    EXPECT_EQ(table->item(0, 1)->text(), "rfc2217+tls://hall3:4003");
    EXPECT_EQ(table->item(0, 2)->text(), "/etc/ca dir/ca.pem");
    table->item(0, 4)->setText("/home/op/op.pem");
    // The ampersand is chosen because it separates settings in a URL: written unescaped, it would
    // cut the key's path off after "op".
    table->item(0, 5)->setText("/home/op/op&1.key");
    Control<QPushButton>("ButtonAddNetworkPort")->click();
    table->item(1, 0)->setText("Gate");
    table->item(1, 1)->setText("socket://gate:4002");
    // Column 3 holds the pin. On a plain socket port it has no use, so the first OK is refused
    // until the URL is changed to socket+tls.
    table->item(1, 3)->setText(QString::fromStdString(pin));
    Control<QPushButton>("ButtonOk")->click();
    ++okClicks;
    ASSERT_TRUE(m_form.isVisible());
    table->item(1, 1)->setText("socket+tls://gate:4002");
    Control<QPushButton>("ButtonOk")->click();
    ++okClicks;
  });
  EXPECT_EQ(okClicks, 2);
  EXPECT_TRUE(accepted);
  ASSERT_EQ(m_ui.questions.size(), 1u);
  EXPECT_NE(m_ui.questions[0].text.find("only a TLS port"), std::string::npos)
      << m_ui.questions[0].text;
  ASSERT_EQ(choice.networkPorts.size(), 2u);
  std::string error;
  // The URL is parsed again instead of being compared as text, which leaves the order and escaping
  // of its settings open.
  const auto hall = ParseNetworkPort(choice.networkPorts[0].url, error);
  ASSERT_TRUE(hall) << error;
  EXPECT_EQ(hall->tlsSettings, (TlsSettings{.caFile = "/etc/ca dir/ca.pem",
                                            .pin = "",
                                            .certFile = "/home/op/op.pem",
                                            .keyFile = "/home/op/op&1.key"}));
  EXPECT_EQ(choice.networkPorts[1].url, "socket+tls://gate:4002?pin=" + pin);
}

// The transfer record's file: shown as kept, chosen through the file dialog starting from
// it, typed relative (taken from the current folder, not from wherever the program starts
// next time), and emptied to keep no record.
TEST_F(OptionsFormTest, TransferRecordFileIsShownBrowsedTypedAndEmptied) {
  PreferenceChoice choice{false, "English", {}, "/var/records/old.jsonl", {}};
  // The answer the scripted interface gives in place of a file dialog; the request itself is noted
  // in fileRequests.
  m_ui.fileNames = {"/srv/records/line 3.jsonl"};
  ASSERT_TRUE(Execute(choice, [&] {
    EXPECT_EQ(Control<QLineEdit>("EditTransferRecord")->text(), "/var/records/old.jsonl");
    Control<QPushButton>("ButtonBrowseTransferRecord")->click();
    Control<QPushButton>("ButtonOk")->click();
  }));
  ASSERT_EQ(m_ui.fileRequests.size(), 1U);
  // The dialog must open at the file now in the field.
  EXPECT_EQ(m_ui.fileRequests[0].initialPath, "/var/records/old.jsonl");
  EXPECT_EQ(choice.transferRecordFile, "/srv/records/line 3.jsonl");

  // The first entry loses its blanks, is joined to the current folder and has "records/.." folded
  // away. The second is blank after trimming and must stay empty instead of turning into the
  // current folder.
  const struct {
    const char* typed;
    std::string kept;
  } cases[] = {
      {" records/../line4.jsonl ", (std::filesystem::current_path() / "line4.jsonl").string()},
      {"  ", ""},
  };
  for (const auto& typed : cases) {
    // The choice is carried from one round to the next, so the blank entry has to clear the path
    // kept by the round before.
    ASSERT_TRUE(Execute(choice, [&] {
      Control<QLineEdit>("EditTransferRecord")->setText(QString::fromUtf8(typed.typed));
      Control<QPushButton>("ButtonOk")->click();
    }));
    EXPECT_EQ(choice.transferRecordFile, typed.kept) << typed.typed;
  }
}

// The protocol trace's file: shown as kept, taken from the current folder when typed
// relative, and emptied to keep none; the record's file stays its own.
TEST_F(OptionsFormTest, TraceFileIsShownTypedAndEmptied) {
  // The two files differ, so a dialog that mixed up the two fields would be caught by the check on
  // the transfer record.
  PreferenceChoice choice{false, "English", {}, "/var/records/r.jsonl", "/tmp/old.trace"};
  ASSERT_TRUE(Execute(choice, [&] {
    EXPECT_EQ(Control<QLineEdit>("EditTraceFile")->text(), "/tmp/old.trace");
    Control<QLineEdit>("EditTraceFile")->setText(" traces/../new.trace ");
    Control<QPushButton>("ButtonOk")->click();
  }));
  EXPECT_EQ(choice.traceFile, (std::filesystem::current_path() / "new.trace").string());
  EXPECT_EQ(choice.transferRecordFile, "/var/records/r.jsonl");
  ASSERT_TRUE(Execute(choice, [&] {
    Control<QLineEdit>("EditTraceFile")->clear();
    Control<QPushButton>("ButtonOk")->click();
  }));
  // Clearing the field gives an empty name, not the current folder that a relative path would be
  // joined to.
  EXPECT_EQ(choice.traceFile, "");
}

} // namespace
} // namespace dz
