// Screen coordinates of the API are device pixels of the whole screen, as
// the X server counts them; the toolkit places windows in logical pixels,
// which a scale factor makes larger. One model of the monitors joins the
// two: each of the desktop's monitors (RandR's on X) with the toolkit's
// screen that shows it, its factor and where its corner lies in either
// system. Every conversion and every move of a top-level window goes
// through it. Private to the platform layer.
#pragma once

#include <QPoint>
#include <QRect>

class QScreen;
class QWidget;

struct ScaledMonitor {
  QRect device;               // the monitor, in device pixels
  QPoint logicalOrigin;       // its top-left corner in logical pixels
  qreal ratio = 1.0;          // device pixels per logical pixel
  QScreen* screen = nullptr;  // the toolkit's screen that shows it; null: none
  QRect Logical() const;
  QPoint ToDevice(const QPoint& logical) const;
  QPoint ToLogical(const QPoint& device) const;
};

// The monitor holding a point or, in a gap between monitors, the nearest.
ScaledMonitor MonitorAtDevice(const QPoint& device);
ScaledMonitor MonitorAtLogical(const QPoint& logical);

QPoint LogicalToDevice(const QPoint& logical);
QPoint DeviceToLogical(const QPoint& device);
// The top-left corner converted on the monitor it lies on, the size scaled
// by that monitor's factor.
QRect LogicalToDevice(const QRect& logical);
QRect DeviceToLogical(const QRect& device);

// A top-level window's outer rectangle in device pixels: on the monitor its
// screen shows, its logical size at that monitor's factor.
QRect WindowDeviceRect(const QWidget* window);
// Its outer size in device pixels were it on the monitor holding
// `devicePoint`.
QSize WindowDeviceSizeAt(const QWidget* window, const QPoint& devicePoint);
// Moves a top-level window to a rectangle of device pixels on the monitor
// that holds its middle: the window goes to that monitor's screen first, so
// that the toolkit sizes and draws it at that monitor's factor. A size
// within a rounding of the window's own size there keeps its logical size.
void MoveWindowToDevice(QWidget* window, const QRect& device);

// A fixed-size top-level window keeps its size in logical pixels when it
// moves to a screen of another scale factor (the window system keeps the
// device size, which would leave the window too large or cut it short).
void KeepLogicalSizeAcrossScreens(QWidget* window);
