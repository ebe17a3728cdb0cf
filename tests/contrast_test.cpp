// Contrast judgement: luminance, ratio, its display, the verdict for normal
// and large text, OKLab, and the search for the nearest passing text color.
#include "color/contrast.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <ostream>
#include <random>
#include <string>

#include "color/color_slot.h"
#include "color/hex_notation.h"
#include "color/hsv.h"
#include "color/oklab.h"
#include "tests/vision_reference.h"

namespace {

// Each channel starts at -999, outside 0 to 255, so one that the parser leaves unwritten cannot
// pass for a real color in the comparisons.
ColorSlot Hex(const char* text) {
  ColorSlot c{-999, -999, -999};
  ParseHexText(text, &c.red, &c.green, &c.blue);
  return c;
}

bool Same(const ColorSlot& a, const ColorSlot& b) { return a.red == b.red && a.green == b.green && a.blue == b.blue; }

// The tests compare these words through EXPECT_STREQ, so a failure prints the level's name and not
// a bare number.
const char* Name(ContrastLevel level) {
  switch (level) {
    case ContrastLevel::Fail: return "Fail";
    case ContrastLevel::AA: return "AA";
    case ContrastLevel::AAA: return "AAA";
  }
  return "?";
}

const char* Name(AdjustOutcome outcome) {
  switch (outcome) {
    case AdjustOutcome::AlreadyPasses: return "AlreadyPasses";
    case AdjustOutcome::ValueMoved: return "ValueMoved";
    case AdjustOutcome::SaturationAndValueMoved: return "SaturationAndValueMoved";
    case AdjustOutcome::Raised: return "Raised";
    case AdjustOutcome::NothingBetter: return "NothingBetter";
  }
  // Reached only by a value that is none of the enumerators above; the mark then differs from
  // every expected name and the comparison fails.
  return "?";
}

}  // namespace

// ---------------------------------------------------------------- luminance

TEST(RelativeLuminance, WeighsTheLinearChannels) {
  struct Row {
    const char* name;
    ColorSlot color;
    double luminance;
  };
  // The weights add up to 1, so a grey's luminance is simply its linear channel: for grey 10 that
  // is 10 / 255 / 12.92 = 0.0030353.
  const Row rows[] = {
      {"black", {0, 0, 0}, 0.0},
      {"white", {255, 255, 255}, 1.0},
      {"red", {255, 0, 0}, 0.2126},
      {"green", {0, 255, 0}, 0.7152},
      {"blue", {0, 0, 255}, 0.0722},
      // c = 10/255 lies on the straight segment, 11/255 on the curve.
      {"grey 10, last on the straight segment", {10, 10, 10}, 0.0030352698},
      {"grey 11, first on the curve", {11, 11, 11}, 0.0033465358},
      {"grey 119", {119, 119, 119}, 0.1844749945},
      // What the typed text -F-1FF stores.
      {"typed -F and -1 are stored as 241 and 255", {241, 255, 255}, 0.9744077216},
      // No slot holds it, but the lookup must not run off its table.
      {"a channel past 255 counts as 255", {300, 0, 0}, 0.2126},
  };
  for (const Row& row : rows) {
    // The tolerance must stay below the gap that the rows around the bend of the curve are there
    // to tell apart; the greys are therefore given to ten decimals.
    EXPECT_NEAR(RelativeLuminance(row.color), row.luminance, 1e-8) << row.name;
  }
}

// ---------------------------------------------------------------- ratio

