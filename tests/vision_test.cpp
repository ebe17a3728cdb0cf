// Colors as people with a dichromacy see them, the lesser-ratio judgement
// built on them, and the verdicts of each bar's positions.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "color/bar_judgement.h"
#include "color/contrast.h"
#include "color/hsv.h"
#include "color/srgb.h"
#include "color/vision.h"
#include "tests/vision_reference.h"

namespace {

const char* Name(Vision v) {
  switch (v) {
    case Vision::Normal: return "normal";
    case Vision::Protan: return "protan";
    case Vision::Deutan: return "deutan";
    case Vision::Tritan: return "tritan";
  }
  return "?";
}

std::string Hex(const ColorSlot& c) {
  char text[16];
  std::snprintf(text, sizeof text, "#%02X%02X%02X", c.red & 255, c.green & 255, c.blue & 255);
  return text;
}

int Hundredths(double ratio) { return RatioHundredths(ratio); }

const Vision kDichromacies[] = {Vision::Protan, Vision::Deutan, Vision::Tritan};

}  // namespace

// ---------------------------------------------------------------- encoding

TEST(LinearToSrgb8, RoundsTheEncodingAndClamps) {
  for (int v = 0; v < 256; ++v) ASSERT_EQ(LinearToSrgb8(SrgbToLinear(v)), v) << v;
  // Halfway between two codes in the encoding rounds up, just below down.
  const auto decodeHalf = [](double code) {
    const double c = code / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
  };
  EXPECT_EQ(LinearToSrgb8(decodeHalf(100.5) * (1 + 1e-12)), 101);
  EXPECT_EQ(LinearToSrgb8(decodeHalf(100.5) * (1 - 1e-9)), 100);
  EXPECT_EQ(LinearToSrgb8(decodeHalf(0.5) * (1 - 1e-9)), 0);
  EXPECT_EQ(LinearToSrgb8(-0.2), 0);
  EXPECT_EQ(LinearToSrgb8(1.3), 255);
  EXPECT_EQ(LinearToSrgb8(std::nan("")), 0);
}

// ---------------------------------------------------------------- simulation

// The papers' figures for red and a mid blue, each channel within one step.
TEST(SimulateVision, PublishedVectors) {
  struct Row {
    ColorSlot color;
    Vision vision;
    ColorSlot seen;
  };
  const Row rows[] = {
      {{255, 0, 0}, Vision::Protan, {0x5E, 0x5E, 0x0C}}, {{255, 0, 0}, Vision::Deutan, {0x93, 0x93, 0x00}},
      {{255, 0, 0}, Vision::Tritan, {0xFF, 0x00, 0x4D}}, {{0x33, 0x66, 0xCC}, Vision::Protan, {0x61, 0x61, 0xCB}},
      {{0x33, 0x66, 0xCC}, Vision::Deutan, {0x5A, 0x5A, 0xCC}},
      {{0x33, 0x66, 0xCC}, Vision::Tritan, {0x00, 0x77, 0x91}},
  };
  for (const Row& row : rows) {
    const ColorSlot got = SimulateVision(row.color, row.vision);
    SCOPED_TRACE(Hex(row.color) + " " + Name(row.vision) + " gives " + Hex(got));
    EXPECT_LE(std::abs(got.red - row.seen.red), 1);
    EXPECT_LE(std::abs(got.green - row.seen.green), 1);
    EXPECT_LE(std::abs(got.blue - row.seen.blue), 1);
  }
}

// White, black and every grey look the same to everyone; Normal is the color
// itself.
TEST(SimulateVision, NeutralsAndNormalVisionAreUnchanged) {
  for (Vision vision : {Vision::Normal, Vision::Protan, Vision::Deutan, Vision::Tritan}) {
    for (int v = 0; v < 256; ++v) {
      const ColorSlot grey = SimulateVision(ColorSlot{v, v, v}, vision);
      ASSERT_TRUE(grey.red == v && grey.green == v && grey.blue == v) << Name(vision) << " " << v << " -> " << Hex(grey);
    }
  }
  const ColorSlot same = SimulateVision(ColorSlot{241, 44, 7}, Vision::Normal);
  EXPECT_EQ(Hex(same), "#F12C07");
}

