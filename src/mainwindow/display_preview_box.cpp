/*
 * Composes two preview lines and shows them in one label. Document signals, the sample chooser,
 * the one-second tick and the setters all lead to Refresh, which builds both lines anew and keeps
 * no partial state. A held m_edit takes precedence over the stored text at m_textIndex until
 * ShowText drops it. ApplyTexts only rewords the title, label and chooser and leaves the preview
 * lines alone.
 */
#include "mainwindow/display_preview_box.h"

#include "document/text_document.h"
#include "language/national_strings.h"
#include "texts/td_texts.h"

#include <QComboBox>
#include <QDateTime>
#include <QEvent>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <algorithm>

namespace dz {
namespace {

constexpr int kTickMilliseconds = 1000;

QString FromStd(const std::string& text) {
  // The text is read as UTF-8, and passing its size keeps a NUL inside it from cutting it short.
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

} // namespace

PreviewTime ComputerClockTime() {
  // The clock is read once for all five fields, so date and time cannot come from either side of
  // midnight.
  const QDateTime now = QDateTime::currentDateTime();
  return PreviewTime{.year = now.date().year(),
                     .month = now.date().month(),
                     .day = now.date().day(),
                     .hour = now.time().hour(),
                     .minute = now.time().minute()};
}

DisplayPreviewBox::DisplayPreviewBox(const TextDocument& document, PreviewClock clock,
                                     QWidget* parent)
    : QGroupBox(parent), m_document(document), m_clock(std::move(clock)), m_lines(new QLabel(this)),
      m_sampleLabel(new QLabel(this)), m_sample(new QComboBox(this)) {
  setObjectName(QStringLiteral("GbDisplayPreview"));
  m_lines->setObjectName(QStringLiteral("LblDisplayPreview"));
  // Equal character widths keep the columns of the two padded lines under each other.
  m_lines->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  m_lines->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
  // Without this the label would guess the format and could take a text containing tags for
  // markup.
  m_lines->setTextFormat(Qt::PlainText);
  m_sampleLabel->setObjectName(QStringLiteral("LblPreviewSample"));
  m_sample->setObjectName(QStringLiteral("CBPreviewSample"));
  m_sampleLabel->setBuddy(m_sample);

  auto* sampleRow = new QHBoxLayout;
  sampleRow->addWidget(m_sampleLabel);
  sampleRow->addWidget(m_sample);
  sampleRow->addStretch();
  auto* column = new QVBoxLayout(this);
  column->addWidget(m_lines, 0, Qt::AlignLeft);
  column->addLayout(sampleRow);
  // Fills the chooser before the first Refresh below reads its index.
  ApplyTexts();

  connect(m_sample, &QComboBox::currentIndexChanged, this, &DisplayPreviewBox::Refresh);
  connect(&m_document, &TextDocument::TextChanged, this, [this](int textIndex) {
    if (textIndex == m_textIndex) {
      Refresh();
    }
  });
  connect(&m_document, &TextDocument::SetupChanged, this, &DisplayPreviewBox::Refresh);
  connect(&m_document, &TextDocument::CollectionChanged, this, &DisplayPreviewBox::Refresh);
  // The clock's minute moves on while nothing else changes; hidden, nothing needs it.
  connect(&m_tick, &QTimer::timeout, this, [this] {
    if (isVisible()) {
      Refresh();
    }
  });
  m_tick.start(kTickMilliseconds);
  Refresh();
}

void DisplayPreviewBox::ShowText(int textIndex) {
  // Asking for the current index again still goes through while an edit is held, as that is how
  // the edit gives way to the stored text. An index out of range changes nothing.
  if (textIndex < 0 || textIndex >= kMaxTexts || (textIndex == m_textIndex && !m_edit)) {
    return;
  }
  m_textIndex = textIndex;
  m_edit.reset();
  Refresh();
}

void DisplayPreviewBox::ShowEdit(const TMessageRecord& message) {
  m_edit = message;
  Refresh();
}

void DisplayPreviewBox::SetClock(PreviewClock clock) {
  // An empty clock is accepted: Refresh then falls back to ComputerClockTime.
  m_clock = std::move(clock);
  Refresh();
}

QString DisplayPreviewBox::ShownLine(int line) const {
  return line == 0 || line == 1 ? m_shown[static_cast<std::size_t>(line)] : QString();
}

void DisplayPreviewBox::changeEvent(QEvent* event) {
  QGroupBox::changeEvent(event);
  if (event->type() == QEvent::LanguageChange) {
    ApplyTexts();
  }
}

void DisplayPreviewBox::ApplyTexts() {
  const NationalStringList& catalog = m_document.Texts().Catalog();
  setTitle(FromStd(catalog.Lookup("sDisplayPreview")));
  m_sampleLabel->setText(FromStd(catalog.Lookup("sPreviewSample")));
  const QStringList samples{FromStd(catalog.Lookup("sPreviewZeros")),
                            FromStd(catalog.Lookup("sPreviewCounting"))};
  // The chooser is empty on the first call and its index is -1, which becomes 0; later calls keep
  // the user's choice by position.
  const int chosen = std::max(0, m_sample->currentIndex());
  // Clearing and refilling move the index, and each move would otherwise run Refresh on a
  // half-filled chooser.
  const QSignalBlocker blocker(m_sample);
  m_sample->clear();
  m_sample->addItems(samples);
  m_sample->setCurrentIndex(chosen);
}

void DisplayPreviewBox::Refresh() {
  const TTdTexts& texts = m_document.Texts();
  const VariableSample sample =
      m_sample->currentIndex() == 1 ? VariableSample::Counting : VariableSample::Zeros;
  const PreviewTime time = m_clock ? m_clock() : ComputerClockTime();
  const std::array<std::string, 2> shown = m_edit
                                               ? DisplayPreview(texts, *m_edit, time, sample)
                                               : DisplayPreview(texts, m_textIndex, time, sample);
  // Padded to the line width, the two lines stand as the display's window does.
  const auto width = static_cast<qsizetype>(std::max(0, static_cast<int>(texts.LineWidth)));
  QStringList padded;
  for (std::size_t line = 0; line < shown.size(); ++line) {
    // Blanks at the end show as nothing; the box pads its lines with them while typing.
    m_shown[line] = FromStd(shown[line]);
    while (m_shown[line].endsWith(QLatin1Char(' '))) {
      m_shown[line].chop(1);
    }
    padded << m_shown[line].leftJustified(width, QLatin1Char(' '));
  }
  m_lines->setText(padded.join(QLatin1Char('\n')));
}

} // namespace dz
