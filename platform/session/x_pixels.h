// Reading the X server's image data: a ZPixmap's pixels in the layout the
// server announces (bits per pixel, scanline pad, byte order) and the
// visual's channel masks, as COLORREFs. Pure; no connection needed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/base/wintypes.h"

struct XPixelLayout {
  int bitsPerPixel;  // 8, 16, 24 or 32
  int scanlinePad;   // rows start on a multiple of this many bits
  bool msbFirst;     // the server's image byte order
  uint32_t redMask, greenMask, blueMask;
};

// Copies `w` x `h` pixels of `data` (`length` bytes) into `out` (row stride
// `outWidth`, starting at `outAt`), each channel scaled to 0..255. False,
// with `out` untouched, for a layout it cannot read or data too short.
bool ConvertXPixels(const XPixelLayout& layout, const uint8_t* data, size_t length, int w, int h,
                    std::vector<COLORREF>& out, size_t outAt, size_t outWidth);
