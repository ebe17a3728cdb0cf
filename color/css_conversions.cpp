/*
 * Converts HSL, OKLab and OKLCH numbers to 8-bit channels. OKLCH is turned into OKLab's a and b
 * and shares its range check, made on all three linear channels before any is written.
 */
#include "color/css_conversions.h"

#include <algorithm>
#include <cmath>

#include "color/oklab.h"
#include "color/srgb.h"

void HslToRgb8(double hue, double saturation, double lightness, int rgb[3]) {
  double h = hue;
  if (h < 0 || h >= 360.0) {
    h = std::fmod(h, 360.0);
    if (h < 0) h += 360.0;
  }
  const double s = saturation / 100.0, l = lightness / 100.0;
  const double a = s * std::min(l, 1 - l);
  for (int k = 0; k < 3; ++k) {
    const int n = k == 0 ? 0 : k == 1 ? 8 : 4;
    // (n + h / 30) modulo 12, exactly: the sum lies below 24.
    double p = n + h / 30.0;
    if (p >= 12.0) p -= 12.0;
    // For hue 120, saturation 100, lightness 50, green has p = 12 - 12 = 0, so f = 0.5 + 0.5 = 1;
    // red has p = 4, so f = 0.
    const double f = l - a * std::max(-1.0, std::min({p - 3, 9 - p, 1.0}));
    rgb[k] = int(std::floor(f * 255.0 + 0.5));
  }
}

bool OkLabToRgb8(double L, double a, double b, int rgb[3]) {
  double linear[3];
  OkLabToLinearSrgb(L, a, b, linear);
  for (double v : linear) {
    if (!LinearWithinSrgb8(v)) return false;
  }
  for (int k = 0; k < 3; ++k) rgb[k] = LinearToSrgb8(linear[k]);
  return true;
}

bool OkLchToRgb8(double L, double chroma, double hue, int rgb[3]) {
  const double radians = hue * (M_PI / 180.0);
  return OkLabToRgb8(L, chroma * std::cos(radians), chroma * std::sin(radians), rgb);
}
