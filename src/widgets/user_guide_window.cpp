#include "widgets/user_guide_window.h"

#include <QLabel>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

#include <memory>

namespace dz {
namespace {

constexpr int kWidth = 860;
constexpr int kHeight = 680;

} // namespace

UserGuideWindow::UserGuideWindow(QWidget* parent)
    : QDialog(parent), m_notice(std::make_unique<QLabel>(this).release()),
      m_browser(std::make_unique<QTextBrowser>(this).release()) {
  setObjectName(QStringLiteral("UserGuideWindow"));
  // A window of its own, not modal: the guide stays open while the user works.
  setWindowFlag(Qt::Window);
  setModal(false);
  m_notice->setObjectName(QStringLiteral("GuideNotice"));
  m_notice->setWordWrap(true);
  m_notice->setContentsMargins(8, 6, 8, 6);
  m_notice->hide();
  m_browser->setObjectName(QStringLiteral("GuideBrowser"));
  // Nothing leaves the program: web addresses in the guide are shown, not opened.
  m_browser->setOpenExternalLinks(false);
  m_browser->setOpenLinks(true);
  auto layout = std::make_unique<QVBoxLayout>();
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(m_notice);
  layout->addWidget(m_browser);
  setLayout(layout.release());
  resize(kWidth, kHeight);
}

void UserGuideWindow::ShowGuide(const std::filesystem::path& file, const QString& title,
                                const QString& notice) {
  setWindowTitle(title);
  m_notice->setText(notice);
  m_notice->setVisible(!notice.isEmpty());
  m_browser->clearHistory();
  m_browser->setSource(QUrl::fromLocalFile(QString::fromStdString(file.string())),
                       QTextDocument::MarkdownResource);
  show();
  raise();
  activateWindow();
}

} // namespace dz
