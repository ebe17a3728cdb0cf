#include "color/bar_judgement.h"

#include "color/hsv.h"

void BarColors(const ColorSlot& c, int bar, ColorSlot out[kBarPositions]) {
  int h, s, v;
  RgbToHsv(c.red, c.green, c.blue, &h, &s, &v);
  for (int t = 0; t < kBarPositions; ++t) {
    int r = c.red, g = c.green, b = c.blue;
    switch (bar) {
      case 0: r = t; break;
      case 1: g = t; break;
      case 2: b = t; break;
      case 3: HsvToRgb(t, s, v, &r, &g, &b); break;
      case 4: HsvToRgb(h, t, v, &r, &g, &b); break;
      default: HsvToRgb(h, s, t, &r, &g, &b); break;
    }
    out[t] = ColorSlot{r, g, b};
  }
}

void JudgeBar(const ColorSlot& c, int bar, const ColorSlot& other, bool largeText, Vision vision,
              ContrastLevel out[kBarPositions]) {
  ColorSlot colors[kBarPositions];
  BarColors(c, bar, colors);
  const ContrastJudge judge(other, vision);
  for (int t = 0; t < kBarPositions; ++t) out[t] = JudgeContrast(judge.Lesser(colors[t]), largeText);
}

std::vector<PositionRange> PassingRanges(const ContrastLevel levels[kBarPositions], ContrastLevel atLeast) {
  std::vector<PositionRange> ranges;
  for (int t = 0; t < kBarPositions; ++t) {
    if (int(levels[t]) < int(atLeast)) continue;
    if (!ranges.empty() && ranges.back().to == t - 1) {
      ranges.back().to = t;
    } else {
      ranges.push_back(PositionRange{t, t});
    }
  }
  return ranges;
}
