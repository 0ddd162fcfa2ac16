// The document without a window: every kind of change is one step whose undo and redo
// restore it and announce it as the change did, a change that changes nothing is no
// step, and the unsaved state follows the history.

#include "document/text_document.h"
#include "language/national_strings.h"
#include "support/scripted_ui.h"
#include "support/test_paths.h"
#include "texts/td_texts.h"

#include <QSignalSpy>
#include <QUndoStack>

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace dz::test {
namespace {

class TextDocumentTest : public ::testing::Test {
public: // the table of cases names the spies
  TextDocumentTest() {
    const auto start = document.Aside();
    start->Clear();
    start->AddText("tank 1 low\rpump");
    start->AddText("tank full\r");
    document.Replace(*start, "", false);
    collectionChanged.clear();
  }

  int Steps() const { return document.History().Steps().count(); }

  ScriptedUi ui;
  const NationalStringList catalog{};
  TextDocument document{ui, catalog};
  const TTdTexts& texts = document.Texts();
  // Made before the start's replacement, which the constructor then forgets.
  QSignalSpy textChanged{&document, &TextDocument::TextChanged};
  QSignalSpy setupChanged{&document, &TextDocument::SetupChanged};
  QSignalSpy collectionChanged{&document, &TextDocument::CollectionChanged};
};

TMessageRecord Record(const std::string& first, const std::string& second = {}) {
  TMessageRecord record;
  record.Lines = {first, second};
  record.Attributes = {std::string(first.size(), '0'), std::string(second.size(), '0')};
  return record;
}

// One row per kind of change: what it does, and which signal, with which text, says so.
struct ChangeCase {
  const char* name;
  std::function<bool(TextDocument&)> change;
  QSignalSpy TextDocumentTest::*spy;
  int textIndex; // -1: a signal without a text
};

TEST_F(TextDocumentTest, EveryChangeIsOneStepAnnouncedAlikeByTheChangeItsUndoAndItsRedo) {
  const ChangeCase cases[] = {
      {"text", [](TextDocument& d) { return d.ChangeText(ChangeKind::Paste, 1, Record("new")); },
       &TextDocumentTest::textChanged, 1},
      {"alarm", [](TextDocument& d) { return d.SetSwitch(ChangeKind::Alarm, 0, true); },
       &TextDocumentTest::textChanged, 0},
      {"print", [](TextDocument& d) { return d.SetSwitch(ChangeKind::Print, 1, true); },
       &TextDocumentTest::textChanged, 1},
      {"setup", [](TextDocument& d) { return d.SetSetupValue(kSetupLightLevel, '1'); },
       &TextDocumentTest::setupChanged, -1},
      {"product", [](TextDocument& d) { return d.SetProduct(9); },
       &TextDocumentTest::collectionChanged, -1},
      {"replace all",
       [](TextDocument& d) {
         return !d.ReplaceAll(TextSearch("tank", false), "vat", 199).changedTexts.empty();
       },
       &TextDocumentTest::textChanged, 0},
      {"model",
       [](TextDocument& d) {
         const auto changed = d.Aside();
         changed->SetProduct(21);
         return d.TakeModel(*changed);
       },
       &TextDocumentTest::collectionChanged, -1},
  };
  for (const ChangeCase& c : cases) {
    SCOPED_TRACE(c.name);
    const TextsContent before = texts.Content();
    const int stepsBefore = Steps();
    QSignalSpy& spy = this->*c.spy;
    spy.clear();
    ASSERT_TRUE(c.change(document));
    const TextsContent after = texts.Content();
    EXPECT_NE(after, before);
    EXPECT_EQ(Steps(), stepsBefore + 1);
    EXPECT_TRUE(document.Unsaved());
    ASSERT_EQ(spy.count(), 1); // replace all: only text 0 still holds "tank"
    if (c.textIndex >= 0) {
      EXPECT_EQ(spy.first().first().toInt(), c.textIndex);
    }

    spy.clear();
    ASSERT_TRUE(document.Undo());
    EXPECT_EQ(texts.Content(), before);
    EXPECT_GE(spy.count(), 1);
    if (c.textIndex >= 0) {
      EXPECT_EQ(spy.first().first().toInt(), c.textIndex);
    }
    spy.clear();
    ASSERT_TRUE(document.Redo());
    EXPECT_EQ(texts.Content(), after);
    EXPECT_GE(spy.count(), 1);
  }
}

TEST_F(TextDocumentTest, AChangeThatChangesNothingIsNoStep) {
  const TextsContent before = texts.Content();
  EXPECT_FALSE(document.ChangeText(ChangeKind::Edit, 0, texts.Items(0).Message));
  EXPECT_FALSE(document.SetSwitch(ChangeKind::Alarm, 0, false));
  EXPECT_FALSE(document.SetSetupValue(kSetupFont, texts.SetupValue(kSetupFont)));
  EXPECT_FALSE(document.SetProduct(texts.ProductIndex));
  EXPECT_TRUE(document.ReplaceAll(TextSearch("absent", false), "x", 199).changedTexts.empty());
  EXPECT_FALSE(document.TakeModel(*document.Aside()));
  EXPECT_EQ(texts.Content(), before);
  EXPECT_EQ(Steps(), 0);
  EXPECT_FALSE(document.Unsaved());
  EXPECT_EQ(textChanged.count() + setupChanged.count() + collectionChanged.count(), 0);
  EXPECT_FALSE(document.Undo().has_value());
}

TEST_F(TextDocumentTest, UndoAndRedoSayWhereTheStepChangedTheTexts) {
  document.SetSwitch(ChangeKind::Print, 1, true);
  document.SetSetupValue(kSetupLightLevel, '2');
  document.SetProduct(13);
  const auto collection = document.Undo();
  ASSERT_TRUE(collection);
  EXPECT_EQ(collection->area, StepPlace::Area::Collection);
  EXPECT_EQ(document.Undo()->area, StepPlace::Area::Setup);
  const auto text = document.Undo();
  EXPECT_EQ(text->area, StepPlace::Area::Text);
  EXPECT_EQ(text->textIndex, 1);
  EXPECT_EQ(document.Redo()->area, StepPlace::Area::Text);
}

// The model and its line width change together: the texts are edited with their own
// model's width, whichever way the model came and whatever the selector offers.
TEST_F(TextDocumentTest, TheLineWidthFollowsEveryModelTheTextsTake) {
  document.SetProduct(45); // VEK-91, 24 characters, which the selector does not offer
  EXPECT_EQ(texts.ProductIndex, 45);
  EXPECT_EQ(texts.LineWidth, 24);
  const auto read = document.Aside();
  read->SetProduct(9, 7);
  document.TakeRead(*read);
  EXPECT_EQ(texts.ProductIndex, 9);
  EXPECT_EQ(texts.LineWidth, 20);
  document.Undo();
  EXPECT_EQ(texts.ProductIndex, 45);
  EXPECT_EQ(texts.LineWidth, 24);
}

TEST_F(TextDocumentTest, TheUnsavedStateFollowsTheHistoryAndTheSave) {
  const TempDir dir;
  QSignalSpy unsaved{&document, &TextDocument::UnsavedChanged};
  document.ChangeText(ChangeKind::Edit, 0, Record("edited"));
  EXPECT_TRUE(document.Unsaved());
  ASSERT_TRUE(document.SaveAs((dir.Path() / "saved.txt").string()));
  EXPECT_FALSE(document.Unsaved());
  document.Undo();
  EXPECT_TRUE(document.Unsaved()) << "the file holds the edit";
  document.Redo();
  EXPECT_FALSE(document.Unsaved());
  EXPECT_GE(unsaved.count(), 4);

  // A replacement that is unsaved (an import) has no way back to a saved state.
  document.Replace(*document.Aside(), "", true);
  EXPECT_TRUE(document.Unsaved());
  EXPECT_EQ(Steps(), 0);
}

// A read is the one step of a fresh history; its undo brings back the texts and the
// unsaved state from before.
TEST_F(TextDocumentTest, AReadIsOneStepWhoseUndoBringsBackWhatWasThere) {
  document.ChangeText(ChangeKind::Edit, 0, Record("unsaved edit"));
  const TextsContent before = texts.Content();
  const auto read = document.Aside();
  read->Clear();
  read->AddText("from the display\r");
  document.TakeRead(*read);
  EXPECT_EQ(texts.GetLine(0, 0), "from the display");
  EXPECT_EQ(Steps(), 1);
  EXPECT_GE(collectionChanged.count(), 1);
  document.Undo();
  EXPECT_EQ(texts.Content(), before);
  EXPECT_TRUE(document.Unsaved()) << "the texts before the read were never saved";
}

// Whatever goes wrong in a read from a file leaves the document as it was.
TEST_F(TextDocumentTest, AFileThatCannotBeReadChangesNothing) {
  document.ChangeText(ChangeKind::Edit, 0, Record("kept"));
  const TextsContent before = texts.Content();
  EXPECT_EQ(document.ReadFile("/nonexistent/folder/texts.txt"), nullptr);
  EXPECT_FALSE(ui.infos.empty());
  EXPECT_EQ(texts.Content(), before);
  EXPECT_EQ(Steps(), 1);
  EXPECT_TRUE(document.Unsaved());
}

} // namespace
} // namespace dz::test
