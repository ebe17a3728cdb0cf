/*
 * Paints a rectangle's border inside its bounds, one filled strip per side.
 */
#include "platform/dialogs/private/edge_paint.h"

#include <QPainter>

void FillEdge(QPainter& p, const QRect& r, const EdgeColors& colors) {
  // With width 0, the one-pixel-wide left and right strips would still paint, outside `r`.
  if (r.isEmpty()) return;
  p.fillRect(QRect(r.left(), r.top(), r.width(), 1), colors.top);
  p.fillRect(QRect(r.left(), r.top(), 1, r.height()), colors.left);
  // QRect's bottom() is top + height - 1: top 0, height 10 gives row 9.
  p.fillRect(QRect(r.left(), r.bottom(), r.width(), 1), colors.bottom);
  p.fillRect(QRect(r.right(), r.top(), 1, r.height()), colors.right);
}
