// What a gradient strip must show, computed from the rule rather than the
// drawing code: at column x one component runs 0..255 across the strip, the
// others come from the slot.
#pragma once

#include "color/color_slot.h"
#include "color/hsv.h"
#include "platform/base/wintypes.h"

// Strip k (red, green, blue, hue, saturation, value) at pixel column x of a
// strip `width` pixels wide; both columns of a pair show the pair's color.
inline COLORREF StripColumn(int k, const ColorSlot& c, int x, int width) {
  const int t = (2 * (x / 2) * 255) / (width > 1 ? width - 1 : 1);
  int r = c.red, g = c.green, b = c.blue;
  int h, s, v;
  RgbToHsv(r, g, b, &h, &s, &v);
  switch (k) {
    case 0: r = t; break;
    case 1: g = t; break;
    case 2: b = t; break;
    case 3: HsvToRgb(t, s, v, &r, &g, &b); break;
    case 4: HsvToRgb(h, t, v, &r, &g, &b); break;
    case 5: HsvToRgb(h, s, t, &r, &g, &b); break;
  }
  return RGB(r, g, b);
}
