#pragma once

// The user guide inside the program: a Markdown file with its pictures, shown offline in a
// window of its own beside the main window, with back and forward through its links.

#include <QDialog>

#include <filesystem>

class QLabel;
class QTextBrowser;

namespace dz {

// No signals or slots of its own, so no Q_OBJECT: find it as the QDialog named
// "UserGuideWindow".
class UserGuideWindow : public QDialog {
public:
  explicit UserGuideWindow(QWidget* parent = nullptr);

  // Shows `file` from its start (pictures and links relative to its folder) and brings the
  // window to the front. A `notice` stands in one line above the guide; none when empty.
  void ShowGuide(const std::filesystem::path& file, const QString& title,
                 const QString& notice = {});

  const QTextBrowser& Browser() const { return *m_browser; }

private:
  QLabel* m_notice;
  QTextBrowser* m_browser;
};

} // namespace dz
