#pragma once

#include <string>
#include <string_view>

// A color written as style sheets and other programs write it, of channels
// 0..255 (a channel typed as -F is stored, and so written, as 241). Numbers
// are written and read the same in every locale: '.' before decimals.
enum class ColorNotation {
  Hex,        // #RRGGBB
  RgbSpaces,  // rgb(R G B)
  RgbCommas,  // rgb(R, G, B)
  Hsl,        // hsl(H S% L%): as few decimals as read back as the same color
  Oklch,      // oklch(L% C H): as few decimals as read back as the same color
  Plain,      // R, G, B
};
constexpr int COLOR_NOTATION_COUNT = 6;

std::string FormatColor(ColorNotation notation, int r, int g, int b);

// What a text another program hands over says.
enum class ColorText {
  Color,        // an opaque color, now in r, g, b
  Translucent,  // a color with an alpha below 1, which no slot can hold
  NoColor,      // anything else
};

// Reads CSS Color 4's opaque forms, with white space around them:
//   - hex: #RGB, #RRGGBB (the '#' optional), #RGBA, #RRGGBBAA;
//   - rgb()/rgba(): numbers 0..255 or percentages 0..100%, separated by
//     spaces (numbers and percentages mixed, "none" for 0, an alpha after
//     '/') or by commas (all numbers or all percentages, an alpha after a
//     third comma);
//   - hsl()/hsla(): a hue (degrees, or deg, grad, rad, turn), saturation
//     and lightness 0..100 as percentages (or, with spaces, plain numbers);
//   - oklab() and oklch(): L 0..1 or 0..100%, a and b or the chroma as
//     numbers or percentages of 0.4, a hue as above; a color outside sRGB is
//     no color.
// Numbers as CSS writes them: a sign, digits with an optional fraction, an
// exponent (1e2). The alpha is a number 0..1 or a percentage: only 1 or 100%
// is opaque. Channels round to the nearest whole value, halves up; a value
// outside its range is no color. Outputs are written only for Color.
ColorText ReadColorText(std::string_view text, int* r, int* g, int* b);
