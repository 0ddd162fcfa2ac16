#pragma once

// What the display will show of the current text, under the box that edits it: time/date
// digits with the computer's clock in their places, variable digits as a sample the user
// picks, and on the seven-bit fonts 1 to 4 the national letters as the display draws them.
// It follows every change the document announces (a font picked on the properties page
// shows at once) and reads the clock anew each second while it is shown.

#include "texts/display_preview.h"
#include "texts/td_message.h"

#include <QGroupBox>
#include <QTimer>

#include <array>
#include <functional>
#include <optional>

class QComboBox;
class QLabel;

namespace dz {

class TextDocument;

// The clock the preview fills time/date digits from.
using PreviewClock = std::function<PreviewTime()>;
[[nodiscard]] PreviewTime ComputerClockTime();

class DisplayPreviewBox : public QGroupBox {
  Q_OBJECT

public:
  // `document` must outlive the box.
  explicit DisplayPreviewBox(const TextDocument& document, PreviewClock clock = ComputerClockTime,
                             QWidget* parent = nullptr);

  // The text whose preview is shown, as stored.
  void ShowText(int textIndex);
  // What the box holds of the shown text while it is typed, before it is stored.
  void ShowEdit(const TMessageRecord& message);
  // Another clock from now on (a test's fixed one); the preview follows at once.
  void SetClock(PreviewClock clock);

  // Line 0 or 1 as the display shows it, without blanks at its end.
  [[nodiscard]] QString ShownLine(int line) const;
  [[nodiscard]] QComboBox& SampleChooser() const { return *m_sample; }
  // Words the box in the catalog's language: the window's start reads the catalog after the
  // box is made, and only a switch of Qt's translator tells it by itself.
  void ApplyTexts();

protected:
  void changeEvent(QEvent* event) override;

private:
  void Refresh();

  const TextDocument& m_document;
  PreviewClock m_clock;
  int m_textIndex = 0;
  std::optional<TMessageRecord> m_edit;
  std::array<QString, 2> m_shown;
  QLabel* m_lines;
  QLabel* m_sampleLabel;
  QComboBox* m_sample;
  QTimer m_tick;
};

} // namespace dz
