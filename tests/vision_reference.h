// An independent reading of the color-vision simulations, for checking the
// program's: the papers' matrices in double precision, the sRGB transfer
// curve both ways by its formula, rounding by the library.
#pragma once

#include <algorithm>
#include <cmath>

#include "color/color_slot.h"
#include "color/vision.h"

namespace vision_reference {

inline double Decode(int v8) {
  static const struct Table {
    double linear[256];
    Table() {
      for (int v = 0; v < 256; ++v) {
        const double c = v / 255.0;
        linear[v] = c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
      }
    }
  } table;
  return table.linear[v8];
}

inline int Encode(double linear) {
  const double x = std::clamp(linear, 0.0, 1.0);
  const double c = x <= 0.0031308 ? 12.92 * x : 1.055 * std::pow(x, 1 / 2.4) - 0.055;
  return int(std::lround(255.0 * c));
}

inline ColorSlot Simulate(const ColorSlot& c, Vision vision) {
  static const double protan[9] = {0.11238, 0.88762, 0, 0.11238, 0.88762, 0, 0.00401, -0.00401, 1};
  static const double deutan[9] = {0.29275, 0.70725, 0, 0.29275, 0.70725, 0, -0.02234, 0.02234, 1};
  static const double tritanPositive[9] = {1.01277, 0.13548, -0.14826, -0.01243, 0.86812,
                                           0.14431, 0.07589, 0.80500,  0.11911};
  static const double tritanNegative[9] = {0.93678,  0.18979, -0.12657, 0.06154, 0.81526,
                                           0.12320, -0.37562, 1.12767,  0.24796};
  if (vision == Vision::Normal) return c;
  const double rgb[3] = {Decode(c.red), Decode(c.green), Decode(c.blue)};
  const double* m = protan;
  if (vision == Vision::Deutan) m = deutan;
  if (vision == Vision::Tritan) {
    m = 0.03901 * rgb[0] - 0.02788 * rgb[1] - 0.01113 * rgb[2] >= 0 ? tritanPositive : tritanNegative;
  }
  int out[3];
  for (int i = 0; i < 3; ++i) out[i] = Encode(m[3 * i] * rgb[0] + m[3 * i + 1] * rgb[1] + m[3 * i + 2] * rgb[2]);
  return ColorSlot{out[0], out[1], out[2]};
}

inline double Luminance(const ColorSlot& c) {
  return 0.2126 * Decode(c.red) + 0.7152 * Decode(c.green) + 0.0722 * Decode(c.blue);
}

inline double Ratio(const ColorSlot& a, const ColorSlot& b) {
  const double x = Luminance(a), y = Luminance(b);
  return (std::max(x, y) + 0.05) / (std::min(x, y) + 0.05);
}

// The lesser of the real pair's ratio and the simulated pair's.
inline double Lesser(const ColorSlot& a, const ColorSlot& b, Vision vision) {
  return std::min(Ratio(a, b), Ratio(Simulate(a, vision), Simulate(b, vision)));
}

}  // namespace vision_reference
