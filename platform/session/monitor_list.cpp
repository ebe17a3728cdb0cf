/*
 * Joins the monitors of a screen source to the toolkit's screens, giving each a scale factor and a
 * logical position. MonitorsOf uses the source's own layout when that has one entry per monitor;
 * otherwise it matches screens by geometry and works out the logical corner from the matched
 * screen. A monitor refers to its screen by index in the order of ToolkitScreens, so ScreenOf
 * finds the right one only while that order stands.
 */
#include "platform/session/private/monitor_list.h"

#include <QGuiApplication>
#include <QScreen>
#include <algorithm>
#include <cmath>

#include "platform/session/screen.h"

namespace {

int Scale(int v, qreal factor) { return int(std::lround(v * factor)); }

// The result is above zero in every case, since the factor is later used as a divisor.
qreal RatioOf(const QScreen* s) { return s != nullptr && s->devicePixelRatio() > 0 ? s->devicePixelRatio() : 1.0; }

// QRect::right() is the last column inside, while a RECT's right lies one past it, so the edges
// are built from the width and height.
RECT RectOf(const QRect& r) { return RECT{r.left(), r.top(), r.left() + r.width(), r.top() + r.height()}; }

bool SameRect(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// A source that knows its layout says where each monitor stands.
std::vector<ScaledMonitor> MonitorsLaidOut(const std::vector<RECT>& monitors, const std::vector<ScaledMonitor>& layout,
                                           const std::vector<ScaledMonitor>& screens) {
  std::vector<ScaledMonitor> out;
  for (size_t i = 0; i < monitors.size(); ++i) {
    const RECT& l = layout[i].logical;
    // Only the corner and the factor come from the layout; the logical size is computed again from
    // the device size. The caller has checked that both lists are equally long.
    ScaledMonitor m = ScaledMonitorAt(monitors[i], POINT{l.left, l.top}, layout[i].ratio > 0 ? layout[i].ratio : 1.0);
    m.windowSystemPixels = false;
    for (const ScaledMonitor& s : screens) {
      // Compared with the layout's rectangle and not with m.logical, whose size may differ by a
      // rounding.
      if (SameRect(s.logical, l)) m.screen = s.screen;
    }
    out.push_back(m);
  }
  return out;
}

}  // namespace

QList<QScreen*> ToolkitScreens() {
  if (qGuiApp == nullptr) return {};
  QList<QScreen*> screens = QGuiApplication::screens();
  // A stable partition moves the primary to the front and keeps the order of the rest, on which
  // the screen indices rest.
  std::stable_partition(screens.begin(), screens.end(),
                        [](QScreen* s) { return s == QGuiApplication::primaryScreen(); });
  return screens;
}

std::vector<ScaledMonitor> ToolkitScreenFacts() {
  std::vector<ScaledMonitor> out;
  for (const QScreen* s : ToolkitScreens()) {
    out.push_back(ToolkitScreenAt(RectOf(s->geometry()), RatioOf(s)));
    out.back().screen = int(out.size()) - 1;
  }
  return out;
}

QScreen* ScreenOf(const ScaledMonitor& monitor) {
  const QList<QScreen*> screens = ToolkitScreens();
  // The list may have changed since the index was stored, so an index past its end yields null.
  return monitor.screen >= 0 && monitor.screen < screens.size() ? screens[monitor.screen] : nullptr;
}

std::vector<ScaledMonitor> MonitorsOf(const ScreenSource& source) {
  const std::vector<RECT> monitors = source.Monitors();
  // The toolkit names and sizes its screens after the monitors but scales
  // each by its own factor, so a screen is found by its corner and scaled
  // size (see MatchScreensToMonitors).
  const std::vector<ScaledMonitor> screens = ToolkitScreenFacts();
  const std::vector<ScaledMonitor> layout = source.Layout();
  if (!layout.empty() && layout.size() == monitors.size()) return MonitorsLaidOut(monitors, layout, screens);
  std::vector<ScaledMonitor> out;
  const std::vector<int> match = MatchScreensToMonitors(monitors, screens);
  for (size_t i = 0; i < monitors.size(); ++i) {
    const RECT& r = monitors[i];
    if (match[i] < 0) {
      const QScreen* screen = nullptr;
      if (qGuiApp != nullptr) {
        screen = QGuiApplication::screenAt(QPoint(r.left, r.top));
        if (screen == nullptr) screen = QGuiApplication::primaryScreen();
      }
      // With no matching screen the corner serves unchanged as the logical one and only the size
      // is scaled: a monitor from 1920 to 4480 at factor 2 becomes 1920 to 3200.
      out.push_back(ScaledMonitorAt(r, POINT{r.left, r.top}, RatioOf(screen)));
      continue;
    }
    // A screen's corner is the same in both systems; the monitor's lies
    // that far from it in device pixels.
    const ScaledMonitor& s = screens[size_t(match[i])];
    const POINT corner{s.logical.left, s.logical.top};
    // With the screen's corner at 1920 and a factor of 2, a monitor starting at 1924 is 4 device
    // pixels away, so its logical corner is 1922.
    const POINT origin{corner.x + Scale(r.left - corner.x, 1.0 / s.ratio),
                       corner.y + Scale(r.top - corner.y, 1.0 / s.ratio)};
    out.push_back(ScaledMonitorAt(r, origin, s.ratio));
    out.back().screen = s.screen;
  }
  return out;
}
