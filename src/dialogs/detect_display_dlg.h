#pragma once

// The modal window behind "Detect Display": a job asks the attached display which model
// it is and sets the collection's product to it. The window shows the information and
// error lines in a log (errors never in message boxes) and offers one button, usable only
// once the job has ended; until then the window cannot be closed. Where the model selector
// shows another entry for the model found, its last lines say so.

#include "comm/display_port.h"
#include "dialogs/job_dialog.h"

#include <string>
#include <string_view>

class QPushButton;

namespace dz {

class NationalStringList;
class TTdTexts;

// What a detection found, in words: the model the display reported and the one the texts
// are now kept for.
std::string DetectedModelLine(const NationalStringList& catalog, int reported, int keptFor);
// Where the model selector cannot show `productIndex` and shows another entry for it, says
// so; otherwise empty.
std::string ModelShownAsLine(const NationalStringList& catalog, int productIndex);

class TDlgDetectDisplayType : public JobDialog {
  Q_OBJECT

public:
  // The port opens its line through `lines`.
  explicit TDlgDetectDisplayType(UiServices& ui, QWidget* parent = nullptr,
                                 TickSource& ticks = SystemTicks(),
                                 LineFactory lines = OpenSystemLine);

  // Returns when the user has closed the window. When the display was identified, the
  // collection's product is the model it named; otherwise nothing has changed.
  void DetectDisplayType(TTdTexts& texts, const DisplayPort& port);

  bool Running() const;
  // Whether the last detection identified the display.
  [[nodiscard]] bool Identified() const {
    return LastEnd() && LastEnd()->result.outcome == TransferOutcome::Done;
  }

protected:
  void reject() override;

private:
  void JobDone() override; // the detection is done

  QPushButton* m_button1;
  const NationalStringList* m_catalog = nullptr; // of the detection running
};

} // namespace dz
