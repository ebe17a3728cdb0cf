#pragma once

#include <cstddef>

// A color as toolkits drag it between programs ("application/x-color"):
// four 16-bit channels, red, green, blue, alpha, in the machine's byte order.
constexpr std::size_t kXColorBytes = 8;

// Reads the bytes; false, outputs untouched, unless there are exactly
// eight. Each channel is scaled to 0..255 to the nearest step; *opaque says
// whether alpha is full at that scale.
bool ReadXColor(const unsigned char* bytes, std::size_t size, int* r, int* g, int* b, bool* opaque);

// Writes channels 0..255 at full scale, opaque.
void WriteXColor(int r, int g, int b, unsigned char out[kXColorBytes]);
