#include "platform/data/private/toolkit_language.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace {

// The font database's names of a plain or slanted style stay as the fonts
// say them: its translation calls both Italic and Oblique 斜体, so a family
// with both (the generic Sans Serif) would list two styles alike, and
// selecting either by that name would reach only the first. The font dialog
// puts them into Japanese itself and tells them apart.
class ToolkitTranslator : public QTranslator {
 public:
  using QTranslator::QTranslator;
  QString translate(const char* context, const char* source, const char* disambiguation, int n) const override {
    if (qstrcmp(context, "QFontDatabase") == 0) {
      for (const char* kept : {"Normal", "Italic", "Oblique"}) {
        if (qstrcmp(source, kept) == 0) return QString();
      }
    }
    return QTranslator::translate(context, source, disambiguation, n);
  }
};

}  // namespace

void InstallToolkitTranslation() {
  static QTranslator* translator = nullptr;
  if (translator != nullptr || QCoreApplication::instance() == nullptr) return;
  translator = new ToolkitTranslator(QCoreApplication::instance());
  if (translator->load(QLocale(), QStringLiteral("qtbase"), QStringLiteral("_"),
                       QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    QCoreApplication::installTranslator(translator);
  }
}

bool DesktopSpeaksJapanese() { return QLocale().language() == QLocale::Japanese; }
