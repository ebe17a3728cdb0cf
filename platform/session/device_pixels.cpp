#include "platform/session/private/device_pixels.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <cmath>
#include <limits>

namespace {

// A screen keeps its top-left corner in both systems; only its size is
// scaled.
struct ScreenScale {
  QPoint origin{0, 0};
  qreal ratio = 1.0;
};

QRect DeviceGeometry(const QScreen* s) {
  const QRect g = s->geometry();
  const qreal r = s->devicePixelRatio();
  return QRect(g.topLeft(), QSize(int(std::lround(g.width() * r)), int(std::lround(g.height() * r))));
}

long long DistanceSquared(const QRect& r, const QPoint& p) {
  const long long dx = p.x() < r.left() ? r.left() - p.x() : (p.x() > r.right() ? p.x() - r.right() : 0);
  const long long dy = p.y() < r.top() ? r.top() - p.y() : (p.y() > r.bottom() ? p.y() - r.bottom() : 0);
  return dx * dx + dy * dy;
}

// The screen holding `p` or, in a gap between screens, the nearest one.
ScreenScale ScaleAt(const QPoint& p, bool device) {
  ScreenScale best;
  long long bestDistance = std::numeric_limits<long long>::max();
  if (qGuiApp == nullptr) return best;
  for (const QScreen* s : QGuiApplication::screens()) {
    const QRect area = device ? DeviceGeometry(s) : s->geometry();
    const long long d = DistanceSquared(area, p);
    if (d < bestDistance) {
      bestDistance = d;
      best = ScreenScale{area.topLeft(), s->devicePixelRatio() > 0 ? s->devicePixelRatio() : 1.0};
    }
  }
  return best;
}

int Scale(int v, qreal factor) { return int(std::lround(v * factor)); }

}  // namespace

QPoint LogicalToDevice(const QPoint& logical) {
  const ScreenScale s = ScaleAt(logical, false);
  return s.origin + QPoint(Scale(logical.x() - s.origin.x(), s.ratio), Scale(logical.y() - s.origin.y(), s.ratio));
}

QPoint DeviceToLogical(const QPoint& device) {
  const ScreenScale s = ScaleAt(device, true);
  return s.origin +
         QPoint(Scale(device.x() - s.origin.x(), 1.0 / s.ratio), Scale(device.y() - s.origin.y(), 1.0 / s.ratio));
}

QRect LogicalToDevice(const QRect& logical) {
  const ScreenScale s = ScaleAt(logical.topLeft(), false);
  return QRect(LogicalToDevice(logical.topLeft()),
               QSize(Scale(logical.width(), s.ratio), Scale(logical.height(), s.ratio)));
}

QRect DeviceToLogical(const QRect& device) {
  const ScreenScale s = ScaleAt(device.topLeft(), true);
  return QRect(DeviceToLogical(device.topLeft()),
               QSize(Scale(device.width(), 1.0 / s.ratio), Scale(device.height(), 1.0 / s.ratio)));
}

void KeepLogicalSizeAcrossScreens(QWidget* window) {
  QWindow* handle = window != nullptr ? window->windowHandle() : nullptr;
  if (handle == nullptr) return;
  QObject::connect(handle, &QWindow::screenChanged, window, [window] {
    // After the toolkit has taken in the move.
    QTimer::singleShot(0, window, [window] {
      if (window->minimumSize() == window->maximumSize() && window->size() != window->minimumSize()) {
        window->resize(window->minimumSize());
      }
    });
  });
}
