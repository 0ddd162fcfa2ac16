/*
 * Builds a small dialog of fixed size with a picture, a read-only text and an OK button, placed by
 * calculated coordinates and not by layouts. The constructor creates the widgets without any
 * wording; Fill takes that from the catalog, so it has to run before the box is shown, as Execute
 * does.
 */
#include "widgets/about_box.h"

#include "common/format.h"
#include "language/national_strings.h"
#include "widgets/program_icon.h"

#include <QFrame>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

namespace dz {
namespace {

constexpr QSize kClientSize{521, 254};
constexpr QSize kPictureSize{150, 127};
constexpr int kMargin = 8;
constexpr int kGapAfterPicture = 15;
constexpr const char* kVersion = "1.00";
constexpr const char* kMakerLine = "Made by MorviskControls for the VEK text displays.";

QString Utf8(const std::string& text) {
  return QString::fromStdString(text);
}

} // namespace

TAboutBox::TAboutBox(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("AboutBox"));
  setFixedSize(kClientSize);
  setWindowIcon(ProgramIcon());

  auto* panel = new QFrame(this);
  panel->setObjectName(QStringLiteral("Panel1"));
  panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  // The button's top is 254 - 8 - 25 = 221. The panel then gets 521 - 16 = 505 by 221 - 16 = 205,
  // which leaves one margin between it and the button.
  const int buttonTop = kClientSize.height() - kMargin - 25;
  panel->setGeometry(kMargin, kMargin, kClientSize.width() - 2 * kMargin, buttonTop - 2 * kMargin);

  auto* picture = new QLabel(panel);
  picture->setObjectName(QStringLiteral("ProgramIcon"));
  picture->setGeometry(QRect{QPoint{kMargin, kMargin}, kPictureSize});
  picture->setPixmap(ProgramPicture(kPictureSize));

  m_memo = new QPlainTextEdit(panel);
  m_memo->setObjectName(QStringLiteral("Memo1"));
  m_memo->setReadOnly(true);
  m_memo->setFrameShape(QFrame::NoFrame);
  // A text field normally paints its own base colour; using the window's colour instead makes the
  // text look like part of the dialog.
  QPalette dialogColours = m_memo->palette();
  dialogColours.setColor(QPalette::Base, palette().color(QPalette::Window));
  m_memo->setPalette(dialogColours);
  // The text starts a fixed distance right of the picture, whatever size the picture has.
  const int memoLeft = picture->x() + picture->width() + kGapAfterPicture;
  // setGeometry takes effect at once, even before the box is shown, so the sizes read here are
  // final. The text starts at 8 + 150 + 15 = 173 and is 505 - 173 - 8 = 324 wide.
  m_memo->setGeometry(memoLeft, kMargin, panel->width() - memoLeft - kMargin,
                      panel->height() - 2 * kMargin);

  m_okButton = new QPushButton(this);
  m_okButton->setObjectName(QStringLiteral("OKButton"));
  m_okButton->setDefault(true);
  m_okButton->setGeometry((kClientSize.width() - 75) / 2, buttonTop, 75, 25);
  connect(m_okButton, &QPushButton::clicked, this, &QDialog::accept);
}

void TAboutBox::Fill(const NationalStringList& catalog) {
  // The version text from the catalog has a place for the number, which is filled in here; the
  // maker's line is the same in every language.
  const std::string text = "DIZAZUZ " + catalog.Lookup("sProductNameDescription") + "\n\n" +
                           FormatOrRaw(catalog.Lookup("sVersion"), {std::string{kVersion}}) +
                           "\n\n" + kMakerLine;
  m_memo->setPlainText(Utf8(text));
  m_okButton->setText(Utf8(catalog.Lookup("sOk")));
  setWindowTitle(Utf8(catalog.Lookup("sAboutCaption")));
}

void TAboutBox::Execute(const NationalStringList& catalog) {
  Fill(catalog);
  exec();
}

} // namespace dz
