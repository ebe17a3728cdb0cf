/*
 * Converts 8-bit sRGB to OKLab and OKLab to linear light, and compares two OKLab colors. The
 * conversions are not symmetric: the forward one decodes its channels with SrgbToLinear, while the
 * inverse stops at linear light and leaves it unclamped, so a caller can still see that a color
 * lies outside the gamut.
 */
#include "color/oklab.h"

#include <cmath>

#include "color/srgb.h"

void RgbToOkLab(int r, int g, int b, double* L, double* a, double* bLab) {
  const double lr = SrgbToLinear(r), lg = SrgbToLinear(g), lb = SrgbToLinear(b);
  // Each row's weights sum to 1 but for rounding, so a grey gives equal l, m and s, and a and b
  // near 0.
  const double l = std::cbrt(0.4122214708 * lr + 0.5363325363 * lg + 0.0514459929 * lb);
  const double m = std::cbrt(0.2119034982 * lr + 0.6806995451 * lg + 0.1073969566 * lb);
  const double s = std::cbrt(0.0883024619 * lr + 0.2817188376 * lg + 0.6299787005 * lb);
  *L = 0.2104542553 * l + 0.7936177850 * m - 0.0040720468 * s;
  *a = 1.9779984951 * l - 2.4285922050 * m + 0.4505937099 * s;
  *bLab = 0.0259040371 * l + 0.7827717662 * m - 0.8086757660 * s;
}

void OkLabToLinearSrgb(double L, double a, double bLab, double linear[3]) {
  const double l_ = L + 0.3963377774 * a + 0.2158037573 * bLab;
  const double m_ = L - 0.1055613458 * a - 0.0638541728 * bLab;
  const double s_ = L - 0.0894841775 * a - 1.2914855480 * bLab;
  const double l = l_ * l_ * l_, m = m_ * m_ * m_, s = s_ * s_ * s_;
  linear[0] = 4.0767416621 * l - 3.3077115913 * m + 0.2309699292 * s;
  linear[1] = -1.2684380046 * l + 2.6097574011 * m - 0.3413193965 * s;
  linear[2] = -0.0041960863 * l - 0.7034186147 * m + 1.7076147010 * s;
}

double OkLabDistanceSquared(const double lab1[3], const double lab2[3]) {
  const double dL = lab1[0] - lab2[0], da = lab1[1] - lab2[1], db = lab1[2] - lab2[2];
  return dL * dL + da * da + db * db;
}
