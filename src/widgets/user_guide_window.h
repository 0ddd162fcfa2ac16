#pragma once

// The user guide inside the program: a Markdown file with its pictures, shown offline in a
// window of its own beside the main window, with back and forward through its links. The
// guide's contents link to its sections by the anchors a Markdown host gives its headings,
// Ctrl+F searches it, and a picture wider than the window is scaled down to its width.

#include <QDialog>

#include <filesystem>

class QLabel;
class QLineEdit;
class QTextBrowser;

namespace dz {

class NationalStringList;

// No signals or slots of its own, so no Q_OBJECT: find it as the QDialog named
// "UserGuideWindow".
class UserGuideWindow : public QDialog {
public:
  // `catalog` gives the find row its words when the guide is shown; it must outlive the
  // window.
  explicit UserGuideWindow(const NationalStringList& catalog, QWidget* parent = nullptr);

  // Shows `file` from its start (pictures and links relative to its folder) and brings the
  // window to the front. A `notice` stands in one line above the guide; none when empty.
  void ShowGuide(const std::filesystem::path& file, const QString& title,
                 const QString& notice = {});

  const QTextBrowser& Browser() const { return *m_browser; }

  // The next (or previous) place that holds `text`, from the cursor on and round from the
  // start; false, and the row says so, when the guide holds it nowhere.
  bool FindInGuide(const QString& text, bool backward);

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  QLabel* m_notice;
  void CreateFindRow();
  void OpenFindRow();
  void ApplyCatalogTexts();

  const NationalStringList& m_catalog;
  QTextBrowser* m_browser;
  QWidget* m_findRow = nullptr;
  QLineEdit* m_findField = nullptr;
  QLabel* m_findStatus = nullptr;
};

} // namespace dz
