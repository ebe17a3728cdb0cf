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

// What the bars would make of one color: its HSV worked out once, then the
// color each bar gives at each position.
class BarGradient {
 public:
  explicit BarGradient(const ColorSlot& c);
  // The color bar `bar` (0..5) gives at `position` (0..255): the bar's
  // component (red, green, blue, or hue, saturation, value from RgbToHsv)
  // replaced by the position, the others kept; each channel held to 0..255.
  // The strip above the bar draws it, the band under it judges it.
  ColorSlot At(int bar, int position) const;

 private:
  ColorSlot m_color;
  int m_hue, m_saturation, m_value;
};

// Every position of one bar: out[t] is BarGradient(c).At(bar, t).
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
