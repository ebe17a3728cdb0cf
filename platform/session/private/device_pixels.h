// Device pixels and logical ones, and top-level windows placed in device
// pixels, on the current screen source's list of monitors (see
// monitor_list.h). Private to the platform layer.
#pragma once

#include <QPoint>
#include <QRect>
#include <vector>

#include "platform/session/private/monitor_list.h"

class QWidget;

// The list of the current screen source's monitors.
std::vector<ScaledMonitor> CurrentMonitors();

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
// Its outer size in device pixels were it on `monitor`.
QSize WindowDeviceSizeOn(const QWidget* window, const ScaledMonitor& monitor);
// Moves a top-level window to a rectangle of device pixels on the monitor
// that holds its middle: the window goes to that monitor's screen first, so
// that the toolkit sizes and draws it at that monitor's factor. A size
// within a rounding of the window's own size there keeps its logical size.
void MoveWindowToDevice(QWidget* window, const QRect& device);

// A fixed-size top-level window keeps its size in logical pixels when it
// moves to a screen of another scale factor (the window system keeps the
// device size, which would leave the window too large or cut it short).
void KeepLogicalSizeAcrossScreens(QWidget* window);
