/*
 * Measures the contrast of two colors, turns the ratio into a verdict and, for a text color that
 * fails, searches its hue for a replacement. Ratios come from luminances of linear channels, so
 * each color is decoded before it is weighed. ContrastJudge does the fixed color's share once in
 * its constructor, because the searches test tens of thousands of candidates against one
 * background. AdjustTextToAA builds that judge, runs the value search and the whole-hue search
 * with it, then picks between their Candidates.
 */
#include "color/contrast.h"

#include <cmath>
#include <cstdlib>

#include "color/hsv.h"
#include "color/oklab.h"
#include "color/srgb.h"

namespace {

// Takes decoded channels, not 0..255 ones. The weights add up to 1, so white gives 1 and black 0.
double LuminanceOfLinear(const double linear[3]) {
  return 0.2126 * linear[0] + 0.7152 * linear[1] + 0.0722 * linear[2];
}

// The larger luminance always goes on top, so the order of arguments is irrelevant and the result
// is at least 1. White on black: 1.05 / 0.05 = 21.
double RatioOfLuminances(double la, double lb) {
  return la > lb ? (la + 0.05) / (lb + 0.05) : (lb + 0.05) / (la + 0.05);
}

}  // namespace

double RelativeLuminance(const ColorSlot& c) {
  const double linear[3] = {SrgbToLinear(c.red), SrgbToLinear(c.green), SrgbToLinear(c.blue)};
  return LuminanceOfLinear(linear);
}

double ContrastRatio(const ColorSlot& a, const ColorSlot& b) {
  return RatioOfLuminances(RelativeLuminance(a), RelativeLuminance(b));
}

int RatioHundredths(double ratio) {
  // No slack: a shown "4.50" must never be judged below 4.5. White on
  // black and a color on itself do come out at exactly 21 and 1.
  return static_cast<int>(std::floor(ratio * 100.0));
}

double RatioForAA(bool largeText) { return largeText ? 3.0 : 4.5; }

ContrastLevel JudgeContrast(double ratio, bool largeText) {
  const double aa = RatioForAA(largeText);
  const double aaa = largeText ? 4.5 : 7.0;
  // The stricter limit is tested first, since a ratio that reaches it reaches AA too. 4.6 is AA
  // for normal text but AAA for large.
  if (ratio >= aaa) return ContrastLevel::AAA;
  if (ratio >= aa) return ContrastLevel::AA;
  return ContrastLevel::Fail;
}

bool IsLargeText(int pixelHeight, int weight) {
  // 18 pt = 24 px; 14 pt = 56/3 px, compared in thirds to stay exact.
  if (pixelHeight >= 24) return true;
  // Bold at 18 px gives 54 and is not large; at 19 px it gives 57 and is.
  return weight >= 700 && 3 * pixelHeight >= 56;
}

double SeenRatio(const ColorSlot& a, const ColorSlot& b, Vision vision) {
  return ContrastRatio(SimulateVision(a, vision), SimulateVision(b, vision));
}

namespace {

// Whether a judgement for `vision` takes in how `simulated` (a dichromacy)
// sees the pair.
bool Includes(Vision vision, Vision simulated) { return vision == simulated || vision == Vision::Everyone; }

const Vision kDichromacies[] = {Vision::Protan, Vision::Deutan, Vision::Tritan};

}  // namespace

double LesserRatio(const ColorSlot& a, const ColorSlot& b, Vision vision) {
  // Starts from the real pair, which is all that counts in Normal, where the loop skips every
  // entry.
  double least = ContrastRatio(a, b);
  for (Vision seen : kDichromacies) {
    if (!Includes(vision, seen)) continue;
    const double ratio = SeenRatio(a, b, seen);
    if (ratio < least) least = ratio;
  }
  return least;
}

// Fills both arrays in step: index i holds a vision and the other color's luminance under it,
// valid only below m_seenCount.
ContrastJudge::ContrastJudge(const ColorSlot& other, Vision vision)
    : m_otherLuminance(RelativeLuminance(other)), m_seenCount(0), m_seen{}, m_otherSeenLuminance{} {
  for (Vision seen : kDichromacies) {
    if (!Includes(vision, seen)) continue;
    m_seen[m_seenCount] = seen;
    m_otherSeenLuminance[m_seenCount] = RelativeLuminance(SimulateVision(other, seen));
    ++m_seenCount;
  }
}

// No ratio is below 1, so a floor of 0 never ends the loop early.
double ContrastJudge::Lesser(const ColorSlot& c) const { return LesserDownTo(c, 0.0); }

// With floor 4.5 and a real ratio of 3.9, returns 3.9 without simulating anything, even if some
// vision would see less. Use the result for a verdict at that floor, not for ranking colors.
double ContrastJudge::LesserDownTo(const ColorSlot& c, double floor) const {
  const double linear[3] = {SrgbToLinear(c.red), SrgbToLinear(c.green), SrgbToLinear(c.blue)};
  double least = RatioOfLuminances(LuminanceOfLinear(linear), m_otherLuminance);
  // Decoded once for every vision judged.
  for (int i = 0; i < m_seenCount && least >= floor; ++i) {
    const double ratio = RatioOfLuminances(RelativeLuminance(SimulateLinear(linear, m_seen[i])), m_otherSeenLuminance[i]);
    if (ratio < least) least = ratio;
  }
  return least;
}

