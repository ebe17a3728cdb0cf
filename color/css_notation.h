#pragma once

#include <string>
#include <string_view>

// A color written as style sheets and other programs write it, of channels
// 0..255 (a channel typed as -F is stored, and so written, as 241).
enum class ColorNotation {
  Hex,        // #RRGGBB
  RgbSpaces,  // rgb(R G B)
  RgbCommas,  // rgb(R, G, B)
  Hsl,        // hsl(H S% L%): whole degrees and percents
  Oklch,      // oklch(L% C H): L with two decimals, C with four, H with two
  Plain,      // R, G, B
};
constexpr int COLOR_NOTATION_COUNT = 6;

std::string FormatColor(ColorNotation notation, int r, int g, int b);

// Reads a color another program hands over as text: hex (#RGB or #RRGGBB,
// the '#' optional) or the rgb() and hsl() notations above (rgba()/hsla()
// without alpha too, spaces or commas, "deg" allowed on the hue), with white
// space around it. Anything else, including channels outside 0..255 and
// percentages outside 0..100, is no color: false, outputs untouched.
bool ParseColorText(std::string_view text, int* r, int* g, int* b);
