// The one list of monitors. Screen coordinates of the API are device pixels
// of the whole screen, as the screen source counts them (the X server, a
// test's image); the toolkit places windows in logical pixels, which a scale
// factor makes larger. Each monitor of the source is joined to the toolkit's
// screen that shows it, with its factor and where its corner lies in either
// system. Every lookup (the monitor handles, conversions, window moves)
// goes through this list and its one rule for the nearest monitor. Private
// to the platform layer.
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
// Each of them as the toolkit knows it, in that order.
std::vector<ToolkitScreen> ToolkitScreenFacts();

struct ScaledMonitor {
  QRect device;               // the monitor, in device pixels
  QPoint logicalOrigin;       // its top-left corner in logical pixels
  qreal ratio = 1.0;          // device pixels per logical pixel
  QScreen* screen = nullptr;  // the toolkit's screen that shows it; null: none
  // Whether `device` counts the window system's own pixels (not so for a
  // screenshot, whose pixels no window can be put on directly).
  bool windowSystemPixels = true;
  QRect Logical() const;
  QPoint ToDevice(const QPoint& logical) const;
  QPoint ToLogical(const QPoint& device) const;
};

// The monitors of `source` in its order (the primary first). A monitor no
// toolkit screen shows takes the factor of the screen over its corner.
std::vector<ScaledMonitor> MonitorsOf(const ScreenSource& source);

// The place in `monitors` of the one holding `p` (in device pixels, or in
// logical ones), else of the nearest one, the first of equals; -1 for an
// empty list. `inside` tells whether it holds the point.
int NearestMonitor(const std::vector<ScaledMonitor>& monitors, const QPoint& p, bool device, bool* inside = nullptr);