namespace {

// The other members mean nothing until found is true. NearestPassingValue leaves distance at 0;
// its caller fills it in.
struct Candidate {
  bool found = false;
  ColorSlot color{0, 0, 0};
  double ratio = 0;
  double distance = 0;  // squared, in OKLab, from the text
};

double DistanceFrom(const ColorSlot& c, const double textLab[3]) {
  double lab[3];
  RgbToOkLab(c.red, c.green, c.blue, &lab[0], &lab[1], &lab[2]);
  return OkLabDistanceSquared(lab, textLab);
}

// Step 1: the text's hue and saturation, the nearest value that passes.
Candidate NearestPassingValue(int h, int s, int v, const ContrastJudge& judge, bool largeText) {
  Candidate best;
  int bestSteps = 0;
  for (int candidateV = 0; candidateV <= 255; ++candidateV) {
    int r, g, b;
    HsvToRgb(h, s, candidateV, &r, &g, &b);
    const ColorSlot candidate{r, g, b};
    const double ratio = judge.Lesser(candidate);
    if (JudgeContrast(ratio, largeText) == ContrastLevel::Fail) continue;
    const int steps = std::abs(candidateV - v);
    // With v = 100, passing values 90 and 110 are both 10 steps away, so the higher ratio decides;
    // if that is equal too, 90 stays because it came first.
    if (!best.found || steps < bestSteps || (steps == bestSteps && ratio > best.ratio)) {
      best.found = true;
      bestSteps = steps;
      best.ratio = ratio;
      best.color = candidate;
    }
  }
  return best;
}

// Step 2 and the fallback in one pass over the hue: the passing color
// nearest to the text in OKLab, and the color with the highest ratio.
void SearchHue(int h, const double textLab[3], const ContrastJudge& judge, bool largeText, Candidate* nearest,
               Candidate* highest) {
  for (int s = 0; s <= 255; ++s) {
    for (int v = 0; v <= 255; ++v) {
      int r, g, b;
      HsvToRgb(h, s, v, &r, &g, &b);
      const ColorSlot candidate{r, g, b};
      const double ratio = judge.Lesser(candidate);
      // Once something passes, highest is no longer updated, so it is the true maximum only if
      // nearest was never found.
      if (!nearest->found && ratio >= highest->ratio) {
        // Only needed while nothing passes; distances only for equals.
        const bool better = !highest->found || ratio > highest->ratio;
        const double distance = better ? 0 : DistanceFrom(candidate, textLab);
        if (better || distance < highest->distance) {
          highest->found = true;
          highest->ratio = ratio;
          highest->color = candidate;
          // A strictly higher ratio won without its distance, which is still stored here for later
          // candidates that equal it.
          highest->distance = better ? DistanceFrom(candidate, textLab) : distance;
        }
      }
      if (JudgeContrast(ratio, largeText) == ContrastLevel::Fail) continue;
      const double distance = DistanceFrom(candidate, textLab);
      if (!nearest->found || distance < nearest->distance ||
          (distance == nearest->distance && ratio > nearest->ratio)) {
        nearest->found = true;
        nearest->distance = distance;
        nearest->ratio = ratio;
        nearest->color = candidate;
      }
    }
  }
}

}  // namespace

AdjustOutcome AdjustTextToAA(const ColorSlot& text, const ColorSlot& background, bool largeText, ColorSlot* result,
                             Vision vision) {
  const ContrastJudge judge(background, vision);
  // The full ratio is needed, not LesserDownTo, because it is compared with highest.ratio below.
  const double now = judge.Lesser(text);
  if (JudgeContrast(now, largeText) != ContrastLevel::Fail) return AdjustOutcome::AlreadyPasses;

  int h, s, v;
  RgbToHsv(text.red, text.green, text.blue, &h, &s, &v);
  double textLab[3];
  RgbToOkLab(text.red, text.green, text.blue, &textLab[0], &textLab[1], &textLab[2]);

  Candidate sameSaturation = NearestPassingValue(h, s, v, judge, largeText);
  Candidate nearest, highest;
  SearchHue(h, textLab, judge, largeText, &nearest, &highest);

  AdjustOutcome outcome;
  ColorSlot chosen{};
  if (sameSaturation.found) {
    // Less than half as far: 4 d2^2 < d1^2 with squared distances.
    sameSaturation.distance = DistanceFrom(sameSaturation.color, textLab);
    // With d1 = 0.2, a d2 of 0.09 gives 0.0324 < 0.04 and wins; 0.11 gives 0.0484 and the
    // saturation is kept.
    if (nearest.found && 4.0 * nearest.distance < sameSaturation.distance) {
      outcome = AdjustOutcome::SaturationAndValueMoved;
      chosen = nearest.color;
    } else {
      outcome = AdjustOutcome::ValueMoved;
      chosen = sameSaturation.color;
    }
  } else if (nearest.found) {
    outcome = AdjustOutcome::SaturationAndValueMoved;
    chosen = nearest.color;
  } else if (highest.found && highest.ratio > now) {
    // Nothing passes, so an equal ratio is no reason to change the text.
    outcome = AdjustOutcome::Raised;
    chosen = highest.color;
  } else {
    return AdjustOutcome::NothingBetter;
  }
  if (result != nullptr) *result = chosen;
  return outcome;
}
