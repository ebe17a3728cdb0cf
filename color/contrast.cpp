#include "color/contrast.h"

#include <array>
#include <cmath>
#include <cstdlib>

#include "color/hsv.h"

namespace {

int Clamp255(int v) { return v < 0 ? 0 : (v > 255 ? 255 : v); }

// Linear light of every 8-bit channel value, computed once: a scroll step
// judges a palette with six lookups instead of six powers.
const std::array<double, 256>& LinearChannels() {
  static const std::array<double, 256> table = [] {
    std::array<double, 256> t{};
    for (int v = 0; v < 256; ++v) {
      const double c = v / 255.0;
      t[static_cast<size_t>(v)] = c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    }
    return t;
  }();
  return table;
}

}  // namespace

double RelativeLuminance(const ColorSlot& c) {
  const std::array<double, 256>& linear = LinearChannels();
  return 0.2126 * linear[static_cast<size_t>(Clamp255(c.red))] +
         0.7152 * linear[static_cast<size_t>(Clamp255(c.green))] +
         0.0722 * linear[static_cast<size_t>(Clamp255(c.blue))];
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

AdjustOutcome AdjustTextToAA(const ColorSlot& text, const ColorSlot& background, bool largeText, ColorSlot* result) {
  if (JudgeContrast(ContrastRatio(text, background), largeText) != ContrastLevel::Fail) {
    return AdjustOutcome::AlreadyPasses;
  }
  int h, s, v;
  RgbToHsv(text.red, text.green, text.blue, &h, &s, &v);

  bool found = false;
  int bestDistance = 0;
  double bestRatio = 0;
  ColorSlot best{};
  for (int candidateV = 0; candidateV <= 255; ++candidateV) {
    int r, g, b;
    HsvToRgb(h, s, candidateV, &r, &g, &b);
    const ColorSlot candidate{Clamp255(r), Clamp255(g), Clamp255(b)};
    const double ratio = ContrastRatio(candidate, background);
    if (JudgeContrast(ratio, largeText) == ContrastLevel::Fail) continue;
    const int distance = std::abs(candidateV - v);
    if (!found || distance < bestDistance || (distance == bestDistance && ratio > bestRatio)) {
      found = true;
      bestDistance = distance;
      bestRatio = ratio;
      best = candidate;
    }
  }
  if (!found) return AdjustOutcome::Impossible;
  if (result != nullptr) *result = best;
  return AdjustOutcome::Adjusted;
}
