#pragma once

// The modal window in which the whole collection is read from a display, written to it or
// compared with it. The job runs off the window thread; the window shows its information
// and error lines in a log (errors in a message box too), its progress in a gauge and a
// progress line, and offers one button that stops a running transfer and, once the job has
// ended, closes the window.
//
// States: running (button "sButtonCancel"), stopping ("sButtonStopping") and done
// ("sButtonOk"). While running or stopping, the button, Escape and the window's close box
// only ask the transfer to stop.

#include "comm/display_port.h"
#include "comm/td_protocol.h"
#include "comm/transfer_record.h"
#include "dialogs/job_dialog.h"
#include "texts/text_differences.h"

#include <optional>
#include <string_view>
#include <vector>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;

namespace dz {

class NationalStringList;
class TTdTexts;

// What a comparison found: the display's texts in its own model, and where they differ.
struct DisplayComparison {
  TextsContent display;
  std::vector<TextDifference> differences;
};

class TUpDownloadDlg : public JobDialog {
  Q_OBJECT

public:
  // `ui` shows the error boxes, `catalog` words the window and must outlive it; `ticks`
  // times the display's replies; the port opens its line through `lines`.
  TUpDownloadDlg(UiServices& ui, const NationalStringList& catalog, QWidget* parent = nullptr,
                 TickSource& ticks = SystemTicks(), LineFactory lines = OpenSystemLine);
  ~TUpDownloadDlg() override;

  // Each returns when the user has closed the window. The job reads into a collection of
  // its own: only a complete read replaces `texts`, which then hold what was read and the
  // attached model, and the result is true. A read that failed or was stopped leaves them
  // as they were. A write may leave the attached display's model in the collection.
  // Messages name `port` as the user chose it.
  bool ReadFromDisplay(TTdTexts& texts, const DisplayPort& port);
  void WriteToDisplay(TTdTexts& texts, const DisplayPort& port);
  // Reads the display and compares it with `texts`, which stay as they are; nothing when
  // the display was not read completely.
  std::optional<DisplayComparison> CompareWithDisplay(const TTdTexts& texts,
                                                      const DisplayPort& port);
  // Writes to the display only where `texts` differ from `compared`, the display as a
  // comparison read it, once the display is found still so; the display as it then is
  // and what is left differing, or nothing when the job did not finish. With a
  // `backupFolder`, what the display held is kept there before anything is written.
  std::optional<DisplayComparison> WriteDifferences(const TTdTexts& texts,
                                                    const TextsContent& compared,
                                                    const DisplayPort& port,
                                                    const std::string& backupFolder = {});

  bool Running() const { return m_running; }
  // Whether the window offers a field for the reason of the run, which the record of the
  // run then holds; the field starts empty at every run.
  void AskReason(bool ask);
  // The last run, as the transfer record holds it (without the file); nothing when the
  // window was taken down under it.
  [[nodiscard]] const std::optional<TransferRecord>& LastRecord() const { return m_record; }

  void ShowProgress(int index, int count) override;
  void ShowError(const QString& text) override;

protected:
  void reject() override;

private:
  std::optional<JobEnd> RunTransfer(JobKind kind, const TTdTexts& texts,
                                    std::string_view captionKey, const DisplayPort& port,
                                    std::optional<TextsContent> compared = std::nullopt,
                                    const std::string& backupFolder = {});
  void CancelClick();
  void JobDone() override; // the transfer is done

  const NationalStringList& m_catalog;
  QProgressBar* m_gauge;
  QPushButton* m_cancel;
  QLabel* m_reasonLabel;
  QLineEdit* m_reason;
  // Every byte on the line and what it means, as the job's trace gives it; shown on demand.
  QPushButton* m_protocolButton;
  QPlainTextEdit* m_protocol;
  bool m_running = false;
  std::optional<TransferRecord> m_record;
};

} // namespace dz
