// The whole-collection procedures against a protocol object whose per-item operations
// are scripted: the order of the steps, where a stop takes effect, the compatibility rule
// and which steps still run after a failure.

#include "comm/td_protocol.h"

#include "language/national_strings.h"
#include "support/scripted_ui.h"
#include "support/test_paths.h"
#include "texts/td_texts.h"

#include <gtest/gtest.h>

#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace dz {
namespace {

using Log = std::vector<std::string>;

// Records every operation and notification as one line; fails or stops where told.
class ScriptedProtocol : public TTdProtocol {
public:
  using TTdProtocol::TTdProtocol;

  std::uint8_t attachedModel = 9; // VEK-72, 190 texts
  bool identifyFails = false;
  // Applies to reading and writing the setup alike, so a test that wants the write to fail must
  // first keep the read from happening, as SetupFromDisplay does.
  bool setupFails = false;
  bool parametersFail = false;
  // Text indexes start at 0, so -1 matches none of them. A failing text reports through the
  // `failed` flag, a throwing one leaves by an exception.
  int failingText = -1;
  int throwingText = -1;
  int stopAtQuery = -1; // the 0-based cancel question that answers yes
  Log log;

  // On failure the argument stays as the caller passed it; only a successful identification hands
  // over attachedModel.
  bool ReadProductType(std::uint8_t& productIndex) override {
    log.push_back("identify");
    if (!identifyFails) {
      productIndex = attachedModel;
    }
    return !identifyFails;
  }
  void WriteSetup(bool& failed) override { Step("write setup", setupFails, failed); }
  void ReadSetup(bool& failed) override { Step("read setup", setupFails, failed); }
  void WriteTextParameters(bool& failed) override {
    Step("write parameters", parametersFail, failed);
  }
  void ReadTextParameters(bool& failed) override {
    Step("read parameters", parametersFail, failed);
  }
  void WriteText(int textIndex, bool& failed) override { TextStep("write", textIndex, failed); }
  void ReadText(int textIndex, bool& failed) override { TextStep("read", textIndex, failed); }
  // No port is involved: both link operations just log and succeed. Tests that call DownloadTexts
  // or UploadTexts directly see neither line; only a run through RunOnLink logs them.
  bool OpenLink() override {
    log.push_back("open");
    return true;
  }
  bool CloseLink() override {
    log.push_back("close");
    return true;
  }

  // The notification overrides write to the log instead of the ui, so whatever a test finds in
  // ui.infos was shown as a message box by another path.
  void DoInfo(std::string_view text) override { log.push_back("info " + std::string{text}); }
  void DoProgress(int index, int count) override {
    log.push_back("progress " + std::to_string(index) + "/" + std::to_string(count));
  }
  bool DoCancelQuery() override {
    log.push_back("cancel?");
    // Compares the count before raising it, so the first question is number 0. Exactly one
    // question gets a yes, and the default of -1 is never met.
    return m_queries++ == stopAtQuery;
  }
  void DoError(std::string_view text, int code) override {
    log.push_back("error " + std::to_string(code) + " " + std::string{text});
  }

private:
  void Step(const std::string& name, bool fails, bool& failed) {
    log.push_back(name);
    // Set on success too, so a flag that the caller left at true cannot pass for a failure of this
    // step.
    failed = fails;
  }
  void TextStep(const std::string& name, int textIndex, bool& failed) {
    // Logged before the outcome is decided: a text that fails or throws still shows up as
    // attempted.
    log.push_back(name + " " + std::to_string(textIndex));
    if (textIndex == throwingText) {
      throw std::runtime_error("Operation failed: 5");
    }
    failed = textIndex == failingText;
  }
  int m_queries = 0;
};

class TransferProcedures : public ::testing::Test {
protected:
  // Left unopened, so lookups give back the key itself and the expected logs can name keys such as
  // sInfoDownloadParam. Members are built in the order declared: catalog and ui have to precede
  // texts, and texts has to precede protocol.
  NationalStringList catalog;
  test::ScriptedUi ui;
  TTdTexts texts{ui, catalog};
  ScriptedProtocol protocol{texts, ui, catalog};

