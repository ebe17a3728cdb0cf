// Gradient strips above the scroll bars.
#pragma once

class CDC;

// Paints pixel columns x and x + 1 of a strip, top to bottom, in one color
// (channels 0..255).
void DrawStripLine(CDC* pDC, int x, int height, int red, int green, int blue);
