// The pixel surface of an owner-drawn control: allocated in device pixels
// (its devicePixelRatio set) so that what the application draws in logical
// coordinates lands at the screen's own resolution, text above all. A
// logical pixel (x, y) covers the device pixels from Edge(x) to Edge(x + 1),
// so logical rectangles side by side stay side by side on the device.
// Private to the platform layer.
#pragma once

#include <QColor>
#include <QImage>
#include <QRect>

class QWidget;

// The scale factor of the screen the widget's window is on.
qreal SurfaceRatio(const QWidget* widget);
// A surface of `logical` size at `ratio`, filled with `fill`.
QImage NewSurface(const QSize& logical, qreal ratio, const QColor& fill);
// The surface's size in logical pixels.
QSize SurfaceLogicalSize(const QImage& surface);
// Device coordinate of logical coordinate `v` on a surface of `ratio`.
int SurfaceEdge(int v, qreal ratio);
// The device pixels that a logical rectangle covers.
QRect SurfaceDeviceRect(const QImage& surface, const QRect& logical);
// The color of logical pixel (x, y); false outside the surface.
bool SurfacePixel(const QImage& surface, int x, int y, QRgb* color);
