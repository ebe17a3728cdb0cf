#pragma once

#include "color/color_slot.h"

// Colors as people with a full dichromacy see them, for judging contrast the
// way they meet it. Protanopia and deuteranopia after Viénot, Brettel and
// Mollon (1999), tritanopia after Brettel, Viénot and Mollon (1997): linear
// sRGB through the papers' projections, clamped to 0..1 and encoded back to
// 8 bits with rounding.

enum class Vision { Normal, Protan, Deutan, Tritan };

// The color as seen with `vision`, of channels 0..255. Normal gives the
// color itself; white, black and greys come back as themselves in every
// vision.
ColorSlot SimulateVision(const ColorSlot& c, Vision vision);
