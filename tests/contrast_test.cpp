// Contrast judgement: luminance, ratio, its display, the verdict for normal
// and large text, and the search for the nearest passing text color.
#include "color/contrast.h"

#include <gtest/gtest.h>

#include <ostream>

#include "color/color_slot.h"
#include "color/hex_notation.h"

namespace {

ColorSlot Hex(const char* text) {
  ColorSlot c{-999, -999, -999};
  ParseHexText(text, &c.red, &c.green, &c.blue);
  return c;
}

bool Same(const ColorSlot& a, const ColorSlot& b) { return a.red == b.red && a.green == b.green && a.blue == b.blue; }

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
    case AdjustOutcome::Adjusted: return "Adjusted";
    case AdjustOutcome::Impossible: return "Impossible";
  }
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
      {"negative channels count as 0", {-15, -1, 255}, 0.0722},
      {"channels above 255 count as 255", {300, 0, 0}, 0.2126},
  };
  for (const Row& row : rows) {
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
    EXPECT_DOUBLE_EQ(ratio, ContrastRatio(Hex(row.background), Hex(row.text))) << "order matters";
    EXPECT_EQ(RatioHundredths(ratio), row.shownHundredths);
    EXPECT_STREQ(Name(JudgeContrast(ratio, false)), Name(row.normal));
    EXPECT_STREQ(Name(JudgeContrast(ratio, true)), Name(row.large));
  }
}

TEST(ContrastRatio, NegativeChannelsAreJudgedAsZero) {
  const ColorSlot white{255, 255, 255};
  EXPECT_DOUBLE_EQ(ContrastRatio({-15, -15, -15}, white), 21.0);
  EXPECT_DOUBLE_EQ(ContrastRatio({-15, 0, 255}, white), ContrastRatio({0, 0, 255}, white));
}

TEST(RatioHundredths, CutsOffAndNeverRoundsUp) {
  struct Row {
    double ratio;
    int hundredths;
  };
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
  for (const Row& row : rows) EXPECT_EQ(IsLargeText(row.pixels, row.weight), row.large) << row.name;
}

// ---------------------------------------------------------------- adjusting

TEST(AdjustTextToAA, NearestValueThatReachesAA) {
  struct Row {
    const char* name;
    const char* text;
    const char* background;
    bool large;
    AdjustOutcome outcome;
    const char* result;  // for Adjusted
  };
  const Row rows[] = {
      {"#777777 on white darkens one step", "#777777", "#FFFFFF", false, AdjustOutcome::Adjusted, "#767676"},
      {"#949494 on white darkens to the first passing grey", "#949494", "#FFFFFF", false, AdjustOutcome::Adjusted,
       "#767676"},
      {"#949494 on white passes as large text", "#949494", "#FFFFFF", true, AdjustOutcome::AlreadyPasses, ""},
      {"#595959 on white is AAA already", "#595959", "#FFFFFF", false, AdjustOutcome::AlreadyPasses, ""},
      {"black on white is AAA already", "#000000", "#FFFFFF", false, AdjustOutcome::AlreadyPasses, ""},
      {"#767676 on white is AA already", "#767676", "#FFFFFF", false, AdjustOutcome::AlreadyPasses, ""},
      {"red on white keeps its hue", "#FF0000", "#FFFFFF", false, AdjustOutcome::Adjusted, "#EE0000"},
      {"grey on black brightens", "#202020", "#000000", false, AdjustOutcome::Adjusted, "#757575"},
      {"red on blue cannot reach AA", "#FF0000", "#0000FF", false, AdjustOutcome::Impossible, ""},
      {"red on blue cannot reach large AA", "#FF0000", "#0000FF", true, AdjustOutcome::Impossible, ""},
      // Both ways lie 125 steps from #818181: #040404 gives 4.51, #FEFEFE 4.50.
      {"tie goes to the darker, higher ratio", "#818181", "#767676", false, AdjustOutcome::Adjusted, "#040404"},
      // Both ways lie 84 steps from #595959: #050505 gives 3.001, #ADADAD 3.026.
      {"tie goes to the lighter, higher ratio", "#595959", "#5B5B5B", true, AdjustOutcome::Adjusted, "#ADADAD"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const ColorSlot untouched{-999, -999, -999};
    ColorSlot result = untouched;
    const AdjustOutcome outcome = AdjustTextToAA(Hex(row.text), Hex(row.background), row.large, &result);
    ASSERT_STREQ(Name(outcome), Name(row.outcome));
    if (outcome == AdjustOutcome::Adjusted) {
      char shown[32];
      FormatHexColor(shown, sizeof shown, result.red, result.green, result.blue);
      EXPECT_STREQ(shown, row.result);
      EXPECT_NE(JudgeContrast(ContrastRatio(result, Hex(row.background)), row.large), ContrastLevel::Fail);
    } else {
      EXPECT_TRUE(Same(result, untouched)) << "result written although nothing changes";
    }
  }
}

// Hex editing can leave channels below zero, which pushes saturation far out
// of its range; the color stored is the one judged, within 0..255.
TEST(AdjustTextToAA, NegativeChannelsGiveAColorInRange) {
  struct Row {
    const char* name;
    ColorSlot text;
    ColorSlot background;
  };
  const Row rows[] = {
      {"all channels negative on black", {-15, -15, -15}, {0, 0, 0}},
      {"saturation far out of range on white", {1, -15, 0}, {255, 255, 255}},
      {"saturation far out of range on black", {1, -15, 0}, {0, 0, 0}},
      {"negative text on a negative background", {-3, -15, 0}, {-15, -15, 2}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    ColorSlot result{-999, -999, -999};
    const AdjustOutcome outcome = AdjustTextToAA(row.text, row.background, false, &result);
    if (outcome != AdjustOutcome::Adjusted) continue;
    for (int channel : {result.red, result.green, result.blue}) {
      EXPECT_GE(channel, 0);
      EXPECT_LE(channel, 255);
    }
    EXPECT_GE(ContrastRatio(result, row.background), 4.5);
  }
  ColorSlot result{};
  ASSERT_EQ(AdjustTextToAA({-15, -15, -15}, {0, 0, 0}, false, &result), AdjustOutcome::Adjusted);
  EXPECT_TRUE(Same(result, ColorSlot{117, 117, 117})) << "the first grey reaching 4.5 on black";
}
