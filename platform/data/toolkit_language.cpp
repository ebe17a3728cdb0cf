#include "platform/data/private/toolkit_language.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

void InstallToolkitTranslation() {
  static QTranslator* translator = nullptr;
  if (translator != nullptr || QCoreApplication::instance() == nullptr) return;
  translator = new QTranslator(QCoreApplication::instance());
  if (translator->load(QLocale(), QStringLiteral("qtbase"), QStringLiteral("_"),
                       QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    QCoreApplication::installTranslator(translator);
  }
}

bool DesktopSpeaksJapanese() { return QLocale().language() == QLocale::Japanese; }
