#pragma once

#include "color/color_slot.h"
#include "color/vision.h"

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

// The least ratio that reaches AA: 4.5, or 3 for large text.
double RatioForAA(bool largeText);

// Large text is at least 18 pt, or at least 14 pt when bold (weight 700 or
// more). Sizes are character heights in pixels at 96 pixels per inch, as the
// fonts in use are described: 24 px, or 18.67 px (so 19 px) when bold.
bool IsLargeText(int pixelHeight, int weight);

// The ratio of the pair as people with `vision` see it: both colors
// simulated (the real pair in Normal and Everyone).
double SeenRatio(const ColorSlot& a, const ColorSlot& b, Vision vision);

// The ratio a pair has for people with `vision`: the lesser of the real
// pair's ratio and that of the pair as they see it (the real one alone in
// Normal); in Everyone the least of the real ratio and the three seen ones.
double LesserRatio(const ColorSlot& a, const ColorSlot& b, Vision vision);

// Judges many colors against one fixed color, whose luminances it works out
// once: Lesser(c) equals LesserRatio(c, other, vision).
class ContrastJudge {
 public:
  ContrastJudge(const ColorSlot& other, Vision vision);
  double Lesser(const ColorSlot& c) const;
  // Lesser(c) where it is `floor` or more; below that, some ratio below
  // `floor` (the judging stops there): enough for a verdict with floor the
  // ratio for AA, at less cost where a color fails.
  double LesserDownTo(const ColorSlot& c, double floor) const;

 private:
  double m_otherLuminance;
  // The visions simulated besides the real pair: none in Normal, one, or
  // all three in Everyone; and the other color's luminance as each sees it.
  int m_seenCount;
  Vision m_seen[3];
  double m_otherSeenLuminance[3];
};

enum class AdjustOutcome {
  AlreadyPasses,            // the text color reaches AA
  ValueMoved,               // *result: the same hue and saturation, another value
  SaturationAndValueMoved,  // *result: the same hue, another saturation and value
  Raised,                   // *result: no color of the hue reaches AA; the best of them, better than the text
  NothingBetter,            // no color of the hue reaches AA or does better than the text
};

// Moves a text color that fails AA on its background, judged by the lesser
// ratio for `vision`, to a passing one. With (h, s, v) = RgbToHsv of the
// text:
//  1. the candidates HsvToRgb(h, s, v') for v' = 0..255 that reach AA; the one
//     with v' nearest to v wins, on a tie the one with the higher ratio;
//  2. every HsvToRgb(h, s', v') for s', v' = 0..255 that reaches AA; the one
//     nearest to the text in OKLab wins, on a tie the one with the
//     higher ratio.
// Step 1's color stands unless step 2's lies less than half as far from the
// text in OKLab: keeping the saturation is worth a little, not any price.
// In Normal, black or white passes on any background (both reach at least
// 4.58), so a color is always found. For another vision, Everyone included,
// none may pass: then
// the color of the hue with the highest lesser ratio is taken (the nearest
// of equals), only if it does better than the text.
// The result lies in 0..255. *result is written only when the text changes.
AdjustOutcome AdjustTextToAA(const ColorSlot& text, const ColorSlot& background, bool largeText, ColorSlot* result,
                             Vision vision = Vision::Normal);
