#pragma once

// The modal window behind "Detect Display": a job asks the attached display which model
// it is and sets the collection's product to it. The window shows the information and
// error lines in a log (errors never in message boxes) and offers one button, usable only
// once the job has ended; until then the window cannot be closed.

#include "comm/display_port.h"
#include "dialogs/job_dialog.h"

#include <string_view>

class QPushButton;

namespace dz {

class TTdTexts;

class TDlgDetectDisplayType : public JobDialog {
  Q_OBJECT

public:
  explicit TDlgDetectDisplayType(UiServices& ui, QWidget* parent = nullptr,
                                 TickSource& ticks = SystemTicks());

  // Returns when the user has closed the window. When the display was identified, the
  // collection's product is the model it named; otherwise nothing has changed.
  void DetectDisplayType(TTdTexts& texts, const DisplayPort& port);

  bool Running() const;

protected:
  void reject() override;

private:
  void JobDone() override; // the detection is done

  QPushButton* m_button1;
};

} // namespace dz
