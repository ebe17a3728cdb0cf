// The one list of monitors. Screen coordinates of the API are device pixels
// of the whole screen, as the screen source counts them (the X server, a
// test's image); the toolkit places windows in logical pixels, which a scale
// factor makes larger. Each monitor of the source is joined to the toolkit's
// screen that shows it, with its factor and where its corner lies in either
// system (a ScaledMonitor, see screen.h). Every lookup (the monitor handles,
// conversions, window moves) goes through this list and its one rule for
// the nearest monitor. Private to the platform layer.
#pragma once

#include <QList>
#include <QPoint>
#include <QRect>
#include <vector>

#include "platform/session/screen.h"

class QScreen;

// The toolkit's screens, the primary first: the one order in which the
// program lists them.
QList<QScreen*> ToolkitScreens();
// Each of them as the toolkit knows it, in that order (each one's `screen`
// its place there).
std::vector<ScaledMonitor> ToolkitScreenFacts();
// The toolkit's screen that shows `monitor`; null: none.
QScreen* ScreenOf(const ScaledMonitor& monitor);

// The monitors of `source` in its order (the primary first). A monitor no
// toolkit screen shows takes the factor of the screen over its corner.
std::vector<ScaledMonitor> MonitorsOf(const ScreenSource& source);

// The toolkit's types for the monitor list's.
inline QRect QRectOf(const RECT& r) { return QRect(r.left, r.top, r.right - r.left, r.bottom - r.top); }
inline QPoint ToDevice(const ScaledMonitor& m, const QPoint& logical) {
  const POINT p = m.ToDevice(POINT{logical.x(), logical.y()});
  return QPoint(p.x, p.y);
}
inline QPoint ToLogical(const ScaledMonitor& m, const QPoint& device) {
  const POINT p = m.ToLogical(POINT{device.x(), device.y()});
  return QPoint(p.x, p.y);
}
inline int NearestMonitor(const std::vector<ScaledMonitor>& monitors, const QPoint& p, bool device,
                          bool* inside = nullptr) {
  return NearestMonitor(monitors, POINT{p.x(), p.y()}, device, inside);
}
