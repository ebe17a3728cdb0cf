#include "platform/toolkit/private/text_render.h"

#include <fontconfig/fontconfig.h>

#include <QFontInfo>
#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>

#include "platform/toolkit/private/surface_image.h"

namespace {

struct DesktopFontSettings {
  bool antialias = true;
  int rgba = FC_RGBA_UNKNOWN;
};

// What fontconfig configures for the font the toolkit resolves `font` to,
// at its size, weight and slant: rules may differ per face and size.
DesktopFontSettings FontconfigSettings(const QFont& font) {
  DesktopFontSettings settings;
  const QFontInfo info(font);
  FcPattern* pattern = FcPatternCreate();
  if (pattern == nullptr) return settings;
  const QByteArray family = info.family().toUtf8();
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.constData()));
  FcPatternAddDouble(pattern, FC_PIXEL_SIZE, info.pixelSize());
  FcPatternAddInteger(pattern, FC_WEIGHT, FcWeightFromOpenType(info.weight()));
  FcPatternAddInteger(pattern, FC_SLANT, info.italic() ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  if (FcPattern* match = FcFontMatch(nullptr, pattern, &result)) {
    FcBool antialias = FcTrue;
    if (FcPatternGetBool(match, FC_ANTIALIAS, 0, &antialias) == FcResultMatch)
      settings.antialias = antialias != FcFalse;
    int rgba = FC_RGBA_UNKNOWN;
    if (FcPatternGetInteger(match, FC_RGBA, 0, &rgba) == FcResultMatch) settings.rgba = rgba;
    FcPatternDestroy(match);
  }
  FcPatternDestroy(pattern);
  return settings;
}

TextSmoothing SubpixelOrder(int rgba) {
  switch (rgba) {
    case FC_RGBA_RGB: return TextSmoothing::SubpixelRgb;
    case FC_RGBA_BGR: return TextSmoothing::SubpixelBgr;
    case FC_RGBA_VRGB: return TextSmoothing::SubpixelVrgb;
    case FC_RGBA_VBGR: return TextSmoothing::SubpixelVbgr;
    default: return TextSmoothing::Grayscale;
  }
}

// A light five-tap filter over the subpixel samples, in 256ths, so that a
// stem's color fringes stay faint; its taps sum to 256.
constexpr int kLcdFilter[5] = {8, 77, 86, 77, 8};

int Filtered(const uchar* samples, int count, int stride, int at) {
  int sum = 0;
  for (int k = -2; k <= 2; ++k) {
    const int i = at + k;
    if (i >= 0 && i < count) sum += kLcdFilter[k + 2] * samples[i * stride];
  }
  return std::min(255, (sum + 128) >> 8);
}

int Blend(int from, int to, int coverage) { return from + ((to - from) * coverage + (to > from ? 127 : -127)) / 255; }

// Underline and strikeout as the desktop draws them: solid rows of whole
// device pixels in the text's color, at least one thick, where the font's
// metrics put them, along the text's advance. Smoothing them would spread a
// line that falls between two rows over both at half strength.
void DrawDecorations(QImage* surface, const QRect& clip, const QPoint& baseline, const QFont& font,
                     const QString& text, QRgb color) {
  if (!font.underline() && !font.strikeOut()) return;
  const qreal ratio = surface->devicePixelRatio();
  const QFontMetricsF fm(font);
  const int thickness = std::max(1, qRound(fm.lineWidth() * ratio));
  const QRect deviceClip = SurfaceDeviceRect(*surface, clip).intersected(surface->rect());
  const int left = std::max(deviceClip.left(), qRound(baseline.x() * ratio));
  const int right = std::min(deviceClip.right() + 1, qRound((baseline.x() + fm.horizontalAdvance(text)) * ratio));
  auto line = [&](qreal centre) {  // logical, from the top of the surface
    const int top = qRound(centre * ratio - thickness / 2.0);
    for (int y = std::max(top, deviceClip.top()); y < std::min(top + thickness, deviceClip.bottom() + 1); ++y) {
      QRgb* row = reinterpret_cast<QRgb*>(surface->scanLine(y));
      for (int x = left; x < right; ++x) row[x] = color;
    }
  };
  if (font.underline()) line(baseline.y() + fm.underlinePos());
  if (font.strikeOut()) line(baseline.y() - fm.strikeOutPos());
}

}  // namespace

