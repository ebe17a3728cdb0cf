#pragma once

#include "color/color_slot.h"

// Contrast between a text color and its background as WCAG 2 defines it:
// relative luminance of gamma-encoded sRGB channels and the ratio of the
// lighter to the darker, each plus 0.05.

// 0 (black) .. 1 (white), of channels 0..255.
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
  AlreadyPasses,            // the text color reaches AA
  ValueMoved,               // *result: the same hue and saturation, another value
  SaturationAndValueMoved,  // *result: the same hue, no value of the text's saturation passed
};

// Moves a text color that fails AA on its background to a passing one. With
// (h, s, v) = RgbToHsv of the text:
//  1. the candidates HsvToRgb(h, s, v') for v' = 0..255 that reach AA; the one
//     with v' nearest to v wins, on a tie the one with the higher ratio;
//  2. only when none passes, every HsvToRgb(h, s', v') for s', v' = 0..255
//     that reaches AA; the one nearest to the text in OKLab wins, on a
//     tie the one with the higher ratio. Black and white, both of every hue,
//     reach at least 4.58 on any background, so this always finds a color.
// The result lies in 0..255. *result is written unless the text already
// passes.
AdjustOutcome AdjustTextToAA(const ColorSlot& text, const ColorSlot& background, bool largeText, ColorSlot* result);
