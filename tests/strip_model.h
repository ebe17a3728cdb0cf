// What a bar means, written from its definition rather than from the
// program's code: the six bars are the six components of a color, red,
// green and blue, then hue, saturation and value of its HSV; the bar at
// position t is the color with its own component set to t and the other
// components of the same space kept. A gradient strip shows that color
// across its width, 0 at the left edge and 255 at the right.
#pragma once

#include "color/color_slot.h"
#include "color/hsv.h"
#include "platform/base/wintypes.h"

// The color bar k (0..5) gives color c at position t (0..255).
inline ColorSlot BarMeaning(int k, const ColorSlot& c, int t) {
  int components[3];
  const bool hsvBar = k >= 3;
  if (hsvBar) {
    RgbToHsv(c.red, c.green, c.blue, &components[0], &components[1], &components[2]);
  } else {
    components[0] = c.red;
    components[1] = c.green;
    components[2] = c.blue;
  }
  components[k % 3] = t;
  ColorSlot out{components[0], components[1], components[2]};
  if (hsvBar) HsvToRgb(components[0], components[1], components[2], &out.red, &out.green, &out.blue);
  return out;
}

// The position pixel column x of a strip `width` pixels wide stands for:
// columns go in pairs, the pair's left column spread over 0..255 from the
// first column to the last.
inline int StripPosition(int x, int width) { return 255 * (x - x % 2) / (width > 1 ? width - 1 : 1); }

// Strip k at pixel column x of a strip `width` pixels wide.
inline COLORREF StripColumn(int k, const ColorSlot& c, int x, int width) {
  const ColorSlot shown = BarMeaning(k, c, StripPosition(x, width));
  return RGB(shown.red, shown.green, shown.blue);
}
