#pragma once

#include "color/color_slot.h"

// Contrast between a text color and its background as WCAG 2 defines it:
// relative luminance of gamma-encoded sRGB channels and the ratio of the
// lighter to the darker, each plus 0.05.

// 0 (black) .. 1 (white). Channels outside 0..255 (hex editing allows down
// to -15) are clamped first; the slot itself is left as it is.
double RelativeLuminance(const ColorSlot& c);

// (L1 + 0.05) / (L2 + 0.05) with L1 the lighter of the two: 1..21, the same
// whichever color is passed first.
double ContrastRatio(const ColorSlot& a, const ColorSlot& b);

// The ratio in hundredths for display, cut off and never rounded up, so that
// a color shown as passing does pass: 4.478 gives 447 ("4.47").
int RatioHundredths(double ratio);

enum class ContrastLevel { Fail, AA, AAA };

// Judges the unrounded ratio: normal text needs 4.5 for AA and 7 for AAA,
// large text 3 and 4.5. A ratio of 4.499 fails 4.5.
ContrastLevel JudgeContrast(double ratio, bool largeText);

// Large text is at least 18 pt, or at least 14 pt when bold (weight 700 or
// more). Sizes are character heights in pixels at 96 pixels per inch, as the
// fonts in use are described: 24 px, or 18.67 px (so 19 px) when bold.
bool IsLargeText(int pixelHeight, int weight);

enum class AdjustOutcome {
  AlreadyPasses,  // the text color reaches AA as it is
  Adjusted,       // *result holds the nearest text color that reaches AA
  Impossible,     // no color of the text's hue and saturation reaches AA
};

// Searches the text color's value scale for AA: with (h, s, v) = RgbToHsv of
// the text, the candidates are HsvToRgb(h, s, v') for v' = 0..255; the one
// with v' nearest to v wins, on a tie the one with the higher ratio. The
// candidate is stored as judged, clamped to 0..255 (it only differs from
// HsvToRgb's result for a text color with negative channels). *result is
// written only for Adjusted.
AdjustOutcome AdjustTextToAA(const ColorSlot& text, const ColorSlot& background, bool largeText, ColorSlot* result);
