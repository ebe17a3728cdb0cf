#pragma once

// Conversion between red, green, blue and hue, saturation, value on 0..255
// scales (hexcone model). The hue takes 256 steps per turn, so a sixth is
// 42 2/3 steps: red 0, yellow 43, green 85, cyan 128, blue 171, magenta 213.
// The two functions are not inverses; a round trip can move a channel by a
// few steps (255, 128, 0 comes back as 255, 125, 0).

// r, g, b: 0..255. Outputs, always written, each 0..255:
//   v = the largest channel;
//   s = 255 * (max - min) / v rounded to nearest, halves up; 0 when all
//       channels are equal;
//   h = 0..255 always, rounded to nearest with halves up and wrapped, so a
//       hue just below red reads 0 or 255..213; 0 for greys. Ties between
//       channels holding the maximum go to red, then green.
void RgbToHsv(int r, int g, int b, int* h, int* s, int* v);

// h, s, v: 0..255; every output lies in 0..v. Integer
// arithmetic throughout, truncating toward zero: h = 255 with full s and v
// gives 255, 0, 5. s = 0 gives v in all channels.
void HsvToRgb(int h, int s, int v, int* r, int* g, int* b);
