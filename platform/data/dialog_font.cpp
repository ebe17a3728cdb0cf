#include "platform/data/private/dialog_font.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QRawFont>
#include <QScreen>
#include <cstdio>
#include <cstring>

#include "platform/data/private/codepage.h"

namespace {

const char* const kGothicFaces[] = {"IPAPGothic", "IPAGothic", "Noto Sans CJK JP"};

QString InstalledGothic() {
  static QString chosen;
  static bool looked = false;
  if (!looked) {
    looked = true;
    // Ask which font file a request resolves to: the toolkit lists families
    // under the desktop language's name ("IPA Pゴシック" under Japanese), while
    // the file keeps the name asked for here.
    for (const char* face : kGothicFaces) {
      const QFont font(QString::fromLatin1(face));
      // With no font at all the request resolves to nothing, and the toolkit
      // cannot make a raw font of nothing.
      if (QFontInfo(font).family().isEmpty()) continue;
      if (QRawFont::fromFont(font).familyName().compare(QLatin1String(face), Qt::CaseInsensitive) == 0) {
        chosen = QString::fromLatin1(face);
        break;
      }
    }
    if (chosen.isEmpty()) {
      QString fallback = QFontInfo(QFont()).family();
      std::fprintf(stderr,
                   "velorin: no Japanese gothic font installed (install fonts-ipafont-gothic); "
                   "using \"%s\"\n",
                   fallback.toUtf8().constData());
      chosen = fallback;
    }
  }
  return chosen;
}

bool IsJapaneseGothicAlias(const QString& face) {
  // The faces Japanese dialog templates ask for, which fontconfig does not
  // alias to any Japanese font.
  static const QStringList aliases = {
      QStringLiteral("ＭＳ Ｐゴシック"), QStringLiteral("ＭＳ ゴシック"), QStringLiteral("MS PGothic"),
      QStringLiteral("MS Gothic"),       QStringLiteral("MS UI Gothic"),  QStringLiteral("MS Shell Dlg"),
  };
  return face.isEmpty() || aliases.contains(face, Qt::CaseInsensitive);
}

int PointsToPixels(int points) {
  qreal dpi = 96;
  if (QGuiApplication::primaryScreen()) dpi = QGuiApplication::primaryScreen()->logicalDotsPerInchY();
  return int(points * dpi / 72.0 + 0.5);
}

}  // namespace

QFont DialogFont(const char* faceName, int pointSize) {
  QString face = Cp932ToQString(faceName ? faceName : "");
  QFont font(IsJapaneseGothicAlias(face) ? InstalledGothic() : face);
  font.setPixelSize(PointsToPixels(pointSize));
  return font;
}

const LOGFONT& DefaultLogFont() {
  static LOGFONT lf = [] {
    LOGFONT f;
    std::memset(&f, 0, sizeof f);
    f.lfHeight = -PointsToPixels(9);
    f.lfWeight = FW_NORMAL;
    f.lfCharSet = SHIFTJIS_CHARSET;
    std::string face = QStringToCp932(InstalledGothic());
    std::strncpy(f.lfFaceName, face.c_str(), LF_FACESIZE - 1);
    return f;
  }();
  return lf;
}

QFont FontFromLogFont(const LOGFONT& lf) {
  char face[LF_FACESIZE + 1] = {};
  std::memcpy(face, lf.lfFaceName, LF_FACESIZE);
  QString family = Cp932ToQString(face);
  QFont font(IsJapaneseGothicAlias(family) ? InstalledGothic() : family);
  LONG h = lf.lfHeight;
  if (h == 0) h = DefaultLogFont().lfHeight;
  if (h < 0) {
    font.setPixelSize(std::max(1, int(-h)));
  } else {
    // A positive height is the cell height (ascent + descent): scale the em
    // size so that the cell comes out at that height.
    QFont probe = font;
    probe.setPixelSize(100);
    QFontMetrics fm(probe);
    int cell = fm.ascent() + fm.descent();
    font.setPixelSize(std::max(1, cell > 0 ? int(h * 100.0 / cell + 0.5) : int(h)));
  }
  if (lf.lfWeight > 0) font.setWeight(QFont::Weight(std::clamp(int(lf.lfWeight), 1, 1000)));
  font.setItalic(lf.lfItalic != 0);
  if (lf.lfItalic == LF_OBLIQUE) font.setStyle(QFont::StyleOblique);
  font.setUnderline(lf.lfUnderline != 0);
  font.setStrikeOut(lf.lfStrikeOut != 0);
  return font;
}

qreal PixelsToDialogPoints(int pixels) { return pixels * 72.0 / 96.0; }

int DialogPointsToPixels(qreal points) { return int(points * 96.0 / 72.0 + 0.5); }

QSize DialogBaseUnits(const QFont& font) {
  QFontMetrics fm(font);
  int width = fm.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
  return QSize((width / 26 + 1) / 2, fm.height());
}

QString StyleNameOf(const QFont& font) {
  const QString family = font.family();
  const QString usual = QFontDatabase::styleString(font);
  const bool slanted = font.style() != QFont::StyleNormal;
  QString match;
  for (const QString& style : QFontDatabase::styles(family)) {
    if (QFontDatabase::weight(family, style) != font.weight()) continue;
    if ((QFontDatabase::font(family, style, 12).style() != QFont::StyleNormal) != slanted) continue;
    if (style == usual) return style;
    if (match.isEmpty() || style.size() < match.size()) match = style;
  }
  return match;
}
