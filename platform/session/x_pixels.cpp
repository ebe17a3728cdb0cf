/*
 * Turns rows of packed pixels into COLORREFs. The layout and sizes are checked before the first
 * write, so a refused call leaves the output as it was. Each pixel's bytes are then assembled into
 * one integer in the stated byte order, and three channel readers built from the masks cut out and
 * scale red, green and blue.
 */
#include "platform/session/x_pixels.h"

#include <algorithm>
#include <bit>

namespace {

// Where a color channel sits in a pixel value, scaled to 0..255 on reading.
struct Channel {
  uint32_t mask = 0;
  int shift = 0;
  int bits = 0;
  explicit Channel(uint32_t m) : mask(m), shift(m ? std::countr_zero(m) : 0), bits(std::popcount(m)) {}
  int Read(uint32_t pixel) const {
    if (bits == 0) return 0;
    const uint32_t v = (pixel & mask) >> shift;
    if (bits >= 8) return int(v >> (bits - 8));
    const uint32_t max = (1u << bits) - 1;
    // Rounds to nearest: a 5-bit 16 becomes (16 * 255 + 15) / 31 = 132, and 31 becomes 255.
    return int((v * 255 + max / 2) / max);
  }
};

}  // namespace

bool ConvertXPixels(const XPixelLayout& layout, const uint8_t* data, size_t length, int w, int h,
                    std::vector<COLORREF>& out, size_t outAt, size_t outWidth) {
  const int bpp = layout.bitsPerPixel;
  if (bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32) return false;
  if (w < 0 || h < 0 || data == nullptr) return false;
  const int pad = std::max(layout.scanlinePad, 8);
  // Rounds a row up to whole pad units: 3 pixels of 24 bits with a pad of 32 make 72 bits, so 96
  // bits or 12 bytes.
  const size_t stride = (size_t(w) * size_t(bpp) + size_t(pad) - 1) / size_t(pad) * size_t(pad) / 8;
  if (length < stride * size_t(h)) return false;
  if (h > 0 && w > 0 && (outWidth < size_t(w) || out.size() < outAt + size_t(h - 1) * outWidth + size_t(w))) return false;
  const Channel red(layout.redMask), green(layout.greenMask), blue(layout.blueMask);
  const int bytes = bpp / 8;
  for (int y = 0; y < h; ++y) {
    const uint8_t* row = data + size_t(y) * stride;
    for (int x = 0; x < w; ++x) {
      const uint8_t* p = row + size_t(x) * size_t(bytes);
      uint32_t value = 0;
      for (int i = 0; i < bytes; ++i) {
        const uint32_t byte = p[layout.msbFirst ? i : bytes - 1 - i];
        value = (value << 8) | byte;
      }
      out[outAt + size_t(y) * outWidth + size_t(x)] = RGB(red.Read(value), green.Read(value), blue.Read(value));
    }
  }
  return true;
}
