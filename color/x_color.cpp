/*
 * Converts between 8-bit channels and the four 16-bit ones of a dragged color; the factor 257
 * takes 255 to 65535, so a written color reads back unchanged.
 */
#include "color/x_color.h"

#include <cstdint>
#include <cstring>

bool ReadXColor(const unsigned char* bytes, std::size_t size, int* r, int* g, int* b, bool* opaque) {
  if (bytes == nullptr || size != kXColorBytes) return false;
  std::uint16_t c[4];
  // Copying lets bytes have any alignment and keeps the machine's byte order.
  std::memcpy(c, bytes, sizeof c);
  // 257 sixteen-bit steps to an eight-bit one, rounded.
  *r = (c[0] + 128) / 257;
  *g = (c[1] + 128) / 257;
  *b = (c[2] + 128) / 257;
  *opaque = (c[3] + 128) / 257 == 255;
  return true;
}

void WriteXColor(int r, int g, int b, unsigned char out[kXColorBytes]) {
  const std::uint16_t c[4] = {std::uint16_t(r * 257), std::uint16_t(g * 257),
                              std::uint16_t(b * 257), 0xFFFF};
  std::memcpy(out, c, sizeof c);
}
