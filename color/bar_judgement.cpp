/*
 * Works out, for one color, what each position of a slider bar would give and how well that color
 * contrasts with another one. BarGradient swaps a single component for the position; JudgeBar
 * turns the resulting row of colors into contrast levels, and PassingRanges condenses such levels
 * into runs of positions.
 */
#include "color/bar_judgement.h"

#include "color/hsv.h"

BarGradient::BarGradient(const ColorSlot& c) : m_color(c), m_hue(0), m_saturation(0), m_value(0) {
  // Converted once here, so that At can vary one HSV component while the other two stay those of
  // the original color.
  RgbToHsv(c.red, c.green, c.blue, &m_hue, &m_saturation, &m_value);
}

namespace {

int Channel(int v) { return v < 0 ? 0 : (v > 255 ? 255 : v); }

}  // namespace

ColorSlot BarGradient::At(int bar, int position) const {
  int r = m_color.red, g = m_color.green, b = m_color.blue;
  switch (bar) {
    case 0: r = position; break;
    case 1: g = position; break;
    case 2: b = position; break;
    case 3: HsvToRgb(position, m_saturation, m_value, &r, &g, &b); break;
    case 4: HsvToRgb(m_hue, position, m_value, &r, &g, &b); break;
    // Any bar other than 0 to 4 varies the value.
    default: HsvToRgb(m_hue, m_saturation, position, &r, &g, &b); break;
  }
  return ColorSlot{Channel(r), Channel(g), Channel(b)};
}

void BarColors(const ColorSlot& c, int bar, ColorSlot out[kBarPositions]) {
  const BarGradient gradient(c);
  for (int t = 0; t < kBarPositions; ++t) out[t] = gradient.At(bar, t);
}

void JudgeBar(const ColorSlot& c, int bar, const ColorSlot& other, bool largeText, Vision vision,
              ContrastLevel out[kBarPositions]) {
  ColorSlot colors[kBarPositions];
  BarColors(c, bar, colors);
  const ContrastJudge judge(other, vision);
  const double aa = RatioForAA(largeText);
  for (int t = 0; t < kBarPositions; ++t) out[t] = JudgeContrast(judge.LesserDownTo(colors[t], aa), largeText);
}

std::vector<PositionRange> PassingRanges(const ContrastLevel levels[kBarPositions], ContrastLevel atLeast) {
  std::vector<PositionRange> ranges;
  for (int t = 0; t < kBarPositions; ++t) {
    if (int(levels[t]) < int(atLeast)) continue;
    // Ranges include both ends: passes at 3, 4, 5 and 9 give {3, 5} and {9, 9}; no pass gives an
    // empty list.
    if (!ranges.empty() && ranges.back().to == t - 1) {
      ranges.back().to = t;
    } else {
      ranges.push_back(PositionRange{t, t});
    }
  }
  return ranges;
}
