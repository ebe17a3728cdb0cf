#pragma once

// The CSS definitions of HSL and OKLCH over 8-bit sRGB. The notations are
// written and read through these same functions, so a number written is
// known to read back as the color it was written for.

// Hue in degrees (any, taken modulo 360), saturation and lightness in
// percent 0..100. Each channel the CSS formula gives, rounded, halves up.
void HslToRgb8(double hue, double saturation, double lightness, int rgb[3]);

// OKLab's L (0..1), a and b, or OKLCH's L, chroma and hue in degrees, as
// channels 0..255; false, rgb untouched, when a channel would round outside
// 0..255 (the color lies outside sRGB).
bool OkLabToRgb8(double L, double a, double b, int rgb[3]);
bool OkLchToRgb8(double L, double chroma, double hue, int rgb[3]);
