// What the color-vision simulations must give, worked out from the papers'
// published figures rather than from the program's matrices, and the WCAG 2
// arithmetic by its formulas: the sRGB transfer curve both ways, luminance,
// ratio.
//
// Viénot, Brettel and Mollon (1999) publish the matrix from their display's
// linear RGB to Smith and Pokorny's cone excitations (L, M, S) and the
// dichromats' planes in that space: a protanope's L is 2.02344 M - 2.52581 S,
// a deuteranope's M is 0.494207 L + 1.24827 S, the other two kept. Carried
// back to RGB, that is the projection to expect.
//
// Brettel, Viénot and Mollon (1997) give a tritanope two half-planes in the
// same cone space, each through the neutral axis (white) and one anchor, the
// spectral lights of 485 nm and 660 nm; a color keeps its L and M and takes
// the S of the half-plane on its side of the plane through white and the S
// axis. The anchors here come from CIE 1931 chromaticities through Smith and
// Pokorny's XYZ-to-cone matrix, which is near, not identical, to the cone
// tables the program's figures were drawn from: tests compare the tritan
// projection within that margin, and the geometry exactly.
#pragma once

#include <algorithm>
#include <cmath>

#include "color/color_slot.h"
#include "color/vision.h"

namespace vision_reference {

using Matrix = double[3][3];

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
  return table.linear[std::clamp(v8, 0, 255)];
}

inline int Encode(double linear) {
  const double x = std::clamp(linear, 0.0, 1.0);
  const double c = x <= 0.0031308 ? 12.92 * x : 1.055 * std::pow(x, 1 / 2.4) - 0.055;
  return int(std::lround(255.0 * c));
}

// Viénot, Brettel and Mollon 1999: linear RGB to L, M, S.
constexpr Matrix kRgbToLms = {
    {17.8824, 43.5161, 4.11935}, {3.45565, 27.1554, 3.86714}, {0.0299566, 0.184309, 1.46709}};

inline void Apply(const Matrix& m, const double in[3], double out[3]) {
  for (int i = 0; i < 3; ++i) out[i] = m[i][0] * in[0] + m[i][1] * in[1] + m[i][2] * in[2];
}

inline void Multiply(const Matrix& a, const Matrix& b, Matrix& out) {
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) out[i][j] = a[i][0] * b[0][j] + a[i][1] * b[1][j] + a[i][2] * b[2][j];
  }
}

inline void Invert(const Matrix& m, Matrix& out) {
  const double det = m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1]) -
                     m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0]) +
                     m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) {
      // Cofactor of (j, i), by cyclic indices.
      const int r1 = (j + 1) % 3, r2 = (j + 2) % 3, c1 = (i + 1) % 3, c2 = (i + 2) % 3;
      out[i][j] = (m[r1][c1] * m[r2][c2] - m[r1][c2] * m[r2][c1]) / det;
    }
  }
}

inline void Cross(const double a[3], const double b[3], double out[3]) {
  out[0] = a[1] * b[2] - a[2] * b[1];
  out[1] = a[2] * b[0] - a[0] * b[2];
  out[2] = a[0] * b[1] - a[1] * b[0];
}

// The cone excitations of linear RGB, and of white.
inline void Lms(const double rgb[3], double lms[3]) { Apply(kRgbToLms, rgb, lms); }
inline void WhiteLms(double lms[3]) {
  const double white[3] = {1, 1, 1};
  Lms(white, lms);
}

// A dichromat's plane in cone space, one cone's excitation from the other
// two, carried back to linear RGB: RGB-to-LMS, the plane, LMS-to-RGB.
inline void ProjectionInRgb(const Matrix& inCones, Matrix& out) {
  Matrix toRgb, conesThenPlane;
  Invert(kRgbToLms, toRgb);
  Multiply(inCones, kRgbToLms, conesThenPlane);
  Multiply(toRgb, conesThenPlane, out);
}

