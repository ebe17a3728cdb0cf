// The application icon's design, rendered at a given size, for tools that
// export it (the hicolor theme icons) rather than for the window icon.
#pragma once

#include <cstdint>
#include <vector>

// size x size pixels, 0xAARRGGBB, rows top to bottom, for the hicolor sizes
// 16, 22, 24, 32, 48, 64, 128 and 256; empty for any other size.
std::vector<std::uint32_t> IconDesignPixels(int size);
