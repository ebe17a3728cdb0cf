#include "color/vision.h"

#include "color/srgb.h"

namespace {

using Matrix = double[3][3];

// Viénot, Brettel and Mollon 1999: each projection maps linear RGB onto the
// plane the dichromat sees, so the long- and middle-wavelength rows agree.
constexpr Matrix kProtan = {{0.11238, 0.88762, 0.0}, {0.11238, 0.88762, 0.0}, {0.00401, -0.00401, 1.0}};
constexpr Matrix kDeutan = {{0.29275, 0.70725, 0.0}, {0.29275, 0.70725, 0.0}, {-0.02234, 0.02234, 1.0}};

// Brettel, Viénot and Mollon 1997 for tritanopia: two half-planes, split by
// the plane through the neutral axis with normal kTritanSplit.
constexpr double kTritanSplit[3] = {0.03901, -0.02788, -0.01113};
constexpr Matrix kTritanA = {
    {1.01277, 0.13548, -0.14826}, {-0.01243, 0.86812, 0.14431}, {0.07589, 0.80500, 0.11911}};
constexpr Matrix kTritanB = {
    {0.93678, 0.18979, -0.12657}, {0.06154, 0.81526, 0.12320}, {-0.37562, 1.12767, 0.24796}};

const Matrix& MatrixFor(Vision vision, const double rgb[3]) {
  switch (vision) {
    case Vision::Protan: return kProtan;
    case Vision::Deutan: return kDeutan;
    default: break;
  }
  const double side = kTritanSplit[0] * rgb[0] + kTritanSplit[1] * rgb[1] + kTritanSplit[2] * rgb[2];
  return side >= 0 ? kTritanA : kTritanB;
}

bool ShowsItself(Vision vision) { return vision == Vision::Normal || vision == Vision::Everyone; }

}  // namespace

ColorSlot SimulateLinear(const double rgb[3], Vision vision) {
  if (ShowsItself(vision)) return ColorSlot{LinearToSrgb8(rgb[0]), LinearToSrgb8(rgb[1]), LinearToSrgb8(rgb[2])};
  const Matrix& m = MatrixFor(vision, rgb);
  int out[3];
  for (int i = 0; i < 3; ++i) out[i] = LinearToSrgb8(m[i][0] * rgb[0] + m[i][1] * rgb[1] + m[i][2] * rgb[2]);
  return ColorSlot{out[0], out[1], out[2]};
}

ColorSlot SimulateVision(const ColorSlot& c, Vision vision) {
  if (ShowsItself(vision)) return c;
  const double rgb[3] = {SrgbToLinear(c.red), SrgbToLinear(c.green), SrgbToLinear(c.blue)};
  return SimulateLinear(rgb, vision);
}
