/*
 * Puts up a fixed-size panel with picture and name, and takes it away as soon as another top-level
 * window appears. The constructor only lays out the child widgets; ShowAndPaint places the form,
 * makes it an event filter of the whole application and paints it. From then on eventFilter sees
 * the application's events until the first foreign window hides the form and ends the filtering.
 * The application object must exist before ShowAndPaint is called.
 */
#include "widgets/splash_window.h"

#include "widgets/program_icon.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QScreen>

namespace dz {
namespace {

constexpr QSize kClientSize{202, 191};
constexpr QSize kPictureSize{150, 127};

} // namespace

TSplashForm::TSplashForm() : QWidget(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint) {
  setObjectName(QStringLiteral("SplashForm"));
  setFixedSize(kClientSize);

  auto* panel = new QFrame(this);
  panel->setObjectName(QStringLiteral("Panel1"));
  panel->setGeometry(rect());
  panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  panel->setAutoFillBackground(true);
  QPalette silver = panel->palette();
  silver.setColor(QPalette::Window, QColor{0xC0, 0xC0, 0xC0});
  silver.setColor(QPalette::WindowText, Qt::black);
  panel->setPalette(silver);

  auto* picture = new QLabel(panel);
  picture->setObjectName(QStringLiteral("ProgramIcon"));
  // Centred across: (202 - 150) / 2 = 26 pixels are left on either side.
  picture->setGeometry(
      QRect{QPoint{(kClientSize.width() - kPictureSize.width()) / 2, 12}, kPictureSize});
  picture->setPixmap(ProgramPicture(kPictureSize));

  auto* name = new QLabel(QStringLiteral("DIZAZUZ"), panel);
  name->setObjectName(QStringLiteral("Label1"));
  QFont font{QStringLiteral("Arial")};
  font.setPixelSize(20);
  name->setFont(font);
  name->setAlignment(Qt::AlignCenter);
  // The name starts at 12 + 127 + 8 = 147 and ends at 179, which leaves 12 pixels below it, as
  // above the picture.
  name->setGeometry(0, 12 + kPictureSize.height() + 8, kClientSize.width(), 32);
}

void TSplashForm::ShowAndPaint() {
  if (const QScreen* screen = this->screen()) {
    // rect() starts at 0,0, so its centre is the offset from the form's corner to its middle.
    move(screen->availableGeometry().center() - rect().center());
  }
  QCoreApplication::instance()->installEventFilter(this);
  show();
  repaint();
  // Handles what the window system has already sent, while clicks and keys stay queued for the
  // later event loop.
  QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

bool TSplashForm::eventFilter(QObject* watched, QEvent* event) {
  // The form's own Show event passes through here too and must not hide it; its child widgets are
  // ruled out by isWindow() below.
  if (event->type() == QEvent::Show && watched != this) {
    const auto* widget = qobject_cast<const QWidget*>(watched);
    if (widget != nullptr && widget->isWindow()) {
      hide();
      QCoreApplication::instance()->removeEventFilter(this);
    }
  }
  // The event is only observed, so the other window still receives it.
  return QWidget::eventFilter(watched, event);
}

} // namespace dz
