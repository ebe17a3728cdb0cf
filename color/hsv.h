#pragma once

// Conversion between red, green, blue and hue, saturation, value on 0..255
// scales (hexcone model). The hue takes 256 steps per turn, so a sixth is
// 42 2/3 steps: red 0, yellow 43, green 85, cyan 128, blue 171, magenta 213.
// The two functions are not inverses; a round trip can move a channel by a
// few steps (255, 128, 0 comes back as 255, 125, 0).

// r, g, b: any ints a slot can hold (-15..255). Outputs, always written:
//   v = the largest channel;
//   s = 255 * (max - min) / v rounded to nearest, halves up; 0 when all
//       channels are equal or when v is 0. In 0..255 for channels in 0..255,
//       otherwise it can fall outside (1, -15, 0 gives 4080);
//   h = 0..255 always, rounded to nearest with halves up and wrapped, so a
//       hue just below red reads 0 or 255..213; 0 for greys. Ties between
//       channels holding the maximum go to red, then green.
void RgbToHsv(int r, int g, int b, int* h, int* s, int* v);

// h: 0..255. s, v: 0..255 in editing; the gradient strips may pass the HSV of
// a slot with negative channels (s -3569..4080, v -15..255), whose results
// they clamp. For h, s, v in 0..255 every output lies in 0..v. Integer
// arithmetic throughout, truncating toward zero: h = 255 with full s and v
// gives 255, 0, 5. s = 0 gives v in all channels.
void HsvToRgb(int h, int s, int v, int* r, int* g, int* b);
