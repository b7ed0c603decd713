#include "platform/QtTranslation.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

#include <memory>

namespace hvx {

QTranslator* installQtTranslation(QCoreApplication& app, const QLocale& locale, const QString& folder) {
  auto translator = std::make_unique<QTranslator>();
  // "qt_<language>.qm" gathers the catalogues of every Qt module; the locale
  // tries its full name first ("qt_de_DE"), then the language alone.
  if (!translator->load(locale, QStringLiteral("qt"), QStringLiteral("_"), folder) ||
      !QCoreApplication::installTranslator(translator.get())) {
    return nullptr;
  }
  translator->setParent(&app);  // lives as long as the application
  return translator.release();
}

QTranslator* installQtTranslation(QCoreApplication& app) {
  return installQtTranslation(app, QLocale::system(), QLibraryInfo::path(QLibraryInfo::TranslationsPath));
}

}  // namespace hvx
