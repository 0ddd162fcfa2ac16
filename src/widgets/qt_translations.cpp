#include "widgets/qt_translations.h"

#include "language/national_strings.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <memory>

namespace dz {
namespace {

constexpr std::string_view kLocaleKey = "sLocaleName";

// The translator lives as a child of the application it is installed in, so it ends with
// it and is found again at the next switch without a variable of its own.
const QString kTranslatorName = QStringLiteral("QtTranslationOfTheInterface");

} // namespace

bool FollowInterfaceLanguage(const NationalStringList& catalog) {
  QCoreApplication* application = QCoreApplication::instance();
  if (application == nullptr) {
    return false;
  }
  const std::string localeName = catalog.Lookup(kLocaleKey);
  const QString wanted =
      localeName == kLocaleKey ? QStringLiteral("en") : QString::fromStdString(localeName);
  auto* installed =
      application->findChild<QTranslator*>(kTranslatorName, Qt::FindDirectChildrenOnly);
  if (installed != nullptr && installed->property("localeName").toString() == wanted) {
    return true;
  }
  // Its destructor takes the old one out of the application, once the new one is in.
  const std::unique_ptr<QTranslator> previous{installed};
  auto translator = std::make_unique<QTranslator>();
  if (!translator->load(QLocale(wanted), QStringLiteral("qtbase"), QStringLiteral("_"),
                        QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    return false;
  }
  translator->setObjectName(kTranslatorName);
  translator->setProperty("localeName", wanted);
  QCoreApplication::installTranslator(translator.get());
  translator.release()->setParent(application);
  return true;
}

} // namespace dz