// The pairs every user meets first, with the text shown and the verdicts.
TEST(ContrastRatio, KnownPairsShowTruncatedAndJudge) {
  struct Row {
    const char* name;
    const char* text;
    const char* background;
    int shownHundredths;
    ContrastLevel normal;
    ContrastLevel large;
  };
  // The shown number is the ratio times 100, cut off. Red on blue: (0.2126 + 0.05) / (0.0722 +
  // 0.05) = 2.1489, so 214. White on black: 1.05 / 0.05 = 21, so 2100.
  const Row rows[] = {
      {"#777777 on white is 4.478, shown 4.47", "#777777", "#FFFFFF", 447, ContrastLevel::Fail, ContrastLevel::AA},
      {"#767676 on white", "#767676", "#FFFFFF", 454, ContrastLevel::AA, ContrastLevel::AAA},
      {"#595959 on white", "#595959", "#FFFFFF", 700, ContrastLevel::AAA, ContrastLevel::AAA},
      {"#949494 on white", "#949494", "#FFFFFF", 303, ContrastLevel::Fail, ContrastLevel::AA},
      {"black on white", "#000000", "#FFFFFF", 2100, ContrastLevel::AAA, ContrastLevel::AAA},
      {"white on black", "#FFFFFF", "#000000", 2100, ContrastLevel::AAA, ContrastLevel::AAA},
      {"red on blue", "#FF0000", "#0000FF", 214, ContrastLevel::Fail, ContrastLevel::Fail},
      {"a color on itself", "#3A7F22", "#3A7F22", 100, ContrastLevel::Fail, ContrastLevel::Fail},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const double ratio = ContrastRatio(Hex(row.text), Hex(row.background));
    // Text and background can trade places because the ratio puts the lighter of the two on top;
    // the message is printed only if they cannot.
    EXPECT_DOUBLE_EQ(ratio, ContrastRatio(Hex(row.background), Hex(row.text))) << "order matters";
    EXPECT_EQ(RatioHundredths(ratio), row.shownHundredths);
    EXPECT_STREQ(Name(JudgeContrast(ratio, false)), Name(row.normal));
    EXPECT_STREQ(Name(JudgeContrast(ratio, true)), Name(row.large));
  }
}

// A minus sign typed into a hex box stores the low byte (-F is 241), the
// color the preview draws.
TEST(ContrastRatio, TypedMinusSignsAreJudgedAsStored) {
  // The slots are given as already stored, and the typed form appears only in the row's name: -F
  // is -15, whose low byte is 256 - 15 = 241. The test covers the judgement, not the parsing.
  struct Row {
    const char* name;
    ColorSlot text;
    ColorSlot background;
    int shownHundredths;
    ContrastLevel normal;
  };
  const Row rows[] = {
      {"#-F0000 on white is #F10000", {241, 0, 0}, {255, 255, 255}, 443, ContrastLevel::Fail},
      {"#-F-F-F on black is #F1F1F1", {241, 241, 241}, {0, 0, 0}, 1859, ContrastLevel::AAA},
      {"a background typed -1-1-1 is white", {0, 0, 0}, {255, 255, 255}, 2100, ContrastLevel::AAA},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const double ratio = ContrastRatio(row.text, row.background);
    EXPECT_EQ(RatioHundredths(ratio), row.shownHundredths);
    EXPECT_STREQ(Name(JudgeContrast(ratio, false)), Name(row.normal));
  }
}

TEST(RatioHundredths, CutsOffAndNeverRoundsUp) {
  struct Row {
    double ratio;
    int hundredths;
  };
  // Rounding 4.499 up would show 4.50 beside a failing verdict. Cutting off gives 449, so a shown
  // 4.50 means that the threshold really is reached.
  const Row rows[] = {{4.478, 447}, {4.499, 449}, {4.5, 450}, {6.999, 699}, {1.0, 100}, {21.0, 2100}};
  for (const Row& row : rows) EXPECT_EQ(RatioHundredths(row.ratio), row.hundredths) << row.ratio;
}

// ---------------------------------------------------------------- verdict

TEST(JudgeContrast, ComparesTheUnroundedRatioWithTheThresholds) {
  struct Row {
    double ratio;
    bool large;
    ContrastLevel level;
  };
  // The thresholds belong to the better level: 4.5 is already AA and 7.0 already AAA. For large
  // text they are 3.0 and 4.5, so 4.499 fails as normal text but is AA as large.
  const Row rows[] = {
      {4.499, false, ContrastLevel::Fail}, {4.5, false, ContrastLevel::AA},    {6.999, false, ContrastLevel::AA},
      {7.0, false, ContrastLevel::AAA},    {2.999, true, ContrastLevel::Fail}, {3.0, true, ContrastLevel::AA},
      {4.499, true, ContrastLevel::AA},    {4.5, true, ContrastLevel::AAA},    {1.0, false, ContrastLevel::Fail},
      {21.0, true, ContrastLevel::AAA},
  };
  for (const Row& row : rows) {
    EXPECT_STREQ(Name(JudgeContrast(row.ratio, row.large)), Name(row.level))
        << row.ratio << (row.large ? " large" : " normal");
  }
}

