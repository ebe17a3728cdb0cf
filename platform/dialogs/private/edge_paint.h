// The one-pixel edges of boxes and frames, drawn as filled rectangles: a
// line one pixel wide is centred on its pixel's row, and at a device pixel
// ratio above 1 it leaves part of that row's device pixels unpainted, which
// in a widget that paints itself opaque show whatever lay under the window
// (on Wayland, the desktop through a transparent buffer).
#pragma once

#include <QColor>
#include <QRect>

class QPainter;

struct EdgeColors {
  QColor top, left, bottom, right;
};

// The outermost pixel of `r` on each side, in logical pixels; the bottom
// and right sides are drawn last and take the corners they share with the
// top and left.
void FillEdge(QPainter& p, const QRect& r, const EdgeColors& colors);
