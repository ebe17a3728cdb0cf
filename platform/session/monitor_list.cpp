#include "platform/session/private/monitor_list.h"

#include <QGuiApplication>
#include <QScreen>
#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/session/screen.h"

namespace {

int Scale(int v, qreal factor) { return int(std::lround(v * factor)); }

qreal RatioOf(const QScreen* s) { return s != nullptr && s->devicePixelRatio() > 0 ? s->devicePixelRatio() : 1.0; }

long long DistanceSquared(const QRect& r, const QPoint& p) {
  const long long dx = p.x() < r.left() ? r.left() - p.x() : (p.x() > r.right() ? p.x() - r.right() : 0);
  const long long dy = p.y() < r.top() ? r.top() - p.y() : (p.y() > r.bottom() ? p.y() - r.bottom() : 0);
  return dx * dx + dy * dy;
}

}  // namespace

QList<QScreen*> ToolkitScreens() {
  if (qGuiApp == nullptr) return {};
  QList<QScreen*> screens = QGuiApplication::screens();
  std::stable_partition(screens.begin(), screens.end(),
                        [](QScreen* s) { return s == QGuiApplication::primaryScreen(); });
  return screens;
}

std::vector<ToolkitScreen> ToolkitScreenFacts() {
  std::vector<ToolkitScreen> out;
  for (const QScreen* s : ToolkitScreens()) {
    const QRect g = s->geometry();
    out.push_back(ToolkitScreen{RECT{g.left(), g.top(), g.left() + g.width(), g.top() + g.height()}, RatioOf(s)});
  }
  return out;
}

QRect ScaledMonitor::Logical() const {
  return QRect(logicalOrigin, QSize(Scale(device.width(), 1.0 / ratio), Scale(device.height(), 1.0 / ratio)));
}

QPoint ScaledMonitor::ToDevice(const QPoint& logical) const {
  const QPoint d = logical - logicalOrigin;
  return device.topLeft() + QPoint(Scale(d.x(), ratio), Scale(d.y(), ratio));
}

QPoint ScaledMonitor::ToLogical(const QPoint& devicePoint) const {
  const QPoint d = devicePoint - device.topLeft();
  return logicalOrigin + QPoint(Scale(d.x(), 1.0 / ratio), Scale(d.y(), 1.0 / ratio));
}

std::vector<ScaledMonitor> MonitorsOf(const ScreenSource& source) {
  std::vector<ScaledMonitor> out;
  const std::vector<RECT> monitors = source.Monitors();
  const QList<QScreen*> screens = ToolkitScreens();
  // The toolkit names and sizes its screens after the monitors but scales
  // each by its own factor, so a screen is found by its corner and scaled
  // size (see MatchScreensToMonitors).
  const std::vector<ToolkitScreen> facts = ToolkitScreenFacts();
  // A source that knows its layout says where each monitor stands.
  const std::vector<ToolkitScreen> layout = source.Layout();
  if (!layout.empty() && layout.size() == monitors.size()) {
    for (size_t i = 0; i < monitors.size(); ++i) {
      const RECT& r = monitors[i];
      const RECT& l = layout[i].logical;
      ScaledMonitor m;
      m.device = QRect(r.left, r.top, r.right - r.left, r.bottom - r.top);
      m.logicalOrigin = QPoint(l.left, l.top);
      m.ratio = layout[i].ratio > 0 ? layout[i].ratio : 1.0;
      m.windowSystemPixels = false;
      for (QScreen* s : screens) {
        if (s->geometry() == QRect(l.left, l.top, l.right - l.left, l.bottom - l.top)) m.screen = s;
      }
      out.push_back(m);
    }
    return out;
  }
  const std::vector<int> match = MatchScreensToMonitors(monitors, facts);
  for (size_t i = 0; i < monitors.size(); ++i) {
    const RECT& r = monitors[i];
    ScaledMonitor m;
    m.device = QRect(r.left, r.top, r.right - r.left, r.bottom - r.top);
    m.logicalOrigin = m.device.topLeft();
    QScreen* screen = match[i] >= 0 ? screens[match[i]] : nullptr;
    if (screen == nullptr && qGuiApp != nullptr) {
      screen = QGuiApplication::screenAt(m.device.topLeft());
      if (screen == nullptr) screen = QGuiApplication::primaryScreen();
    }
    m.ratio = RatioOf(screen);
    if (match[i] >= 0) {
      m.screen = screen;
      // A screen's corner is the same in both systems; the monitor's lies
      // that far from it in device pixels.
      const QPoint corner = screen->geometry().topLeft();
      const QPoint d = m.device.topLeft() - corner;
      m.logicalOrigin = corner + QPoint(Scale(d.x(), 1.0 / m.ratio), Scale(d.y(), 1.0 / m.ratio));
    }
    out.push_back(m);
  }
  return out;
}

int NearestMonitor(const std::vector<ScaledMonitor>& monitors, const QPoint& p, bool device, bool* inside) {
  int best = -1;
  long long bestDistance = std::numeric_limits<long long>::max();
  for (size_t i = 0; i < monitors.size(); ++i) {
    const long long d = DistanceSquared(device ? monitors[i].device : monitors[i].Logical(), p);
    if (d < bestDistance) {
      bestDistance = d;
      best = int(i);
    }
  }
  if (inside != nullptr) *inside = best >= 0 && bestDistance == 0;
  return best;
}