TEST(IsLargeText, EighteenPointOrFourteenPointBold) {
  struct Row {
    const char* name;
    int pixels;
    int weight;
    bool large;
  };
  // The rows stand on both sides of each limit: 24 px is large at any weight, 19 px only from
  // weight 700. At 96 dpi, 14 pt is 14 * 96 / 72 = 18.67 px, which is why 18 px bold is still too
  // small.
  const Row rows[] = {
      {"18 pt regular", 24, 400, true},
      {"just under 18 pt", 23, 400, false},
      {"just under 18 pt, semi-bold", 23, 600, false},
      {"14 pt bold rounds up to 19 px", 19, 700, true},
      {"18 px bold is under 14 pt", 18, 700, false},
      {"19 px just under bold", 19, 699, false},
      {"19 px black weight", 19, 900, true},
      {"the dialog's 9 pt", 12, 400, false},
      {"no height", 0, 700, false},
      {"a height below zero", -30, 700, false},
  };
  // The size is taken as a positive pixel count, and -30 is not large. A caller holding a LOGFONT
  // height, negative when it gives the character height, has to negate it first.
  for (const Row& row : rows) EXPECT_EQ(IsLargeText(row.pixels, row.weight), row.large) << row.name;
}

// ---------------------------------------------------------------- OKLab

// Published reference values of the OKLab conversion.
TEST(RgbToOkLab, PublishedValues) {
  struct Row {
    const char* name;
    int r, g, b;
    double L, a, bLab;
  };
  // White and black have a and b at 0, as greys do in this space; the three primaries exercise
  // every column of the conversion's first matrix.
  const Row rows[] = {
      {"white", 255, 255, 255, 1.0, 0.0, 0.0},
      {"black", 0, 0, 0, 0.0, 0.0, 0.0},
      {"red", 255, 0, 0, 0.627955, 0.224863, 0.125846},
      {"green", 0, 255, 0, 0.866440, -0.233888, 0.179498},
      {"blue", 0, 0, 255, 0.452014, -0.032457, -0.311528},
      // No slot holds it; the conversion holds it at the nearer end.
      {"a channel below 0 counts as 0", -1, -1, -1, 0.0, 0.0, 0.0},
  };
  for (const Row& row : rows) {
    double L, a, bLab;
    RgbToOkLab(row.r, row.g, row.b, &L, &a, &bLab);
    // The expected values carry six decimals, so 1e-4 leaves room for their rounding and still
    // catches a wrong coefficient or a swapped axis.
    EXPECT_NEAR(L, row.L, 1e-4) << row.name;
    EXPECT_NEAR(a, row.a, 1e-4) << row.name;
    EXPECT_NEAR(bLab, row.bLab, 1e-4) << row.name;
  }
}

// ---------------------------------------------------------------- adjusting

