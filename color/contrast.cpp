#include "color/contrast.h"

#include <cmath>
#include <cstdlib>

#include "color/hsv.h"
#include "color/oklab.h"
#include "color/srgb.h"

double RelativeLuminance(const ColorSlot& c) {
  return 0.2126 * SrgbToLinear(c.red) + 0.7152 * SrgbToLinear(c.green) + 0.0722 * SrgbToLinear(c.blue);
}

double ContrastRatio(const ColorSlot& a, const ColorSlot& b) {
  const double la = RelativeLuminance(a);
  const double lb = RelativeLuminance(b);
  return la > lb ? (la + 0.05) / (lb + 0.05) : (lb + 0.05) / (la + 0.05);
}

int RatioHundredths(double ratio) {
  // No slack: a shown "4.50" must never be judged below 4.5. White on
  // black and a color on itself do come out at exactly 21 and 1.
  return static_cast<int>(std::floor(ratio * 100.0));
}

ContrastLevel JudgeContrast(double ratio, bool largeText) {
  const double aa = largeText ? 3.0 : 4.5;
  const double aaa = largeText ? 4.5 : 7.0;
  if (ratio >= aaa) return ContrastLevel::AAA;
  if (ratio >= aa) return ContrastLevel::AA;
  return ContrastLevel::Fail;
}

bool IsLargeText(int pixelHeight, int weight) {
  // 18 pt = 24 px; 14 pt = 56/3 px, compared in thirds to stay exact.
  if (pixelHeight >= 24) return true;
  return weight >= 700 && 3 * pixelHeight >= 56;
}

namespace {

// The candidate of step 1: the text's hue and saturation, the nearest value
// that passes.
bool NearestPassingValue(int h, int s, int v, const ColorSlot& background, bool largeText, ColorSlot* best) {
  bool found = false;
  int bestDistance = 0;
  double bestRatio = 0;
  for (int candidateV = 0; candidateV <= 255; ++candidateV) {
    int r, g, b;
    HsvToRgb(h, s, candidateV, &r, &g, &b);
    const ColorSlot candidate{r, g, b};
    const double ratio = ContrastRatio(candidate, background);
    if (JudgeContrast(ratio, largeText) == ContrastLevel::Fail) continue;
    const int distance = std::abs(candidateV - v);
    if (!found || distance < bestDistance || (distance == bestDistance && ratio > bestRatio)) {
      found = true;
      bestDistance = distance;
      bestRatio = ratio;
      *best = candidate;
    }
  }
  return found;
}

// The candidate of step 2: the text's hue, any saturation and value, nearest
// to the text in OKLab.
ColorSlot NearestPassingOfHue(int h, const ColorSlot& text, const ColorSlot& background, bool largeText) {
  double textLab[3];
  RgbToOkLab(text.red, text.green, text.blue, &textLab[0], &textLab[1], &textLab[2]);
  bool found = false;
  double bestDistance = 0, bestRatio = 0;
  ColorSlot best{0, 0, 0};
  for (int s = 0; s <= 255; ++s) {
    for (int v = 0; v <= 255; ++v) {
      int r, g, b;
      HsvToRgb(h, s, v, &r, &g, &b);
      const ColorSlot candidate{r, g, b};
      const double ratio = ContrastRatio(candidate, background);
      if (JudgeContrast(ratio, largeText) == ContrastLevel::Fail) continue;
      double lab[3];
      RgbToOkLab(r, g, b, &lab[0], &lab[1], &lab[2]);
      const double distance = OkLabDistanceSquared(lab, textLab);
      if (!found || distance < bestDistance || (distance == bestDistance && ratio > bestRatio)) {
        found = true;
        bestDistance = distance;
        bestRatio = ratio;
        best = candidate;
      }
    }
  }
  return best;
}

}  // namespace

AdjustOutcome AdjustTextToAA(const ColorSlot& text, const ColorSlot& background, bool largeText, ColorSlot* result) {
  if (JudgeContrast(ContrastRatio(text, background), largeText) != ContrastLevel::Fail) {
    return AdjustOutcome::AlreadyPasses;
  }
  int h, s, v;
  RgbToHsv(text.red, text.green, text.blue, &h, &s, &v);
  ColorSlot best{};
  if (NearestPassingValue(h, s, v, background, largeText, &best)) {
    if (result != nullptr) *result = best;
    return AdjustOutcome::ValueMoved;
  }
  best = NearestPassingOfHue(h, text, background, largeText);
  if (result != nullptr) *result = best;
  return AdjustOutcome::SaturationAndValueMoved;
}
