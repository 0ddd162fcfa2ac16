#include "widgets/user_guide_window.h"

#include "widgets/catalog_text.h"

#include <QAction>
#include <QHBoxLayout>
#include <QHash>
#include <QImageReader>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFragment>
#include <QTextImageFormat>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>
#include <vector>

namespace dz {
namespace {

constexpr int kWidth = 860;
constexpr int kHeight = 680;

// The anchor a Markdown host gives a heading, so that the guide's own links to its
// sections ("#5-writing-to-a-display") lead there: lower case, letters, digits, "-" and
// "_" kept, spaces as "-", everything else left out.
QString HeadingAnchor(const QString& heading) {
  QString anchor;
  for (const QChar c : heading.trimmed().toLower()) {
    if (c.isLetterOrNumber() || c == QLatin1Char('-') || c == QLatin1Char('_')) {
      anchor += c;
    } else if (c.isSpace()) {
      anchor += QLatin1Char('-');
    }
  }
  return anchor;
}

void AnchorHeadings(QTextDocument& document) {
  for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
    if (block.blockFormat().headingLevel() == 0 || block.length() <= 1) {
      continue;
    }
    QTextCursor cursor(block);
    cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    QTextCharFormat anchor;
    anchor.setAnchor(true);
    anchor.setAnchorNames({HeadingAnchor(block.text())});
    cursor.mergeCharFormat(anchor);
  }
}

// A browser whose pictures never make it scroll sideways: one wider than the page is
// shown at the page's width, and back at its own size when the window grows again.
class GuideBrowser final : public QTextBrowser {
public:
  explicit GuideBrowser(QWidget* parent) : QTextBrowser(parent) {
    // While this is told, source() may still name the previous document: the pictures'
    // names are relative to the new one.
    connect(this, &QTextBrowser::sourceChanged, this, [this](const QUrl& shown) {
      const QUrl document = shown.adjusted(QUrl::RemoveFragment);
      if (document != m_document) {
        m_document = document;
        m_sizes.clear();
      }
      AnchorHeadings(*this->document());
      FitPictures();
    });
  }

protected:
  // A link to a section of the guide shown scrolls there. QTextBrowser would load the
  // document again, since giving the headings anchors and fitting the pictures counts as
  // a change, and the reload loses both.
  void doSetSource(const QUrl& name, QTextDocument::ResourceType type) override {
    const QUrl target = m_document.resolved(name);
    if (!m_document.isEmpty() && name.hasFragment() &&
        target.adjusted(QUrl::RemoveFragment) == m_document) {
      scrollToAnchor(name.fragment());
      return;
    }
    QTextBrowser::doSetSource(name, type);
  }

  void resizeEvent(QResizeEvent* event) override {
    QTextBrowser::resizeEvent(event);
    FitPictures();
  }

private:
  struct Picture {
    int position;
    int length;
    QTextImageFormat format;
  };

  QSize NaturalSize(const QString& name) {
    const auto known = m_sizes.constFind(name);
    if (known != m_sizes.constEnd()) {
      return *known;
    }
    const QUrl url = m_document.resolved(QUrl(name));
    const QSize size = url.isLocalFile() ? QImageReader(url.toLocalFile()).size() : QSize();
    if (size.isValid()) {
      m_sizes.insert(name, size);
    }
    return size;
  }

  void FitPictures() {
    std::vector<Picture> pictures;
    for (QTextBlock block = document()->begin(); block.isValid(); block = block.next()) {
      for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        if (fragment.charFormat().isImageFormat()) {
          pictures.push_back(
              {fragment.position(), fragment.length(), fragment.charFormat().toImageFormat()});
        }
      }
    }
    const int room = viewport()->width() - 2 * static_cast<int>(document()->documentMargin()) - 4;
    for (Picture& picture : pictures) {
      const QSize natural = NaturalSize(picture.format.name());
      if (natural.isEmpty() || room <= 0) {
        continue;
      }
      const int width = std::min(natural.width(), room);
      if (static_cast<int>(picture.format.width()) == width) {
        continue;
      }
      picture.format.setWidth(width);
      picture.format.setHeight(static_cast<double>(natural.height()) * width / natural.width());
      QTextCursor cursor(document());
      cursor.setPosition(picture.position);
      cursor.setPosition(picture.position + picture.length, QTextCursor::KeepAnchor);
      cursor.setCharFormat(picture.format);
    }
  }