  // Changes the model only; the line width is passed back in as it was.
  void Select(std::uint8_t productIndex) { texts.SetProduct(productIndex, texts.LineWidth); }
};

// The lines a download or upload logs for texts first..last of a model with `maxText`.
Log DownloadTextLines(int first, int last, int maxText) {
  // The cancel question comes before each text. For texts 0 to 1 with maxText 189 this gives
  // "cancel?", "progress 0/189", "write 0", "cancel?", "progress 1/189", "write 1". The progress
  // total is the highest text number, not the count of 190.
  Log lines;
  for (int t = first; t <= last; ++t) {
    lines.push_back("cancel?");
    lines.push_back("progress " + std::to_string(t) + "/" + std::to_string(maxText));
    lines.push_back("write " + std::to_string(t));
  }
  return lines;
}

Log UploadTextLines(int first, int last, int maxText) {
  // Here the question follows the text it belongs to, the reverse of a download, so the same
  // stopAtQuery lets one more text through.
  Log lines;
  for (int t = first; t <= last; ++t) {
    lines.push_back("progress " + std::to_string(t) + "/" + std::to_string(maxText));
    lines.push_back("read " + std::to_string(t));
    lines.push_back("cancel?");
  }
  return lines;
}

Log Concat(std::initializer_list<Log> parts) {
  Log all;
  for (const Log& part : parts) {
    all.insert(all.end(), part.begin(), part.end());
  }
  return all;
}

// A fresh collection's setup holds the file's positions only: the display's is read first.
const Log kDownloadHead{"identify", "info sInfoDownloadParam", "read setup", "write setup",
                        "info sWritingTexts\r\n"};
const Log kDownloadTail{"write parameters", "info sDownloadingDone"};
// A transfer that ends early says how far it came, never that it finished.
const Log kDownloadStoppedTail{"write parameters", "info sStoppedAfter"};
// Parameters are read ahead of the texts, whereas a download writes them after the texts.
const Log kUploadHead{"identify", "info sInfoUploadParam", "read setup", "read parameters",
                      "info sUploadingTexts\r\n"};

TEST_F(TransferProcedures, DownloadToTheSameModelWritesSetupEveryTextThenParameters) {
  Select(9);
  EXPECT_EQ(protocol.DownloadTexts(), TransferOutcome::Done);
  EXPECT_EQ(protocol.log, Concat({kDownloadHead, DownloadTextLines(0, 189, 189), kDownloadTail}));
  EXPECT_TRUE(ui.infos.empty());
}

TEST_F(TransferProcedures, DownloadToACompatibleModelTakesItsTextCountAndKeepsIt) {
  Select(21); // VEK-74 texts on an attached VEK-72
  protocol.attachedModel = 9;
  EXPECT_EQ(protocol.DownloadTexts(), TransferOutcome::Done);
  EXPECT_EQ(texts.ProductIndex, 9);
  // The last two lines are the download tail, so the third from the end is the last text written:
  // 189, the highest number of the attached model.
  EXPECT_EQ(protocol.log.at(protocol.log.size() - 3), "write 189");
  EXPECT_TRUE(ui.infos.empty());
}

TEST_F(TransferProcedures, DownloadStopsBeforeTheNextTextButStillWritesParameters) {
  Select(9);
  // Questions 0 and 1 clear texts 0 and 1. Question 2 is answered yes before text 2, which leaves
  // a lone "cancel?" with no progress line after it.
  protocol.stopAtQuery = 2;
  EXPECT_EQ(protocol.DownloadTexts(), TransferOutcome::Stopped);
  EXPECT_EQ(
      protocol.log,
      Concat({kDownloadHead, DownloadTextLines(0, 1, 189), {"cancel?"}, kDownloadStoppedTail}));
}

TEST_F(TransferProcedures, DownloadAfterAFailedSetupSkipsTheTextsOnly) {
  Select(9);
  texts.SetupFromDisplay = true; // written as it is, without asking the display
  // With the read skipped, this failure lands on the write. The texts and their heading are left
  // out, but the parameters still go to the display.
  protocol.setupFails = true;
  EXPECT_EQ(protocol.DownloadTexts(), TransferOutcome::Failed);
  EXPECT_EQ(protocol.log,
            Concat({{"identify", "info sInfoDownloadParam", "write setup"}, kDownloadStoppedTail}));
}

TEST_F(TransferProcedures, DownloadWhoseDisplaySetupCannotBeReadSendsNothing) {
  Select(9);
  // SetupFromDisplay is not set here, so the failure hits the read that comes first. Without the
  // display's setup nothing is written, not even the parameters.
  protocol.setupFails = true;
  const std::string setup = texts.Setup;
  EXPECT_EQ(protocol.DownloadTexts(), TransferOutcome::Failed);
  EXPECT_EQ(protocol.log, (Log{"identify", "info sInfoDownloadParam", "read setup"}));
  EXPECT_EQ(texts.Setup, setup);
}

TEST_F(TransferProcedures, DownloadEndsTheTextLoopAtAFailedText) {
  Select(9);
  // Text 4 is in the log because its write was attempted; no cancel question for text 5 follows,
  // and the parameters are still written.
  protocol.failingText = 4;
  EXPECT_EQ(protocol.DownloadTexts(), TransferOutcome::Failed);
  EXPECT_EQ(protocol.log,
            Concat({kDownloadHead, DownloadTextLines(0, 4, 189), kDownloadStoppedTail}));
}

TEST_F(TransferProcedures, DownloadFailsWhenOnlyTheParametersFail) {
  Select(9);
  // Every text succeeds here, so the outcome has to take in the result of the last step as well.
  protocol.parametersFail = true;
  EXPECT_EQ(protocol.DownloadTexts(), TransferOutcome::Failed);
}

TEST_F(TransferProcedures, NoStepFollowsAFailedIdentification) {
  Select(9);
  texts.SetProduct(texts.ProductIndex, 20);
  texts.AddText("KEEP ME");
  protocol.identifyFails = true;
  EXPECT_EQ(protocol.DownloadTexts(), TransferOutcome::Failed);
  EXPECT_EQ(protocol.UploadTexts(), TransferOutcome::Failed);
  // One line for each of the two calls: not even the closing "info sStoppedAfter" follows a failed
  // identification.
  EXPECT_EQ(protocol.log, (Log{"identify", "identify"}));
  EXPECT_EQ(texts.ProductIndex, 9);
  EXPECT_EQ(texts.GetLine(0, 0), "KEEP ME");
}

TEST_F(TransferProcedures, UploadEmptiesTheCollectionOnlyOnceTheDisplayAnswered) {
  Select(5);
  texts.SetProduct(texts.ProductIndex, 20);
  texts.AddText("OLD TEXT");
  texts.SetAlarm(0, true);
  protocol.attachedModel = 9;
  // The failure comes right after the identification, so the checks below show that emptying the
  // collection and taking over model 9 both happen before the setup is read.
  protocol.setupFails = true; // nothing is read, yet the old texts must not mix with the display's
  EXPECT_EQ(protocol.UploadTexts(), TransferOutcome::Failed);
  EXPECT_EQ(texts.GetLine(0, 0), "");
  EXPECT_FALSE(texts.GetAlarm(0));
  EXPECT_EQ(texts.Count(), 0);
  EXPECT_EQ(texts.ProductIndex, 9);
}

// A catalog of its own, so that the refusal's three names can be seen in their places.
class RefusedDownload : public TransferProcedures {
protected:
  void SetUp() override {
    const auto file = m_dir.Path() / "DIZAZUZ.MSG";
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before Open reads it.
    std::ofstream{file}
        << "[English]\r\nsAvailable=1\r\n"
        << "sAttachedDisplayType=A %s is attached.\\n%s does not take %s texts.\r\n";
    ASSERT_EQ(catalog.Open("English", file), CatalogStatus::Ok);
  }

private:
  test::TempDir m_dir;
};

TEST_F(RefusedDownload, IncompatibleDisplayIsNamedAndNothingIsWritten) {
  Select(13); // VEK-72P texts on an attached VEK-72
  protocol.attachedModel = 9;
  EXPECT_EQ(protocol.DownloadTexts(), TransferOutcome::Failed);
  EXPECT_EQ(protocol.log, Log{"identify"});
  // The attached model fills the first two places and the selected one the third; the \n escape in
  // the catalog text arrives as CR LF.
  EXPECT_EQ(ui.infos, Log{"A VEK-72 is attached.\r\nVEK-72 does not take VEK-72P texts."});
  EXPECT_EQ(texts.ProductIndex, 13);
}

TEST_F(RefusedDownload, PlaceholderModelIsRefusedSilently) {
  Select(9);
  // Index 0 is refused like an incompatible model, but without a message box.
  protocol.attachedModel = 0;
  EXPECT_EQ(protocol.DownloadTexts(), TransferOutcome::Failed);
  EXPECT_EQ(protocol.log, Log{"identify"});
  EXPECT_TRUE(ui.infos.empty());
  EXPECT_EQ(texts.ProductIndex, 9);
}

TEST_F(RefusedDownload, SelectionOutsideTheCatalogIsNeverCompatible) {
  Select(60);
  protocol.attachedModel = 9;
  EXPECT_EQ(protocol.DownloadTexts(), TransferOutcome::Failed);
  // Unlike the placeholder model, an unknown selection does bring up the refusal box.
  EXPECT_EQ(ui.infos.size(), 1U);
  EXPECT_EQ(texts.ProductIndex, 60);
}

TEST_F(TransferProcedures, UploadReadsSetupParametersAndEveryText) {
  // An upload does not ask for compatibility: model 5 is replaced by the attached 9, whose 190
  // texts are then read.
  Select(5);
  protocol.attachedModel = 9;
  EXPECT_EQ(protocol.UploadTexts(), TransferOutcome::Done);
  EXPECT_EQ(protocol.log,
            Concat({kUploadHead, UploadTextLines(0, 189, 189), {"info sUploadingDone"}}));
  EXPECT_EQ(texts.ProductIndex, 9);
}

TEST_F(TransferProcedures, UploadStopTakesEffectAfterTheCurrentText) {
  // Question 2 comes after text 2 has been read, so texts 0 to 2 arrive, one more than a download
  // sends with the same value.
  protocol.stopAtQuery = 2;
  EXPECT_EQ(protocol.UploadTexts(), TransferOutcome::Stopped);
  EXPECT_EQ(protocol.log,
            Concat({kUploadHead, UploadTextLines(0, 2, 189), {"info sStoppedAfter"}}));
}

TEST_F(TransferProcedures, UploadStopAfterTheLastTextLeavesNothingOut) {
  // This is the question after text 189, the last one. With nothing left to skip, the yes does not
  // turn the outcome into Stopped.
  protocol.stopAtQuery = 189;
  EXPECT_EQ(protocol.UploadTexts(), TransferOutcome::Done);
}

TEST_F(TransferProcedures, UploadFailingAtTheSetupStillFinishes) {
  protocol.setupFails = true;
  EXPECT_EQ(protocol.UploadTexts(), TransferOutcome::Failed);
  EXPECT_EQ(protocol.log,
            (Log{"identify", "info sInfoUploadParam", "read setup", "info sStoppedAfter"}));
}

TEST_F(TransferProcedures, UploadFailingAtATextAsksNoCancelQuestionForIt) {
  protocol.failingText = 1;
  EXPECT_EQ(protocol.UploadTexts(), TransferOutcome::Failed);
  // Text 1 is spelled out because UploadTextLines would add the "cancel?" that must not follow a
  // failed read.
  EXPECT_EQ(protocol.log, Concat({kUploadHead,
                                  UploadTextLines(0, 0, 189),
                                  {"progress 1/189", "read 1", "info sStoppedAfter"}}));
}

TEST_F(TransferProcedures, ErrorEscapingARunIsReportedAndTheLinkStillClosed) {
  // The exception leaves ReadText in the middle of the loop. RunOnLink turns it into an error line
  // with code 18 and the exception's own text, and closes the link last.
  protocol.throwingText = 3;
  const TransferOutcome outcome = protocol.RunOnLink([this] { return protocol.UploadTexts(); });
  EXPECT_EQ(outcome, TransferOutcome::Failed);
  ASSERT_GE(protocol.log.size(), 4U);
  EXPECT_EQ(protocol.log.at(protocol.log.size() - 4), "read 3");
  EXPECT_EQ(protocol.log.at(protocol.log.size() - 3), "error 18 Operation failed: 5");
  EXPECT_EQ(protocol.log.at(protocol.log.size() - 2), "info sStoppedAfter")
      << "the run still tells how far it came";
  EXPECT_EQ(protocol.log.back(), "close");
}

TEST(TransferNotifications, DefaultErrorReportIsAMessageBoxWithoutItsCode) {
  const NationalStringList catalog{};
  test::ScriptedUi ui;
  TTdTexts texts{ui, catalog};
  struct Reporter : TTdProtocol {
    using TTdProtocol::TTdProtocol;
    // No events object is passed to the protocol, so the report reaches the ui; the code 17 does
    // not appear in the box.
    void Report() { ReportError("Port gone", 17); }
  } protocol{texts, ui, catalog};
  protocol.Report();
  EXPECT_EQ(ui.infos, Log{"Port gone"});
}

TEST(TransferNotifications, BaseProtocolStopsAfterTheFirstText) {
  const NationalStringList catalog{};
  test::ScriptedUi ui;
  TTdTexts texts{ui, catalog};
  int progressCalls = 0;
  // A local class cannot use the function's automatic variables, so the counter is handed in by
  // reference and the count is readable after the run.
  struct Counted final : ProtocolEvents {
    explicit Counted(int& calls) : progressCalls(calls) {}
    void Info(std::string_view) override {}
    void Error(std::string_view, int) override {}
    void Progress(int, int) override { ++progressCalls; }
    // The answer is no throughout, so the end after one Progress call cannot come from a stop.
    bool StopRequested() override { return false; }
    int& progressCalls;
  } events{progressCalls};
  struct Identified : TTdProtocol {
    using TTdProtocol::TTdProtocol;
    // Only the identification is overridden, and it leaves the index alone; the later steps run on
    // the base class's own operations.
    bool ReadProductType(std::uint8_t&) override { return true; }
  } protocol{texts, ui, catalog, &events};
  EXPECT_EQ(protocol.DownloadTexts(), TransferOutcome::Failed);
  EXPECT_EQ(progressCalls, 1);
}

} // namespace
} // namespace dz