TextSmoothing SmoothingFor(const QFont& font, BYTE quality) {
  if (quality == NONANTIALIASED_QUALITY) return TextSmoothing::None;
  if (quality == ANTIALIASED_QUALITY) return TextSmoothing::Grayscale;
  const DesktopFontSettings desktop = FontconfigSettings(font);
  if (quality == CLEARTYPE_QUALITY) return SubpixelOrder(desktop.rgba);
  return desktop.antialias ? SubpixelOrder(desktop.rgba) : TextSmoothing::None;
}

void DrawSmoothedText(QImage* surface, const QRect& clip, const QPoint& baseline, const QFont& font,
                      const QString& text, QRgb color, TextSmoothing smoothing, bool outline) {
  if (smoothing == TextSmoothing::None) {
    QFont aliased = font;
    aliased.setStyleStrategy(QFont::NoAntialias);
    aliased.setUnderline(false);
    aliased.setStrikeOut(false);
    {
      QPainter p(surface);
      p.setClipRect(clip);
      p.setRenderHint(QPainter::TextAntialiasing, false);
      p.setFont(aliased);
      p.setPen(QColor(color));
      p.drawText(baseline, text);
    }
    DrawDecorations(surface, clip, baseline, font, text, color);
    return;
  }
  // Coverage is drawn into a mask at the subpixels' resolution, then each
  // device pixel is blended towards the text color by its coverage, per
  // channel where the subpixels have an order.
  const QFontMetrics fm(font);
  // The glyphs' ink, which can reach past the cells (a slanted face), and
  // the cells, where the underline and strikeout run.
  const QRect cells(baseline.x(), baseline.y() - fm.ascent(), fm.horizontalAdvance(text), fm.height());
  const QRect ink = fm.boundingRect(text).translated(baseline).united(cells).adjusted(-2, -2, 2, 2);
  const QRect device = SurfaceDeviceRect(*surface, ink.intersected(clip));
  if (device.isEmpty()) return;
  const bool horizontal = smoothing == TextSmoothing::SubpixelRgb || smoothing == TextSmoothing::SubpixelBgr;
  const bool vertical = smoothing == TextSmoothing::SubpixelVrgb || smoothing == TextSmoothing::SubpixelVbgr;
  const int fx = horizontal ? 3 : 1, fy = vertical ? 3 : 1;
  QImage mask(device.width() * fx, device.height() * fy, QImage::Format_Grayscale8);
  if (mask.isNull()) return;
  mask.fill(0);
  {
    QFont smooth = font;
    smooth.setStyleStrategy(QFont::StyleStrategy(QFont::PreferAntialias | QFont::NoSubpixelAntialias));
    // The lines are drawn on whole pixels afterwards.
    smooth.setUnderline(false);
    smooth.setStrikeOut(false);
    QPainter p(&mask);
    p.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    p.scale(fx, fy);
    p.translate(-device.left(), -device.top());
    p.scale(surface->devicePixelRatio(), surface->devicePixelRatio());
    if (outline) {
      QPainterPath path;
      path.addText(baseline, smooth, text);
      p.fillPath(path, Qt::white);
    } else {
      p.setFont(smooth);
      p.setPen(Qt::white);
      p.drawText(baseline, text);
    }
  }
  const bool reversed = smoothing == TextSmoothing::SubpixelBgr || smoothing == TextSmoothing::SubpixelVbgr;
  const int tr = qRed(color), tg = qGreen(color), tb = qBlue(color);
  for (int y = 0; y < device.height(); ++y) {
    QRgb* line = reinterpret_cast<QRgb*>(surface->scanLine(device.top() + y)) + device.left();
    for (int x = 0; x < device.width(); ++x) {
      int c[3];
      if (horizontal) {
        const uchar* row = mask.constScanLine(y);
        for (int k = 0; k < 3; ++k) c[k] = Filtered(row, mask.width(), 1, 3 * x + k);
      } else if (vertical) {
        const uchar* column = mask.constBits() + x;
        const int stride = int(mask.bytesPerLine());
        for (int k = 0; k < 3; ++k) c[k] = Filtered(column, mask.height(), stride, 3 * y + k);
      } else {
        c[0] = c[1] = c[2] = mask.constScanLine(y)[x];
      }
      if (reversed) std::swap(c[0], c[2]);
      if ((c[0] | c[1] | c[2]) == 0) continue;
      const QRgb under = line[x];
      line[x] = qRgb(Blend(qRed(under), tr, c[0]), Blend(qGreen(under), tg, c[1]), Blend(qBlue(under), tb, c[2]));
    }
  }
  DrawDecorations(surface, clip, baseline, font, text, color);
}