namespace {

// Gives a color as text, so that results can be compared with the rows' hex strings and a failure
// shows both colors readably.
std::string Shown(const ColorSlot& c) {
  char text[32];
  FormatHexColor(text, sizeof text, c.red, c.green, c.blue);
  return text;
}

// An independent reading of the two searches, over every candidate, with
// its own WCAG 2 ratio and OKLab.
struct Reference {
  // Filled once for all 256 channel values, since the exhaustive search judges 65536 candidates
  // for a pair and a std::pow for each channel would dominate its run time.
  double linear[256];
  Reference() {
    for (int v = 0; v < 256; ++v) {
      const double c = v / 255.0;
      // The two pieces meet between 10 and 11: 10 / 255 = 0.0392 takes the straight segment, 11 /
      // 255 = 0.0431 the power curve.
      linear[v] = c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    }
  }
  // Indexes the table without a bounds check, so each channel must lie in 0 to 255. Colors from
  // AdjustTextToAA have to be range checked before they come here.
  double Luminance(const ColorSlot& c) const {
    return 0.2126 * linear[c.red] + 0.7152 * linear[c.green] + 0.0722 * linear[c.blue];
  }
  double Ratio(const ColorSlot& a, const ColorSlot& b) const {
    const double x = Luminance(a), y = Luminance(b);
    // Taking the larger luminance on top makes the order of the arguments irrelevant and the
    // result at least 1. The 0.05 also keeps the divisor above zero for black.
    return (std::max(x, y) + 0.05) / (std::min(x, y) + 0.05);
  }
  // Goes from linear RGB to cone responses, takes their cube roots, then mixes those into L, a and
  // b. Each row of the first matrix adds up to 1, so white gives responses of 1, 1, 1; the second
  // matrix turns those into L = 1 with a and b at 0, within rounding.
  std::array<double, 3> Lab(const ColorSlot& c) const {
    static const double toLms[3][3] = {{0.4122214708, 0.5363325363, 0.0514459929},
                                       {0.2119034982, 0.6806995451, 0.1073969566},
                                       {0.0883024619, 0.2817188376, 0.6299787005}};
    static const double toLab[3][3] = {{0.2104542553, 0.7936177850, -0.0040720468},
                                       {1.9779984951, -2.4285922050, 0.4505937099},
                                       {0.0259040371, 0.7827717662, -0.8086757660}};
    const double rgb[3] = {linear[c.red], linear[c.green], linear[c.blue]};
    double lms[3];
    for (int i = 0; i < 3; ++i) lms[i] = std::cbrt(toLms[i][0] * rgb[0] + toLms[i][1] * rgb[1] + toLms[i][2] * rgb[2]);
    std::array<double, 3> lab{};
    for (int i = 0; i < 3; ++i) lab[i] = toLab[i][0] * lms[0] + toLab[i][1] * lms[1] + toLab[i][2] * lms[2];
    return lab;
  }
  double Distance(const ColorSlot& a, const ColorSlot& b) const { return Distance(a, Lab(b)); }
  // Takes the second color already converted, so a scan over many candidates converts the fixed
  // text color once and not for each of them.
  double Distance(const ColorSlot& a, const std::array<double, 3>& y) const {
    const auto x = Lab(a);
    return std::sqrt((x[0] - y[0]) * (x[0] - y[0]) + (x[1] - y[1]) * (x[1] - y[1]) + (x[2] - y[2]) * (x[2] - y[2]));
  }
  bool Passes(const ColorSlot& c, const ColorSlot& background, bool large) const {
    // Uses the unrounded ratio with no tolerance: exactly 3.0 or 4.5 passes.
    return Ratio(c, background) >= (large ? 3.0 : 4.5);
  }
};

// Built at the first call and then shared, so the table is computed once however many pairs are
// judged.
const Reference& Ref() {
  static const Reference ref;
  return ref;
}

}  // namespace

// Step 1 keeps hue and saturation; only where no value passes, step 2 takes
// the passing color of the hue nearest to the text in OKLab.
TEST(AdjustTextToAA, NearestPassingTextColor) {
  struct Row {
    const char* name;
    const char* text;
    const char* background;
    bool large;
    AdjustOutcome outcome;
    const char* result;  // unless AlreadyPasses
    int shownHundredths;
  };
  const AdjustOutcome passes = AdjustOutcome::AlreadyPasses, value = AdjustOutcome::ValueMoved,
                      hue = AdjustOutcome::SaturationAndValueMoved;
  const Row rows[] = {
      {"#777777 on white darkens one step", "#777777", "#FFFFFF", false, value, "#767676", 454},
      // Keeping the saturation would give #010101, 0.892 away in OKLab; the
      // pale yellow lies 0.130 away, less than half as far.
      {"yellow on rose pales instead of going black", "#F6F563", "#C8485F", false, hue, "#FFFEDD", 450},
      {"yellow on white darkens", "#FFFF00", "#FFFFFF", false, value, "#7A7B00", 450},
      {"green on grey darkens", "#008000", "#808080", false, value, "#001D00", 452},
      {"red on blue lightens towards white", "#FF0000", "#0000FF", false, hue, "#FFA3A3", 450},
      {"red on blue, large text", "#FF0000", "#0000FF", true, hue, "#FF6666", 300},
      {"blue on grey lightens", "#3366CC", "#666666", false, hue, "#D8E5FF", 453},
      {"#949494 on white darkens to the first passing grey", "#949494", "#FFFFFF", false, value, "#767676", 454},
      {"#949494 on white passes as large text", "#949494", "#FFFFFF", true, passes, "", 303},
      {"#767676 on white is AA already", "#767676", "#FFFFFF", false, passes, "", 454},
      {"red on white keeps its hue", "#FF0000", "#FFFFFF", false, value, "#EE0000", 453},
      {"grey on black brightens", "#202020", "#000000", false, value, "#757575", 455},
      // Both ways lie 125 steps from #818181: #040404 gives 4.51, #FEFEFE 4.50.
      {"tie goes to the darker, higher ratio", "#818181", "#767676", false, value, "#040404", 451},
      // Both ways lie 84 steps from #595959: #050505 gives 3.001, #ADADAD 3.026.
      {"tie goes to the lighter, higher ratio", "#595959", "#5B5B5B", true, value, "#ADADAD", 302},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // No real color has these channels, so any write by AdjustTextToAA shows, even one that merely
    // copies the text color.
    const ColorSlot untouched{-999, -999, -999};
    ColorSlot result = untouched;
    const AdjustOutcome outcome = AdjustTextToAA(Hex(row.text), Hex(row.background), row.large, &result);
    ASSERT_STREQ(Name(outcome), Name(row.outcome));
    if (outcome == AdjustOutcome::AlreadyPasses) {
      EXPECT_TRUE(Same(result, untouched)) << "result written although nothing changes";
      // The text itself stays in use, so it stands in for the result and the ratio check below
      // serves every row.
      result = Hex(row.text);
    } else {
      EXPECT_EQ(Shown(result), row.result);
    }
    // Worked out again from the final 8-bit color, so channel rounding cannot hide a result that
    // slips below the threshold.
    EXPECT_EQ(RatioHundredths(ContrastRatio(result, Hex(row.background))), row.shownHundredths);
  }
}

