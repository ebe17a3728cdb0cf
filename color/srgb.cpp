#include "color/srgb.h"

#include <array>
#include <cmath>

double SrgbToLinear(int channel8) {
  // Every 8-bit value computed once: judging and searching colors then cost
  // lookups instead of powers.
  static const std::array<double, 256> table = [] {
    std::array<double, 256> t{};
    for (int v = 0; v < 256; ++v) {
      const double c = v / 255.0;
      t[static_cast<size_t>(v)] = c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    }
    return t;
  }();
  // No slot holds another value, but a table is never read out of bounds.
  const int index = channel8 < 0 ? 0 : (channel8 > 255 ? 255 : channel8);
  return table[static_cast<size_t>(index)];
}
