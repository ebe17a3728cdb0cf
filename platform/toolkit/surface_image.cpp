/*
 * Allocation, rectangle mapping and pixel reads all round through SurfaceEdge, using the ratio
 * stored in the image, so they agree on where a logical pixel begins.
 */
#include "platform/toolkit/private/surface_image.h"

#include <QWidget>
#include <cmath>

qreal SurfaceRatio(const QWidget* widget) {
  const qreal r = widget != nullptr ? widget->devicePixelRatio() : 1.0;
  return r > 0 ? r : 1.0;
}

// Halves round up, below zero too: at ratio 1.5, logical pixel 0 covers device pixels 0 and 1,
// pixel 1 only device pixel 2.
int SurfaceEdge(int v, qreal ratio) { return ratio == 1.0 ? v : int(std::floor(v * ratio + 0.5)); }

QImage NewSurface(const QSize& logical, qreal ratio, const QColor& fill) {
  if (logical.isEmpty()) return QImage();
  QImage image(SurfaceEdge(logical.width(), ratio), SurfaceEdge(logical.height(), ratio), QImage::Format_RGB32);
  if (image.isNull()) return image;
  image.setDevicePixelRatio(ratio);
  image.fill(fill);
  return image;
}

QSize SurfaceLogicalSize(const QImage& surface) {
  const qreal r = surface.devicePixelRatio();
  if (r == 1.0) return surface.size();
  return QSize(int(std::lround(surface.width() / r)), int(std::lround(surface.height() / r)));
}

QRect SurfaceDeviceRect(const QImage& surface, const QRect& logical) {
  const qreal r = surface.devicePixelRatio();
  if (logical.isEmpty()) return QRect();
  // QRect's right and bottom are inclusive, hence the +1 and -1: at 1.5, logical columns 1 to 2
  // give device columns 2 to 4.
  const QRect device(QPoint(SurfaceEdge(logical.left(), r), SurfaceEdge(logical.top(), r)),
                     QPoint(SurfaceEdge(logical.right() + 1, r) - 1, SurfaceEdge(logical.bottom() + 1, r) - 1));
  return device.intersected(surface.rect());
}

bool SurfacePixel(const QImage& surface, int x, int y, QRgb* color) {
  const QSize size = SurfaceLogicalSize(surface);
  if (x < 0 || y < 0 || x >= size.width() || y >= size.height()) return false;
  const qreal r = surface.devicePixelRatio();
  const QPoint p(SurfaceEdge(x, r), SurfaceEdge(y, r));
  // Rounding can overshoot below ratio 1: at 0.5, two device columns count as four logical, and x
  // = 3 maps to column 2, outside.
  if (!surface.rect().contains(p)) return false;
  *color = surface.pixel(p);
  return true;
}
