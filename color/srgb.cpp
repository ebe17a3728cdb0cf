#include "color/srgb.h"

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
  // No slot holds another value, but a table is never read out of bounds.
  const int index = channel8 < 0 ? 0 : (channel8 > 255 ? 255 : channel8);
  return table[static_cast<size_t>(index)];
}

namespace {

// Channel k is the answer from the light whose encoding is k - 0.5 on up:
// the 255 boundaries in linear light give the rounded encoding exactly.
// A coarse table of where each slice of light starts among them leaves a
// step or two to walk instead of a power per channel.
constexpr int kSlices = 4096;

struct EncodeTables {
  std::array<double, 256> bounds{};  // bounds[k]: lowest light of channel k + 1; bounds[255] above 1
  std::array<unsigned char, kSlices> start{};
  EncodeTables() {
    for (int k = 1; k <= 255; ++k) bounds[static_cast<size_t>(k - 1)] = Decode((k - 0.5) / 255.0);
    bounds[255] = 2.0;
    int k = 0;
    for (int i = 0; i < kSlices; ++i) {
      const double low = double(i) / kSlices;
      while (bounds[static_cast<size_t>(k)] <= low) ++k;
      start[static_cast<size_t>(i)] = static_cast<unsigned char>(k);
    }
  }
};

}  // namespace

int LinearToSrgb8(double linear) {
  static const EncodeTables tables;
  if (!(linear > 0.0)) return 0;  // NaN too
  if (linear >= 1.0) return 255;
  int k = tables.start[static_cast<size_t>(linear * kSlices)];
  while (tables.bounds[static_cast<size_t>(k)] <= linear) ++k;
  return k;
}

bool LinearWithinSrgb8(double linear) {
  // Half a step beyond either end; below black the curve is straight.
  static const double high = Decode(255.5 / 255.0);
  return linear >= -0.5 / 255.0 / 12.92 && linear < high;
}
