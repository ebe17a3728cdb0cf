#pragma once

#include <vector>

#include "color/color_slot.h"
#include "color/contrast.h"
#include "color/vision.h"

// What the six bars would make of a color, position by position, and how
// each of those colors fares against another color: the gradient strips
// draw the first, the pass bands under the bars the second.

// Bars in the order of their strips: red, green, blue, hue, saturation,
// value.
constexpr int kBarCount = 6;
constexpr int kBarPositions = 256;

// The color bar `bar` (0..5) would give `c` at `position` (0..255): one
// component replaced (hue, saturation and value from RgbToHsv of c), as the
// strip above the bar draws it.
void BarColors(const ColorSlot& c, int bar, ColorSlot out[kBarPositions]);

// The verdict of each of those colors against `other` for the text size and
// vision given, by the lesser ratio.
void JudgeBar(const ColorSlot& c, int bar, const ColorSlot& other, bool largeText, Vision vision,
              ContrastLevel out[kBarPositions]);

// Runs of positions whose verdict is `atLeast` or better, in order.
struct PositionRange {
  int from;
  int to;  // inclusive
};
std::vector<PositionRange> PassingRanges(const ContrastLevel levels[kBarPositions], ContrastLevel atLeast);
