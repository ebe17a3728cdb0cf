#pragma once

#include <cstddef>
#include <string>

// "#RRGGBB": two uppercase digits per channel 0..255, so always seven
// characters, and ParseHexText reads it back to the same color. The one
// writer of the notation: hex boxes, copies, drags and saved files.
std::string HexColorText(int r, int g, int b);

// The same into buf (at most size bytes, always NUL-terminated when size > 0,
// cut short when too small).
void FormatHexColor(char* buf, std::size_t size, int r, int g, int b);

// Reads a hex box's text (code page 932 bytes, NUL-terminated; null is read
// as empty) leniently, never failing:
//   - every '#' is dropped, wherever it stands;
//   - the first six remaining bytes, padded on the right with '0', are cut
//     into three pairs: red, green, blue;
//   - each pair is read on its own two bytes: leading white space, one
//     optional '+' or '-', then hex digits up to the first non-digit; no digit
//     gives 0. A '-' stores the low byte of the negated value, the color the
//     previews have always drawn for it: "-F" is 241, "-1" 255, "-0" 0.
// Bytes count singly, so a double-byte character can straddle two pairs; a
// byte of 0x80 or above is never white space, sign or digit. Each result lies
// in 0..255. "#abc" gives 171, 192, 0 (not the three-digit shorthand).
void ParseHexText(const char* text, int* red, int* green, int* blue);
