// A desktop background whose every device pixel names its own
// coordinates, so that a pick says which pixel it read.
#pragma once

#include <string>

#include "tests/e2e/x_session.h"

namespace e2e {

// Unique for every pixel of a desktop up to 4096 x 4096 device pixels.
inline Rgb Pattern(int x, int y) { return {x & 0xFF, y & 0xFF, ((x >> 8) << 4) | (y >> 8)}; }

// Writes the PNG of one output's background, `width` x `height` device
// pixels standing `left` device pixels from the desktop's left edge.
// Empty on success, otherwise what went wrong.
std::string PaintPatternBackground(const std::string& path, int left, int width, int height);

}  // namespace e2e