// The 1999 paper's planes for protanopes and deuteranopes.
inline const Matrix& PaperProjection(Vision vision) {
  static const struct Projections {
    Matrix protan, deutan;
    Projections() {
      const Matrix protanCones = {{0, 2.02344, -2.52581}, {0, 1, 0}, {0, 0, 1}};
      const Matrix deutanCones = {{1, 0, 0}, {0.494207, 0, 1.24827}, {0, 0, 1}};
      ProjectionInRgb(protanCones, protan);
      ProjectionInRgb(deutanCones, deutan);
    }
  } projections;
  return vision == Vision::Deutan ? projections.deutan : projections.protan;
}

// The cone excitations of a spectral light from its CIE 1931 chromaticity,
// with Smith and Pokorny's XYZ-to-cone matrix (S scaled as the 1999 matrix
// is: L + M is Y, and white's S is about 1.68 per 100 of Y).
inline void SpectralLms(double x, double y, double lms[3]) {
  const double X = x / y, Y = 1, Z = (1 - x - y) / y;
  lms[0] = 0.15514 * X + 0.54312 * Y - 0.03286 * Z;
  lms[1] = -0.15514 * X + 0.45684 * Y + 0.03286 * Z;
  lms[2] = 0.01608 * Z;
}

// A tritanope's half-plane through white and an anchor: S = a L + b M.
struct TritanPlane {
  double a, b;
};

inline TritanPlane PlaneThroughWhiteAnd(double x, double y) {
  double white[3], anchor[3], normal[3];
  WhiteLms(white);
  SpectralLms(x, y, anchor);
  Cross(white, anchor, normal);
  return TritanPlane{-normal[0] / normal[2], -normal[1] / normal[2]};
}

// The side of the plane through white and the S axis a color lies on: the
// one of the 660 nm anchor, with more L against M than white has.
inline bool TritanRedSide(const double lms[3]) {
  double white[3];
  WhiteLms(white);
  return white[1] * lms[0] - white[0] * lms[1] >= 0;
}

// 485 nm (x 0.0687, y 0.2007) for colors on the blue side, 660 nm (x 0.7300,
// y 0.2700) for those on the red side.
inline TritanPlane TritanPlaneFor(const double lms[3]) {
  static const TritanPlane blue = PlaneThroughWhiteAnd(0.0687, 0.2007);
  static const TritanPlane red = PlaneThroughWhiteAnd(0.7300, 0.2700);
  return TritanRedSide(lms) ? red : blue;
}

// The projection to expect for protanopes and deuteranopes, encoded back to
// 8 bits.
inline ColorSlot PaperSimulate(const ColorSlot& c, Vision vision) {
  const double rgb[3] = {Decode(c.red), Decode(c.green), Decode(c.blue)};
  double seen[3];
  Apply(PaperProjection(vision), rgb, seen);
  return ColorSlot{Encode(seen[0]), Encode(seen[1]), Encode(seen[2])};
}

inline double Luminance(const ColorSlot& c) {
  return 0.2126 * Decode(c.red) + 0.7152 * Decode(c.green) + 0.0722 * Decode(c.blue);
}

inline double Ratio(const ColorSlot& a, const ColorSlot& b) {
  const double x = Luminance(a), y = Luminance(b);
  return (std::max(x, y) + 0.05) / (std::min(x, y) + 0.05);
}

// The ratio of the pair as `vision` sees it. The colors as seen are the
// program's simulation, which vision_test checks against the papers; the
// arithmetic on them is this file's own.
inline double RatioAsSeen(const ColorSlot& a, const ColorSlot& b, Vision vision) {
  return Ratio(SimulateVision(a, vision), SimulateVision(b, vision));
}

// The least ratio the judgement for `vision` takes in: the real pair's and
// the seen pair's, or in Everyone the real one and all three seen ones.
inline double Lesser(const ColorSlot& a, const ColorSlot& b, Vision vision) {
  double least = Ratio(a, b);
  for (Vision seen : {Vision::Protan, Vision::Deutan, Vision::Tritan}) {
    if (vision == seen || vision == Vision::Everyone) least = std::min(least, RatioAsSeen(a, b, seen));
  }
  return least;
}

}  // namespace vision_reference
