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
#include "tests/strip_model.h"
#include "tests/vision_reference.h"

namespace {

const char* Name(Vision v) {
  switch (v) {
    case Vision::Normal: return "normal";
    case Vision::Protan: return "protan";
    case Vision::Deutan: return "deutan";
    case Vision::Tritan: return "tritan";
    case Vision::Everyone: return "everyone";
  }
  return "?";
}

std::string Hex(const ColorSlot& c) {
  char text[16];
  std::snprintf(text, sizeof text, "#%02X%02X%02X", c.red & 255, c.green & 255, c.blue & 255);
  return text;
}

int Hundredths(double ratio) { return RatioHundredths(ratio); }

bool Same(const ColorSlot& a, const ColorSlot& b) { return a.red == b.red && a.green == b.green && a.blue == b.blue; }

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

// Protanopes and deuteranopes: the 1999 paper's planes carried back to RGB
// keep R and G equal, and the program's projection is that one, channel for
// channel, over a grid of the whole cube.
TEST(SimulateVision, ProtanAndDeutanAreThePapersProjections) {
  for (Vision vision : {Vision::Protan, Vision::Deutan}) {
    SCOPED_TRACE(Name(vision));
    const vision_reference::Matrix& m = vision_reference::PaperProjection(vision);
    for (int j = 0; j < 3; ++j) EXPECT_NEAR(m[0][j], m[1][j], 1e-4) << "the red and green rows agree";
    long exact = 0, all = 0;
    for (int r = 0; r < 256; r += 5) {
      for (int g = 0; g < 256; g += 5) {
        for (int b = 0; b < 256; b += 5) {
          const ColorSlot c{r, g, b};
          const ColorSlot got = SimulateVision(c, vision);
          const ColorSlot want = vision_reference::PaperSimulate(c, vision);
          // Only a rounding at a code's edge may tell the paper's five
          // figures from the program's.
          ASSERT_TRUE(std::abs(got.red - want.red) <= 1 && std::abs(got.green - want.green) <= 1 &&
                      std::abs(got.blue - want.blue) <= 1)
              << Hex(c) << ": " << Hex(got) << ", the paper gives " << Hex(want);
          exact += Same(got, want) ? 1 : 0;
          ++all;
        }
      }
    }
    EXPECT_GE(exact * 1000, all * 995) << exact << " of " << all << " exact";
  }
}

// Tritanopes: every color keeps its L and M in the 1999 paper's cone space
// and takes the S of the half-plane on its side, through white and 485 nm or
// 660 nm. Colors whose projection the gamut clips are left out.
TEST(SimulateVision, TritanKeepsLAndMAndTakesTheHalfPlaneOfItsSide) {
  using namespace vision_reference;
  double white[3];
  WhiteLms(white);
  std::mt19937 random(1997);
  std::uniform_int_distribution<int> channel(0, 255);
  int sides[2] = {0, 0};
  for (int n = 0; n < 4000; ++n) {
    const ColorSlot c{channel(random), channel(random), channel(random)};
    const ColorSlot seen = SimulateVision(c, Vision::Tritan);
    const auto clipped = [](int v) { return v == 0 || v == 255; };
    if (clipped(seen.red) || clipped(seen.green) || clipped(seen.blue)) continue;
    const double rgb[3] = {Decode(c.red), Decode(c.green), Decode(c.blue)};
    const double seenRgb[3] = {Decode(seen.red), Decode(seen.green), Decode(seen.blue)};
    double lms[3], seenLms[3];
    Lms(rgb, lms);
    Lms(seenRgb, seenLms);
    const TritanPlane plane = TritanPlaneFor(lms);
    SCOPED_TRACE(Hex(c) + " gives " + Hex(seen));
    // Half a code in each channel moves L or M by under 0.6% of white's.
    ASSERT_NEAR(seenLms[0], lms[0], 0.006 * white[0]);
    ASSERT_NEAR(seenLms[1], lms[1], 0.006 * white[1]);
    ASSERT_NEAR(seenLms[2], plane.a * lms[0] + plane.b * lms[1], 0.04 * white[2]);
    ++sides[TritanRedSide(lms) ? 1 : 0];
  }
  EXPECT_GT(sides[0], 300);
  EXPECT_GT(sides[1], 300);
}

// What holds of any dichromat's view: protanopes and deuteranopes see R ==
// G; a color seen a second time moves at most by a code's rounding: one
// step, or near black, where codes lie closer in light than the rounding of
// the other channels reaches, less light than one step at the top (for
// tritanopes only where the first view stayed inside the gamut: a channel
// clipped at 0 or 255 leaves the half-plane, and the second view moves
// further); white, black and every grey look the same to everyone. Normal
// and Everyone give the color itself.
TEST(SimulateVision, InvariantsOfADichromacy) {
  for (Vision vision : kDichromacies) {
    SCOPED_TRACE(Name(vision));
    for (int r = 0; r < 256; r += 3) {
      for (int g = 0; g < 256; g += 3) {
        for (int b = 0; b < 256; b += 3) {
          const ColorSlot seen = SimulateVision(ColorSlot{r, g, b}, vision);
          if (vision != Vision::Tritan) {
            ASSERT_EQ(seen.red, seen.green) << Hex(ColorSlot{r, g, b});
          } else if (seen.red % 255 == 0 || seen.green % 255 == 0 || seen.blue % 255 == 0) {
            continue;
          }
          const ColorSlot twice = SimulateVision(seen, vision);
          const auto near = [](int a, int b) {
            return std::abs(a - b) <= 1 ||
                   std::abs(vision_reference::Decode(a) - vision_reference::Decode(b)) < 0.002;
          };
          ASSERT_TRUE(near(twice.red, seen.red) && near(twice.green, seen.green) && near(twice.blue, seen.blue))
              << Hex(ColorSlot{r, g, b}) << " seen as " << Hex(seen) << ", then as " << Hex(twice);
        }
      }
    }
  }
  for (Vision vision : {Vision::Normal, Vision::Protan, Vision::Deutan, Vision::Tritan, Vision::Everyone}) {
    for (int v = 0; v < 256; ++v) {
      const ColorSlot grey = SimulateVision(ColorSlot{v, v, v}, vision);
      ASSERT_TRUE(grey.red == v && grey.green == v && grey.blue == v) << Name(vision) << " " << v << " -> " << Hex(grey);
    }
  }
  EXPECT_EQ(Hex(SimulateVision(ColorSlot{241, 44, 7}, Vision::Normal)), "#F12C07");
  EXPECT_EQ(Hex(SimulateVision(ColorSlot{241, 44, 7}, Vision::Everyone)), "#F12C07");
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
      {"red on black, as protans see it", {255, 0, 0}, {0, 0, 0}, Vision::Protan, 308},
      {"red on black, deutan: the real pair is the worse", {255, 0, 0}, {0, 0, 0}, Vision::Deutan, 525},
      {"white on black in tritan", {255, 255, 255}, {0, 0, 0}, Vision::Tritan, 2100},
      {"greys keep their ratio", {0x76, 0x76, 0x76}, {255, 255, 255}, Vision::Protan, 454},
      {"#3366CC on white in tritan", {0x33, 0x66, 0xCC}, {255, 255, 255}, Vision::Tritan, 0},
      {"red on black for everyone: the protans' ratio", {255, 0, 0}, {0, 0, 0}, Vision::Everyone, 308},
      {"white on black for everyone", {255, 255, 255}, {0, 0, 0}, Vision::Everyone, 2100},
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

// 全員 over 2,000 random pairs and both text sizes: its verdict is the least
// of the verdicts the four single visions give, each worked out here from
// the pair's ratios as that vision judges it.
TEST(LesserRatio, EveryoneJudgesTheLeastOfTheFourVerdicts) {
  using vision_reference::Ratio;
  using vision_reference::RatioAsSeen;
  std::mt19937 random(2000);
  std::uniform_int_distribution<int> channel(0, 255);
  int least[3] = {0, 0, 0};  // how often each verdict came out
  int notNormal = 0;         // pairs that pass in 通常 but fail for someone
  for (int n = 0; n < 2000; ++n) {
    const ColorSlot a{channel(random), channel(random), channel(random)};
    const ColorSlot b{channel(random), channel(random), channel(random)};
    const bool large = n % 2 == 1;
    const double aa = large ? 3.0 : 4.5, aaa = large ? 4.5 : 7.0;
    const double real = Ratio(a, b);
    // Normal judges the real pair, each dichromacy the lesser of the real
    // and the seen pair.
    const double single[4] = {real, std::min(real, RatioAsSeen(a, b, Vision::Protan)),
                              std::min(real, RatioAsSeen(a, b, Vision::Deutan)),
                              std::min(real, RatioAsSeen(a, b, Vision::Tritan))};
    int want = 2;
    bool nearAThreshold = false;
    for (double ratio : single) {
      nearAThreshold = nearAThreshold || std::abs(ratio - aa) < 1e-9 || std::abs(ratio - aaa) < 1e-9;
      want = std::min(want, ratio >= aaa ? 2 : ratio >= aa ? 1 : 0);
    }
    if (nearAThreshold) continue;
    SCOPED_TRACE(Hex(a) + " on " + Hex(b) + (large ? ", large" : ""));
    const double everyone = LesserRatio(a, b, Vision::Everyone);
    ASSERT_EQ(int(JudgeContrast(everyone, large)), want) << everyone;
    ASSERT_EQ(int(JudgeContrast(ContrastJudge(b, Vision::Everyone).Lesser(a), large)), want);
    ++least[want];
    notNormal += (real >= aa && want == 0) ? 1 : 0;
  }
  EXPECT_GT(least[0], 100);
  EXPECT_GT(least[1], 100);
  EXPECT_GT(least[2], 100);
  EXPECT_GT(notNormal, 20) << "the sample has pairs that only a dichromat fails";
}

TEST(ContrastJudge, GivesTheLesserRatioOfEachColorAgainstItsOwn) {
  std::mt19937 random(77);
  std::uniform_int_distribution<int> channel(0, 255);
  for (Vision vision : {Vision::Normal, Vision::Protan, Vision::Deutan, Vision::Tritan, Vision::Everyone}) {
    const ColorSlot other{channel(random), channel(random), channel(random)};
    const ContrastJudge judge(other, vision);
    for (int n = 0; n < 200; ++n) {
      const ColorSlot c{channel(random), channel(random), channel(random)};
      ASSERT_DOUBLE_EQ(judge.Lesser(c), LesserRatio(c, other, vision)) << Hex(c) << " on " << Hex(other);
      // Stopping at a floor keeps every verdict: the ratio itself at or
      // above it, something below it otherwise.
      for (double floor : {3.0, 4.5}) {
        const double cut = judge.LesserDownTo(c, floor), least = judge.Lesser(c);
        if (least >= floor) {
          ASSERT_EQ(cut, least) << Hex(c) << " on " << Hex(other) << " down to " << floor;
        } else {
          ASSERT_LT(cut, floor) << Hex(c) << " on " << Hex(other) << " down to " << floor;
        }
      }
    }
  }
}

// ---------------------------------------------------------------- bars

// What a bar would make of a color, position by position, against the
// bars' meaning: for colors at the corners, greys and random ones.
TEST(BarColors, GiveWhatEachBarMeans) {
  std::vector<ColorSlot> colors = {{0, 0, 0}, {255, 255, 255}, {255, 0, 0}, {0x80, 0x80, 0x80}, {0xF1, 0x80, 0x40}};
  std::mt19937 random(6);
  std::uniform_int_distribution<int> channel(0, 255);
  for (int n = 0; n < 20; ++n) colors.push_back(ColorSlot{channel(random), channel(random), channel(random)});
  for (const ColorSlot& c : colors) {
    const BarGradient gradient(c);
    for (int bar = 0; bar < kBarCount; ++bar) {
      ColorSlot all[kBarPositions];
      BarColors(c, bar, all);
      for (int t = 0; t < kBarPositions; ++t) {
        const ColorSlot want = BarMeaning(bar, c, t);
        ASSERT_EQ(Hex(gradient.At(bar, t)), Hex(want)) << Hex(c) << " bar " << bar << " at " << t;
        ASSERT_EQ(Hex(all[t]), Hex(want)) << Hex(c) << " bar " << bar << " at " << t;
      }
    }
  }
}

TEST(JudgeBar, JudgesEveryPositionByTheLesserRatio) {
  std::mt19937 random(99);
  std::uniform_int_distribution<int> channel(0, 255);
  for (Vision vision : {Vision::Normal, Vision::Protan, Vision::Tritan, Vision::Everyone}) {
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
