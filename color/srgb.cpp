#include "color/srgb.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

double Decode(double c) { return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); }

}  // namespace

double SrgbToLinear(int channel8) {
  // Every 8-bit value computed once: judging and searching colors then cost
  // lookups instead of powers.
  static const std::array<double, 256> table = [] {
    std::array<double, 256> t{};
    for (int v = 0; v < 256; ++v) t[static_cast<size_t>(v)] = Decode(v / 255.0);
    return t;
  }();
  return table[static_cast<size_t>(DrawnChannel(channel8))];
}

int LinearToSrgb8(double linear) {
  // Channel k is the answer from the light whose encoding is k - 0.5 on up:
  // the 255 boundaries in linear light, searched instead of a power per
  // channel, give the rounded encoding exactly.
  static const std::array<double, 255> bounds = [] {
    std::array<double, 255> t{};
    for (int k = 1; k <= 255; ++k) t[static_cast<size_t>(k - 1)] = Decode((k - 0.5) / 255.0);
    return t;
  }();
  if (!(linear > 0.0)) return 0;  // NaN too
  if (linear >= 1.0) return 255;
  return int(std::upper_bound(bounds.begin(), bounds.end(), linear) - bounds.begin());
}
