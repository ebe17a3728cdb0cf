#pragma once

#include "color/color_slot.h"

// Colors as people with a full dichromacy see them, for judging contrast the
// way they meet it. Protanopia and deuteranopia after Viénot, Brettel and
// Mollon (1999), tritanopia after Brettel, Viénot and Mollon (1997): linear
// sRGB through the papers' projections, clamped to 0..1 and encoded back to
// 8 bits with rounding.

// Everyone is no single vision but all four at once: a pair is judged by
// the least of its ratios for each of them, and drawn as it really is.
enum class Vision { Normal, Protan, Deutan, Tritan, Everyone };

// The visions Everyone stands for, Normal first.
constexpr Vision kEachVision[] = {Vision::Normal, Vision::Protan, Vision::Deutan, Vision::Tritan};

// The color as seen with `vision`, of channels 0..255. Normal and Everyone
// give the color itself; white, black and greys come back as themselves in
// every vision.
ColorSlot SimulateVision(const ColorSlot& c, Vision vision);

// The same for a color already in linear light (each channel 0..1), as the
// channels of SimulateVision's result: for judging many colors without
// decoding each once per vision.
ColorSlot SimulateLinear(const double linear[3], Vision vision);
