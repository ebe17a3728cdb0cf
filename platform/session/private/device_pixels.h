// Screen coordinates of the API are device pixels of the whole screen, as
// the X server counts them; the toolkit places windows in logical pixels,
// which a scale factor makes larger. The one place that converts between
// them. Private to the platform layer.
#pragma once

#include <QPoint>
#include <QRect>

QPoint LogicalToDevice(const QPoint& logical);
QPoint DeviceToLogical(const QPoint& device);
// The top-left corner converted on the screen it lies on, the size scaled by
// that screen's ratio.
QRect LogicalToDevice(const QRect& logical);
QRect DeviceToLogical(const QRect& device);

class QWidget;
// A fixed-size top-level window keeps its size in logical pixels when it
// moves to a screen of another scale factor (the window system keeps the
// device size, which would leave the window too large or cut it short).
void KeepLogicalSizeAcrossScreens(QWidget* window);
