// A desktop background whose every device pixel names where it stands, so
// that a pick or a screenshot says which pixel it read.
#pragma once

#include <string>

#include "tests/e2e/x_session.h"

namespace e2e {

// Unique for every pixel of a desktop up to 4096 x 4096 device pixels.
inline Rgb Pattern(int x, int y) { return {x & 0xFF, y & 0xFF, ((x >> 8) << 4) | (y >> 8)}; }

// Writes a PNG of `width` x `height` device pixels whose left column stands
// at `left` on the desktop and whose top row at its top. Empty on success,
// otherwise what went wrong.
std::string PaintCoordinateBackground(const std::string& pngPath, int left, int width, int height);

}  // namespace e2e