  QUrl m_document;
  QHash<QString, QSize> m_sizes;
};

} // namespace

UserGuideWindow::UserGuideWindow(const NationalStringList& catalog, QWidget* parent)
    : QDialog(parent), m_notice(std::make_unique<QLabel>(this).release()), m_catalog(catalog),
      m_browser(std::make_unique<GuideBrowser>(this).release()) {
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
  m_browser->setLineWrapMode(QTextEdit::WidgetWidth);
  CreateFindRow();
  auto layout = std::make_unique<QVBoxLayout>();
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(m_notice);
  layout->addWidget(m_browser);
  layout->addWidget(m_findRow);
  setLayout(layout.release());
  resize(kWidth, kHeight);
}

void UserGuideWindow::CreateFindRow() {
  m_findRow = std::make_unique<QWidget>(this).release();
  m_findRow->setObjectName(QStringLiteral("GuideFindRow"));
  m_findField = std::make_unique<QLineEdit>(m_findRow).release();
  m_findField->setObjectName(QStringLiteral("GuideFindField"));
  m_findField->setClearButtonEnabled(true);
  m_findField->installEventFilter(this);
  m_findStatus = std::make_unique<QLabel>(m_findRow).release();
  m_findStatus->setObjectName(QStringLiteral("GuideFindStatus"));
  auto row = std::make_unique<QHBoxLayout>();
  row->setContentsMargins(6, 4, 6, 4);
  row->addWidget(m_findField, 1);
  row->addWidget(m_findStatus);
  m_findRow->setLayout(row.release());
  m_findRow->hide();
  connect(m_findField, &QLineEdit::textChanged, m_findStatus, &QLabel::clear);

  const auto addShortcut = [this](QKeySequence::StandardKey keys, auto handler) {
    auto action = std::make_unique<QAction>(this);
    action->setShortcuts(keys);
    connect(action.get(), &QAction::triggered, this, handler);
    this->addAction(action.release());
  };
  addShortcut(QKeySequence::Find, [this] { OpenFindRow(); });
  addShortcut(QKeySequence::FindNext, [this] { FindInGuide(m_findField->text(), false); });
  addShortcut(QKeySequence::FindPrevious, [this] { FindInGuide(m_findField->text(), true); });
}

void UserGuideWindow::ApplyCatalogTexts() {
  const QString findWord = CatalogText(m_catalog, "sGuideFind");
  m_findField->setPlaceholderText(findWord);
  m_findField->setAccessibleName(findWord);
}

void UserGuideWindow::OpenFindRow() {
  m_findRow->show();
  m_findField->setFocus(Qt::ShortcutFocusReason);
  m_findField->selectAll();
}

bool UserGuideWindow::FindInGuide(const QString& text, bool backward) {
  if (text.isEmpty()) {
    OpenFindRow();
    return false;
  }
  const QTextDocument::FindFlags flags =
      backward ? QTextDocument::FindBackward : QTextDocument::FindFlags();
  if (!m_browser->find(text, flags)) {
    // Round from the other end, as a reader expects of a search that reached the end.
    QTextCursor restart(m_browser->document());
    restart.movePosition(backward ? QTextCursor::End : QTextCursor::Start);
    const QTextCursor before = m_browser->textCursor();
    m_browser->setTextCursor(restart);
    if (!m_browser->find(text, flags)) {
      m_browser->setTextCursor(before);
      m_findStatus->setText(CatalogText(m_catalog, "sGuideNotFound"));
      return false;
    }
  }
  m_findStatus->clear();
  return true;
}

bool UserGuideWindow::eventFilter(QObject* watched, QEvent* event) {
  if (watched == m_findField && event->type() == QEvent::KeyPress) {
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
      FindInGuide(m_findField->text(), (key->modifiers() & Qt::ShiftModifier) != 0);
      return true;
    }
    // Escape closes the find row, not the guide.
    if (key->key() == Qt::Key_Escape) {
      m_findRow->hide();
      m_browser->setFocus(Qt::OtherFocusReason);
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

void UserGuideWindow::ShowGuide(const std::filesystem::path& file, const QString& title,
                                const QString& notice) {
  setWindowTitle(title);
  ApplyCatalogTexts();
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