// Random colors against the independent reading: every channel the same.
TEST(SimulateVision, AgreesWithAnIndependentImplementation) {
  std::mt19937 random(4242);
  std::uniform_int_distribution<int> channel(0, 255);
  int tritanSides[2] = {0, 0};
  for (int n = 0; n < 400; ++n) {
    const ColorSlot c{channel(random), channel(random), channel(random)};
    for (Vision vision : kDichromacies) {
      const ColorSlot got = SimulateVision(c, vision);
      const ColorSlot want = vision_reference::Simulate(c, vision);
      ASSERT_TRUE(got.red == want.red && got.green == want.green && got.blue == want.blue)
          << Hex(c) << " " << Name(vision) << ": " << Hex(got) << ", expected " << Hex(want);
    }
    const double side = 0.03901 * vision_reference::Decode(c.red) - 0.02788 * vision_reference::Decode(c.green) -
                        0.01113 * vision_reference::Decode(c.blue);
    ++tritanSides[side >= 0 ? 0 : 1];
  }
  // Both of the tritan half-planes were exercised.
  EXPECT_GT(tritanSides[0], 50);
  EXPECT_GT(tritanSides[1], 50);
}

// ---------------------------------------------------------------- lesser ratio

TEST(LesserRatio, TheWorseOfTheRealAndTheSeenPair) {
  struct Row {
    const char* name;
    ColorSlot a, b;
    Vision vision;
    int hundredths;
  };
  const Row rows[] = {
      {"red on black", {255, 0, 0}, {0, 0, 0}, Vision::Normal, 525},
      {"red on black, protan sees #5E5E0C", {255, 0, 0}, {0, 0, 0}, Vision::Protan, 308},
      {"red on black, deutan: the real pair is the worse", {255, 0, 0}, {0, 0, 0}, Vision::Deutan, 525},
      {"white on black in tritan", {255, 255, 255}, {0, 0, 0}, Vision::Tritan, 2100},
      {"greys keep their ratio", {0x76, 0x76, 0x76}, {255, 255, 255}, Vision::Protan, 454},
      {"#3366CC on white, tritan sees #007791", {0x33, 0x66, 0xCC}, {255, 255, 255}, Vision::Tritan, 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const double lesser = LesserRatio(row.a, row.b, row.vision);
    const double want = vision_reference::Lesser(row.a, row.b, row.vision);
    EXPECT_NEAR(lesser, want, 1e-12);
    EXPECT_DOUBLE_EQ(lesser, LesserRatio(row.b, row.a, row.vision)) << "the same either way round";
    EXPECT_LE(lesser, ContrastRatio(row.a, row.b));
    if (row.hundredths != 0) {
      EXPECT_EQ(Hundredths(lesser), row.hundredths);
    }
  }
}

TEST(ContrastJudge, GivesTheLesserRatioOfEachColorAgainstItsOwn) {
  std::mt19937 random(77);
  std::uniform_int_distribution<int> channel(0, 255);
  for (Vision vision : {Vision::Normal, Vision::Protan, Vision::Deutan, Vision::Tritan}) {
    const ColorSlot other{channel(random), channel(random), channel(random)};
    const ContrastJudge judge(other, vision);
    for (int n = 0; n < 200; ++n) {
      const ColorSlot c{channel(random), channel(random), channel(random)};
      ASSERT_DOUBLE_EQ(judge.Lesser(c), LesserRatio(c, other, vision)) << Hex(c) << " on " << Hex(other);
    }
  }
}

// ---------------------------------------------------------------- bars

// What a bar would make of a color, position by position: one component
// replaced, the channels within 0..255.
TEST(BarColors, ReplaceOneComponent) {
  const ColorSlot c{0xF1, 0x80, 0x40};
  int h, s, v;
  RgbToHsv(c.red, c.green, c.blue, &h, &s, &v);
  ColorSlot colors[kBarPositions];
  for (int bar = 0; bar < kBarCount; ++bar) {
    BarColors(c, bar, colors);
    for (int t = 0; t < kBarPositions; ++t) {
      int r = c.red, g = c.green, b = c.blue;
      if (bar == 0) r = t;
      if (bar == 1) g = t;
      if (bar == 2) b = t;
      if (bar == 3) HsvToRgb(t, s, v, &r, &g, &b);
      if (bar == 4) HsvToRgb(h, t, v, &r, &g, &b);
      if (bar == 5) HsvToRgb(h, s, t, &r, &g, &b);
      const ColorSlot want{r, g, b};
      ASSERT_EQ(Hex(colors[t]), Hex(want)) << "bar " << bar << " at " << t;
      ASSERT_TRUE(colors[t].red >= 0 && colors[t].green >= 0 && colors[t].blue >= 0 && colors[t].red <= 255 &&
                  colors[t].green <= 255 && colors[t].blue <= 255);
    }
  }
}

TEST(JudgeBar, JudgesEveryPositionByTheLesserRatio) {
  std::mt19937 random(99);
  std::uniform_int_distribution<int> channel(0, 255);
  for (Vision vision : {Vision::Normal, Vision::Protan, Vision::Tritan}) {
    for (int n = 0; n < 6; ++n) {
      const ColorSlot c{channel(random), channel(random), channel(random)};
      const ColorSlot other{channel(random), channel(random), channel(random)};
      const bool large = n % 2 == 1;
      for (int bar = 0; bar < kBarCount; ++bar) {
        ColorSlot colors[kBarPositions];
        ContrastLevel levels[kBarPositions];
        BarColors(c, bar, colors);
        JudgeBar(c, bar, other, large, vision, levels);
        for (int t = 0; t < kBarPositions; ++t) {
          const double ratio = vision_reference::Lesser(colors[t], other, vision);
          const double aa = large ? 3.0 : 4.5, aaa = large ? 4.5 : 7.0;
          // Away from the thresholds, where rounding cannot matter.
          if (std::abs(ratio - aa) < 1e-9 || std::abs(ratio - aaa) < 1e-9) continue;
          const ContrastLevel want = ratio >= aaa ? ContrastLevel::AAA : ratio >= aa ? ContrastLevel::AA : ContrastLevel::Fail;
          ASSERT_EQ(int(levels[t]), int(want)) << Hex(c) << " bar " << bar << " at " << t << " on " << Hex(other);
        }
      }
    }
  }
}

// Black text on white: the red bar passes from 0 up to where red gets too
// light, AAA ending before AA.
TEST(JudgeBar, RangesOfTheRedBarForBlackOnWhite) {
  ContrastLevel levels[kBarPositions];
  JudgeBar(ColorSlot{0, 0, 0}, 0, ColorSlot{255, 255, 255}, false, Vision::Normal, levels);
  auto aa = PassingRanges(levels, ContrastLevel::AA);
  auto aaa = PassingRanges(levels, ContrastLevel::AAA);
  ASSERT_EQ(aa.size(), 1u);
  ASSERT_EQ(aaa.size(), 1u);
  EXPECT_EQ(aa[0].from, 0);
  EXPECT_EQ(aaa[0].from, 0);
  // (t, 0, 0) on white: the last passing t by the reference.
  auto last = [](double threshold) {
    int t = 0;
    while (t < 255 && vision_reference::Ratio({t + 1, 0, 0}, {255, 255, 255}) >= threshold) ++t;
    return t;
  };
  EXPECT_EQ(aa[0].to, last(4.5));
  EXPECT_EQ(aaa[0].to, last(7.0));
  EXPECT_GT(aa[0].to, aaa[0].to);
}

TEST(PassingRanges, RunsOfPositionsAtOrAboveTheLevel) {
  ContrastLevel levels[kBarPositions];
  for (int t = 0; t < kBarPositions; ++t) {
    levels[t] = ContrastLevel::Fail;
    if (t >= 10 && t < 30) levels[t] = t < 20 ? ContrastLevel::AA : ContrastLevel::AAA;
    if (t >= 250) levels[t] = ContrastLevel::AA;
  }
  levels[0] = ContrastLevel::AAA;
  auto aa = PassingRanges(levels, ContrastLevel::AA);
  auto aaa = PassingRanges(levels, ContrastLevel::AAA);
  ASSERT_EQ(aa.size(), 3u);
  EXPECT_TRUE(aa[0].from == 0 && aa[0].to == 0);
  EXPECT_TRUE(aa[1].from == 10 && aa[1].to == 29);
  EXPECT_TRUE(aa[2].from == 250 && aa[2].to == 255);
  ASSERT_EQ(aaa.size(), 2u);
  EXPECT_TRUE(aaa[1].from == 20 && aaa[1].to == 29);
  for (auto& l : levels) l = ContrastLevel::Fail;
  EXPECT_TRUE(PassingRanges(levels, ContrastLevel::AA).empty());
}