// Texts typed with minus signs: the search starts from the stored color
// (-F as 241), the one the preview draws.
TEST(AdjustTextToAA, StartsFromTheStoredTypedColor) {
  struct Row {
    const char* name;
    ColorSlot text;
    ColorSlot background;
    AdjustOutcome outcome;
    ColorSlot result;  // unless AlreadyPasses
  };
  const Row rows[] = {
      {"#-F0000 on white: #F10000 darkens", {241, 0, 0}, {255, 255, 255}, AdjustOutcome::ValueMoved, {0xEE, 0, 0}},
      {"#-F-F-F on black is #F1F1F1, AAA", {241, 241, 241}, {0, 0, 0}, AdjustOutcome::AlreadyPasses, {}},
      {"#-F-F-F on white: #F1F1F1 darkens",
       {241, 241, 241},
       {255, 255, 255},
       AdjustOutcome::ValueMoved,
       {0x76, 0x76, 0x76}},
      {"on a background typed as #-F-F-F",
       {0xF0, 0xF0, 0xF0},
       {241, 241, 241},
       AdjustOutcome::ValueMoved,
       {0x6E, 0x6E, 0x6E}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    ColorSlot result{-999, -999, -999};
    ASSERT_STREQ(Name(AdjustTextToAA(row.text, row.background, false, &result)), Name(row.outcome));
    // Nothing is written in this case, so result still holds -999 and there is no color to
    // compare.
    if (row.outcome == AdjustOutcome::AlreadyPasses) continue;
    EXPECT_EQ(Shown(result), Shown(row.result));
  }
}

// Random pairs, judged against the reference: 調整 always ends at AA or
// better, each step gives what a search over every candidate gives, and
// step 2's color is taken only where it lies less than half as far from the
// text as step 1's.
TEST(AdjustTextToAA, AgreesWithAnExhaustiveSearchOnRandomPairs) {
  const Reference& ref = Ref();
  // The fixed seed repeats the same pairs on each run with one standard library. The
  // distribution's mapping is left to the library, so another one may draw other pairs; the counts
  // at the end are therefore mostly lower limits.
  std::mt19937 random(20260417);
  std::uniform_int_distribution<int> channel(0, 255);
  // One counter for each of the five outcomes, indexed by the enumerator's number. A further
  // outcome needs a larger array, or the increment below could write past its end.
  int steps[5] = {0, 0, 0, 0, 0};
  int keptSaturation = 0;
  for (int n = 0; n < 1500; ++n) {
    // Braces evaluate their items from left to right, so the draws always go to red, green, blue
    // in that order and the sequence stays repeatable.
    const ColorSlot text{channel(random), channel(random), channel(random)};
    const ColorSlot background{channel(random), channel(random), channel(random)};
    const bool large = n % 4 == 0;
    SCOPED_TRACE(Shown(text) + " on " + Shown(background) + (large ? " large" : ""));
    ColorSlot result{-999, -999, -999};
    const AdjustOutcome outcome = AdjustTextToAA(text, background, large, &result);
    // Counted before any of the continue statements, so every pair is included whichever branch
    // judges it.
    ++steps[int(outcome)];
    if (ref.Passes(text, background, large)) {
      ASSERT_EQ(outcome, AdjustOutcome::AlreadyPasses);
      continue;
    }
    // Must come before the reference sees the color, because its table lookup has no bounds check.
    // It also catches a result still holding -999.
    for (int c : {result.red, result.green, result.blue}) ASSERT_TRUE(c >= 0 && c <= 255) << Shown(result);
    ASSERT_TRUE(ref.Passes(result, background, large)) << Shown(result);

    int h, s, v;
    RgbToHsv(text.red, text.green, text.blue, &h, &s, &v);
    // Values lie at most 255 apart, so 256 remains only if no value passes at the text's own hue
    // and saturation.
    int bestStep = 256;
    for (int to = 0; to <= 255; ++to) {
      ColorSlot c{};
      HsvToRgb(h, s, to, &c.red, &c.green, &c.blue);
      if (ref.Passes(c, background, large)) bestStep = std::min(bestStep, std::abs(to - v));
    }
    // The smallest OKLab distance over the whole 256 by 256 plane of saturation and value at this
    // hue. The plane includes the text's own saturation, so where step 1 finds a color, this is
    // never farther away than that color.
    double nearest = 1e9;
    const std::array<double, 3> textLab = ref.Lab(text);
    for (int sat = 0; sat <= 255; ++sat) {
      for (int to = 0; to <= 255; ++to) {
        ColorSlot c{};
        HsvToRgb(h, sat, to, &c.red, &c.green, &c.blue);
        if (ref.Passes(c, background, large)) nearest = std::min(nearest, ref.Distance(c, textLab));
      }
    }
    if (bestStep <= 255) {
      // Step 1's color: the nearest passing value, and of two at the same
      // distance the higher ratio.
      double bestRatio = 0;
      ColorSlot stepOne{};
      // At most two values lie bestStep away, and one may fall outside the range or fail. For
      // #818181 on #767676, v is 129 and bestStep 125, giving 4 and 254; both pass, and 4 wins
      // with 4.51 over 4.50.
      for (int to : {v - bestStep, v + bestStep}) {
        if (to < 0 || to > 255) continue;
        ColorSlot c{};
        HsvToRgb(h, s, to, &c.red, &c.green, &c.blue);
        if (ref.Passes(c, background, large) && ref.Ratio(c, background) > bestRatio) {
          bestRatio = ref.Ratio(c, background);
          stepOne = c;
        }
      }
      const double stepOneDistance = ref.Distance(stepOne, text);
      // Too close to call in floating point: either answer is right.
      if (std::abs(nearest - stepOneDistance / 2) < 1e-9) continue;
      // Step 2 has to be less than half as far to win. For yellow on rose, 0.130 is below 0.892 /
      // 2 = 0.446, so the saturation is given up; had it been 0.5, step 1's color would stand.
      if (nearest >= stepOneDistance / 2) {
        ++keptSaturation;
        ASSERT_EQ(outcome, AdjustOutcome::ValueMoved);
        // Compares the ratio and not the color, so either of two equally near values with the same
        // ratio is accepted.
        EXPECT_DOUBLE_EQ(ref.Ratio(result, background), bestRatio) << Shown(result);
        continue;
      }
    }
    // Reached in two ways: no value passes at the text's saturation, or the nearest one lies more
    // than twice as far away as the best color of the hue.
    ASSERT_EQ(outcome, AdjustOutcome::SaturationAndValueMoved);
    // Compares distances, so any of several equally near colors is accepted; the membership check
    // below then ties the color to the hue.
    EXPECT_NEAR(ref.Distance(result, text), nearest, 1e-9) << Shown(result);
    int rh, rs, rv;
    RgbToHsv(result.red, result.green, result.blue, &rh, &rs, &rv);
    bool ofTheHue = false;
    // Looks for the result among the hue's colors at its own value instead of comparing rh with h.
    // Integer channels blur the hue of dark and pale colors, and a grey has none, so the two
    // numbers may differ for a correct result.
    for (int sat = 0; sat <= 255 && !ofTheHue; ++sat) {
      ColorSlot c{};
      HsvToRgb(h, sat, rv, &c.red, &c.green, &c.blue);
      ofTheHue = Same(c, result);
    }
    EXPECT_TRUE(ofTheHue) << Shown(result) << " is not a color of hue " << h;
  }
  // The sample reaches every branch.
  EXPECT_GT(steps[int(AdjustOutcome::AlreadyPasses)], 100);
  // These lower limits fail the test if the sample stops exercising a branch, in which case the
  // checks inside the loop would pass without proving anything.
  EXPECT_GT(steps[int(AdjustOutcome::ValueMoved)], 100);
  EXPECT_EQ(keptSaturation, steps[int(AdjustOutcome::ValueMoved)]);
  // The hardest background has (L + 0.05) squared = 1.05 * 0.05, so L + 0.05 = 0.2291, and black
  // and white both reach 4.58 there, above 4.5. Every hue contains both, at value 0 and at
  // saturation 0 with value 255, so a passing color always exists.
  EXPECT_EQ(steps[int(AdjustOutcome::Raised)] + steps[int(AdjustOutcome::NothingBetter)], 0)
      << "in normal vision black or white always passes";
  EXPECT_GT(steps[int(AdjustOutcome::SaturationAndValueMoved)], 50);
}

// ---------------------------------------------------------------- by vision

// 調整 judged by the lesser of the real and the seen ratio.
TEST(AdjustTextToAA, ReachesAAForTheVisionChosen) {
  struct Row {
    const char* name;
    ColorSlot text, background;
    Vision vision;
    AdjustOutcome outcome;
    const char* result;  // unless nothing changes
  };
  const Row rows[] = {
      {"red on black passes in normal vision", {255, 0, 0}, {0, 0, 0}, Vision::Normal, AdjustOutcome::AlreadyPasses, ""},
      {"red on black, 3.08 for protans, pales", {255, 0, 0}, {0, 0, 0}, Vision::Protan,
       AdjustOutcome::SaturationAndValueMoved, "#FF5050"},
      {"red on black passes for deutans", {255, 0, 0}, {0, 0, 0}, Vision::Deutan, AdjustOutcome::AlreadyPasses, ""},
      {"grey on white darkens as in normal vision", {0x94, 0x94, 0x94}, {255, 255, 255}, Vision::Tritan,
       AdjustOutcome::ValueMoved, "#767676"},
      // No red, grey or pink passes on #BB6600 for protans: the highest
      // lesser ratio of the hue is taken, and says 不可 honestly.
      {"grey on #BB6600 for protans: the best there is", {0x80, 0x80, 0x80}, {0xBB, 0x66, 0x00}, Vision::Protan,
       AdjustOutcome::Raised, "#040000"},
      {"and from there nothing better", {0x04, 0, 0}, {0xBB, 0x66, 0x00}, Vision::Protan,
       AdjustOutcome::NothingBetter, ""},
      // For everyone at once: the least of the four ratios decides.
      {"#3366CC on white passes for everyone", {0x33, 0x66, 0xCC}, {255, 255, 255}, Vision::Everyone,
       AdjustOutcome::AlreadyPasses, ""},
      {"red on black for everyone pales until protans read AA", {255, 0, 0}, {0, 0, 0}, Vision::Everyone,
       AdjustOutcome::SaturationAndValueMoved, "#FF5050"},
      {"green on maroon for everyone lightens", {0, 0x80, 0}, {0x80, 0, 0}, Vision::Everyone,
       AdjustOutcome::ValueMoved, "#01D500"},
      {"grey on #BB6600 for everyone: the best there is", {0x80, 0x80, 0x80}, {0xBB, 0x66, 0x00},
       Vision::Everyone, AdjustOutcome::Raised, "#040000"},
      {"and for everyone nothing better from there", {0x04, 0, 0}, {0xBB, 0x66, 0x00}, Vision::Everyone,
       AdjustOutcome::NothingBetter, ""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    ColorSlot result{-999, -999, -999};
    // Judged as normal text in every row, so the goal is 4.5 throughout. The vision comes last,
    // and the calls in the tests above leave it out.
    const AdjustOutcome outcome = AdjustTextToAA(row.text, row.background, false, &result, row.vision);
    ASSERT_STREQ(Name(outcome), Name(row.outcome));
    // NothingBetter leaves the result unwritten just as AlreadyPasses does, so a caller must look
    // at the outcome before using the color.
    if (outcome == AdjustOutcome::AlreadyPasses || outcome == AdjustOutcome::NothingBetter) {
      EXPECT_EQ(result.red, -999) << "result written although nothing changes";
      continue;
    }
    EXPECT_EQ(Shown(result), row.result);
    const double lesser = LesserRatio(result, row.background, row.vision);
    // Among the outcomes that write a color, Raised is the one that ends below AA; the two moved
    // outcomes must reach it. The equality checks both directions at once.
    EXPECT_EQ(JudgeContrast(lesser, false) != ContrastLevel::Fail, outcome != AdjustOutcome::Raised) << lesser;
  }
}

// For every vision, 全員 too, random pairs against a brute force over the text's hue
// with the independent simulation: the lesser ratio never drops, and AA is
// reached wherever some color of the hue reaches it.
TEST(AdjustTextToAA, NeverLowersTheLesserRatioAndReachesAAWhereTheHueCan) {
  using vision_reference::Lesser;
  std::mt19937 random(31337);
  std::uniform_int_distribution<int> channel(0, 255);
  int raised = 0, reached = 0;
  for (Vision vision : {Vision::Protan, Vision::Deutan, Vision::Tritan, Vision::Everyone}) {
    // Forty pairs for each of four visions, far fewer than in the normal-vision test, since every
    // one of a pair's 65536 candidates goes through the vision simulation.
    for (int n = 0; n < 40; ++n) {
      // Every fourth text a grey, where the hue has the fewest colors.
      ColorSlot text{channel(random), channel(random), channel(random)};
      if (n % 4 == 0) text.green = text.blue = text.red;
      const ColorSlot background{channel(random), channel(random), channel(random)};
      // Fives against the greys' fours, so large and normal text both meet greys and colors; at n
      // = 0 and 20 a grey is judged as large text.
      const bool large = n % 5 == 0;
      const double aa = large ? 3.0 : 4.5;
      SCOPED_TRACE(Shown(text) + " on " + Shown(background) + " vision " + std::to_string(int(vision)));
      // Starts as the text, not as -999: an outcome that writes nothing then leaves after equal to
      // before, and the check that the ratio never drops holds for every outcome without a special
      // case.
      ColorSlot result = text;
      const AdjustOutcome outcome = AdjustTextToAA(text, background, large, &result, vision);
      const double before = Lesser(text, background, vision), after = Lesser(result, background, vision);
      // The slack covers rounding only; a real loss of contrast, even where AA is out of reach,
      // fails here.
      ASSERT_GE(after, before - 1e-9) << Shown(result);
      if (outcome == AdjustOutcome::AlreadyPasses) {
        EXPECT_GE(before, aa - 1e-9);
        continue;
      }
      int h, s, v;
      RgbToHsv(text.red, text.green, text.blue, &h, &s, &v);
      // The highest lesser ratio that any saturation and value of this hue can give, which decides
      // below whether AA could be asked for at all.
      double best = 0;
      for (int sat = 0; sat <= 255; ++sat) {
        for (int to = 0; to <= 255; ++to) {
          ColorSlot c{};
          HsvToRgb(h, sat, to, &c.red, &c.green, &c.blue);
          best = std::max(best, Lesser(c, background, vision));
        }
      }
      // The hue counts as able only when clearly above the threshold. A best within 1e-6 of it
      // could fall either way between two separate computations, so it goes to the other branch,
      // which asks just for the highest ratio.
      if (best >= aa + 1e-6) {
        ++reached;
        EXPECT_GE(after, aa - 1e-9) << Shown(result) << " fails although the hue reaches " << best;
      } else {
        ++raised;
        EXPECT_NE(outcome, AdjustOutcome::ValueMoved);
        // The text's own ratio takes part because a color rebuilt from integer hue, saturation and
        // value can differ slightly from the original, so the text may beat every candidate and is
        // then the one to keep.
        EXPECT_NEAR(after, std::max(best, before), 1e-6) << Shown(result) << ": the highest of the hue";
      }
    }
  }
  // Both branches must have been met, or the loop would have proved only one half of what the
  // test's name promises.
  EXPECT_GT(reached, 20);
  EXPECT_GT(raised, 0) << "the sample meets a pair no color of the hue can fix";
}
