// The colors as other programs take them: CSS notations, dropped text, and
// GIMP palette files. Expected texts were worked out apart from the code
// (exact fractions for HSL; linear sRGB through XYZ for OKLCH, as the CSS
// definition goes, where the code goes straight to LMS).
#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ostream>
#include <string>
#include <system_error>
#include <vector>

#include "color/color_slot.h"
#include "color/css_notation.h"
#include "color/gimp_palette.h"

// Found by argument lookup, so beside PaletteEntry's own namespace.
bool operator==(const PaletteEntry& a, const PaletteEntry& b) {
  // Names are compared byte for byte, so a leftover blank or carriage return at the end of a name
  // makes two entries differ.
  return a.red == b.red && a.green == b.green && a.blue == b.blue && a.name == b.name;
}
// The quotes make an empty name or trailing blanks visible in a failure message.
std::ostream& operator<<(std::ostream& os, const PaletteEntry& e) {
  return os << e.red << " " << e.green << " " << e.blue << " '" << e.name << "'";
}

namespace {

// Every suite runs in the locale the environment names, set as the toolkit
// sets it for the program; CTest runs this file again under a locale that
// writes decimals with a comma.
class EnvironmentLocale : public ::testing::Environment {
 public:
  // The empty name asks setlocale for the environment's locale; without the call the program would
  // stay in the "C" locale and the comma run would prove nothing. googletest calls it before the
  // first test and owns the registered object.
  void SetUp() override { std::setlocale(LC_ALL, ""); }
};
::testing::Environment* const kEnvironmentLocale = ::testing::AddGlobalTestEnvironment(new EnvironmentLocale);

// That run names the decimal point its locale must have, so that a locale
// that failed to load cannot pass for it.
TEST(LocaleTest, RunsInTheLocaleAsked) {
  const char* expected = std::getenv("VELORIN_TEST_DECIMAL_POINT");
  // An ordinary run sets no variable and skips, so only a run that names a decimal point can fail
  // here.
  if (expected == nullptr) GTEST_SKIP() << "run in the environment's locale, whatever its decimal point";
  EXPECT_STREQ(std::localeconv()->decimal_point, expected);
}

// One color with its expected text in each notation. OKLCH is held as numbers instead, because the
// number of decimals written varies from color to color. A chroma of 0 marks a gray, whose hue is
// not compared.
struct NotationCase {
  const char* what;
  int r, g, b;
  const char* hex;
  const char* rgbSpaces;
  const char* rgbCommas;
  const char* hsl;
  double okL, okC, okH;  // OKLCH: L in percent, to the hundredth; C to 1e-4; H to the hundredth
  const char* plain;
};

void PrintTo(const NotationCase& c, std::ostream* os) { *os << c.what; }

// A number as CSS writes it, read without the locale.
bool Number(const std::string& text, double* value) {
  const char* end = text.data() + text.size();
  // from_chars reads a point as the decimal mark in any locale, where strtod would follow the
  // comma locale. Requiring the stop at the end refuses text with anything left over, such as
  // "1.2.3".
  const auto [stop, error] = std::from_chars(text.data(), end, *value);
  return error == std::errc() && stop == end;
}

// The three numbers of "oklch(L% C H)", and the most decimal places L and H
// have; false when the text is not so.
bool OklchNumbers(const std::string& text, double* L, double* C, double* H, int* places) {
  // Each buffer holds the 31 characters the scan allows and the closing null; the two sizes must
  // change together.
  char L_[32], C_[32], H_[32];
  // The numbers are scanned as text, since %lf would stop at the point of "62.8" under a comma
  // locale. The sets hold digits and points only, so a sign or an exponent fails the match.
  if (std::sscanf(text.c_str(), "oklch(%31[0-9.]%% %31[0-9.] %31[0-9.])", L_, C_, H_) != 3) return false;
  *places = 0;
  // Trailing zeros may be dropped from one number, so the longer fraction counts: "62.8" and
  // "29.23" give 2. The chroma is left out because it is written to two places more.
  for (const char* n : {L_, H_}) {
    const char* point = std::strchr(n, '.');
    if (point != nullptr) *places = std::max(*places, int(std::strlen(point + 1)));
  }
  return Number(L_, L) && Number(C_, C) && Number(H_, H);
}

class NotationTest : public ::testing::TestWithParam<NotationCase> {};

// Five notations must match to the character, while OKLCH is parsed and compared with a tolerance
// that follows its own precision.
TEST_P(NotationTest, EveryNotation) {
  const NotationCase& c = GetParam();
  EXPECT_EQ(FormatColor(ColorNotation::Hex, c.r, c.g, c.b), c.hex);
  EXPECT_EQ(FormatColor(ColorNotation::RgbSpaces, c.r, c.g, c.b), c.rgbSpaces);
  EXPECT_EQ(FormatColor(ColorNotation::RgbCommas, c.r, c.g, c.b), c.rgbCommas);
  EXPECT_EQ(FormatColor(ColorNotation::Hsl, c.r, c.g, c.b), c.hsl);
  EXPECT_EQ(FormatColor(ColorNotation::Plain, c.r, c.g, c.b), c.plain);
  // OKLCH is written with as few decimals as read back: each number is the
  // reference rounded to the places written (within the reference's own
  // rounding), the chroma to two places more than L and H.
  const std::string oklch = FormatColor(ColorNotation::Oklch, c.r, c.g, c.b);
  double L, C, H;
  int places;
  // L, C, H and places have no value when the parse fails, so the test must stop here instead of
  // going on to compare them.
  ASSERT_TRUE(OklchNumbers(oklch, &L, &C, &H, &places)) << oklch;
  // One unit in the last place written for L and H: 1 for whole numbers, 0.1 for one decimal, 0.01
  // for two.
  const double unit = std::pow(10.0, -places);
  // Half a unit allows for the rounding of the written number, and 0.005 for that of the
  // reference. With one decimal the limit is 0.05 + 0.005 = 0.055.
  EXPECT_NEAR(L, c.okL, unit / 2 + 0.005) << oklch;
  // A chroma unit is a hundredth of the L unit, so half of it is unit / 200. With one decimal in L
  // that gives 0.0005 + 0.00005 = 0.00055.
  EXPECT_NEAR(C, c.okC, unit / 200 + 0.00005) << oklch;
  // A gray has no direction from the neutral axis, so its hue number carries no meaning and is not
  // held to the reference.
  if (c.okC > 0) {
    EXPECT_NEAR(H, c.okH, unit / 2 + 0.005) << oklch;
  }
}

// Expected HSL texts worked out by hand from the CSS formulas: the exact
// hue, saturation and lightness rounded to the fewest decimals that give
// the channels back.
INSTANTIATE_TEST_SUITE_P(
    Colors, NotationTest,
    ::testing::Values(
        NotationCase{"black", 0, 0, 0, "#000000", "rgb(0 0 0)", "rgb(0, 0, 0)", "hsl(0 0% 0%)", 0.00, 0.0000, 0.00,
                     "0, 0, 0"},
        NotationCase{"white", 255, 255, 255, "#FFFFFF", "rgb(255 255 255)", "rgb(255, 255, 255)", "hsl(0 0% 100%)",
                     100.00, 0.0000, 0.00, "255, 255, 255"},
        // 50.196% written as 50% gives 127.5, which rounds up to 128.
        NotationCase{"gray 128", 128, 128, 128, "#808080", "rgb(128 128 128)", "rgb(128, 128, 128)",
                     "hsl(0 0% 50%)", 59.99, 0.0000, 0.00, "128, 128, 128"},
        // 46.667%: 47% would give 120.
        NotationCase{"gray 119", 119, 119, 119, "#777777", "rgb(119 119 119)", "rgb(119, 119, 119)",
                     "hsl(0 0% 46.7%)", 56.93, 0.0000, 0.00, "119, 119, 119"},
        NotationCase{"red", 255, 0, 0, "#FF0000", "rgb(255 0 0)", "rgb(255, 0, 0)", "hsl(0 100% 50%)", 62.80, 0.2577,
                     29.23, "255, 0, 0"},
        NotationCase{"green", 0, 255, 0, "#00FF00", "rgb(0 255 0)", "rgb(0, 255, 0)", "hsl(120 100% 50%)", 86.64,
                     0.2948, 142.50, "0, 255, 0"},
        NotationCase{"blue", 0, 0, 255, "#0000FF", "rgb(0 0 255)", "rgb(0, 0, 255)", "hsl(240 100% 50%)", 45.20,
                     0.3132, 264.05, "0, 0, 255"},
        NotationCase{"yellow", 255, 255, 0, "#FFFF00", "rgb(255 255 0)", "rgb(255, 255, 0)", "hsl(60 100% 50%)",
                     96.80, 0.2110, 109.77, "255, 255, 0"},
        NotationCase{"cyan", 0, 255, 255, "#00FFFF", "rgb(0 255 255)", "rgb(0, 255, 255)", "hsl(180 100% 50%)",
                     90.54, 0.1546, 194.77, "0, 255, 255"},
        NotationCase{"magenta", 255, 0, 255, "#FF00FF", "rgb(255 0 255)", "rgb(255, 0, 255)", "hsl(300 100% 50%)",
                     70.17, 0.3225, 328.36, "255, 0, 255"},
        // A channel typed as -F is stored, and so written, as 241: 47.255%,
        // where 47% would give 240.
        NotationCase{"red typed as -F", 241, 0, 0, "#F10000", "rgb(241 0 0)", "rgb(241, 0, 0)",
                     "hsl(0 100% 47.3%)", 60.17, 0.2469, 29.23, "241, 0, 0"},
        // Hue exactly half a degree, saturation 52.174%, lightness 54.902%:
        // whole numbers give green 83.
        NotationCase{"hue at a half", 200, 81, 80, "#C85150", "rgb(200 81 80)", "rgb(200, 81, 80)",
                     "hsl(0.5 52.2% 54.9%)", 59.05, 0.1526, 23.43, "200, 81, 80"},
        NotationCase{"steel blue", 51, 102, 153, "#336699", "rgb(51 102 153)", "rgb(51, 102, 153)",
                     "hsl(210 50% 40%)", 49.93, 0.0987, 250.43, "51, 102, 153"},
        // Lightness 99.804%: 100% is white.
        NotationCase{"nearly white", 255, 255, 254, "#FFFFFE", "rgb(255 255 254)", "rgb(255, 255, 254)",
                     "hsl(60 100% 99.8%)", 99.97, 0.0013, 106.42, "255, 255, 254"},
        // Hue 211.579, saturation 91.346%, lightness 40.784%: whole numbers
        // give #0962C8.
        NotationCase{"a blue that whole numbers miss", 9, 99, 199, "#0963C7", "rgb(9 99 199)", "rgb(9, 99, 199)",
                     "hsl(211.6 91.3% 40.8%)", 51.25, 0.1733, 256.50, "9, 99, 199"}));

// The channels default to 0 so that refused and translucent rows can leave them out; the test
// reads them only for an opaque color.
struct TextCase {
  const char* text;
  ColorText read;
  int r = 0, g = 0, b = 0;
};

void PrintTo(const TextCase& c, std::ostream* os) { *os << '"' << c.text << '"'; }

class ColorTextTest : public ::testing::TestWithParam<TextCase> {};

TEST_P(ColorTextTest, ReadsOpaqueColorsOnly) {
  const TextCase& c = GetParam();
  // No channel can be -99, so the value tells an output that was written from one left as it was.
  int r = -99, g = -99, b = -99;
  // The result must match before the channels are looked at, because it decides which of the two
  // checks below applies.
  ASSERT_EQ(ReadColorText(c.text, &r, &g, &b), c.read);
  if (c.read == ColorText::Color) {
    EXPECT_EQ(r, c.r);
    EXPECT_EQ(g, c.g);
    EXPECT_EQ(b, c.b);
  } else {
    EXPECT_EQ(r, -99);  // untouched
  }
}

constexpr ColorText kColor = ColorText::Color, kTranslucent = ColorText::Translucent, kNoColor = ColorText::NoColor;

// With a hash, 3, 4, 6 or 8 digits are read; without one only 3 or 6, so that a word such as
// "cafe" is not taken for a color with alpha. Short digits are doubled: "#abc" is AA BB CC. Full
// alpha, F or FF, leaves the color opaque, while FE already makes it translucent. Blanks and line
// ends around the text are ignored, but other text after it is not.
INSTANTIATE_TEST_SUITE_P(
    Hex, ColorTextTest,
    ::testing::Values(TextCase{"#336699", kColor, 51, 102, 153}, TextCase{"336699", kColor, 51, 102, 153},
                      TextCase{"#abc", kColor, 0xAA, 0xBB, 0xCC}, TextCase{"ABC", kColor, 0xAA, 0xBB, 0xCC},
                      TextCase{"  #FF8000\r\n", kColor, 255, 128, 0}, TextCase{"#336699ff", kColor, 51, 102, 153},
                      TextCase{"#abcF", kColor, 0xAA, 0xBB, 0xCC}, TextCase{"#336699FE", kTranslucent},
                      TextCase{"#abc8", kTranslucent}, TextCase{"cafe", kNoColor}, TextCase{"336699FF", kNoColor},
                      TextCase{"", kNoColor}, TextCase{"hello", kNoColor},
                      TextCase{"#12345", kNoColor}, TextCase{"#1234567", kNoColor}, TextCase{"#GG0000", kNoColor},
                      TextCase{"#FF0000 and more", kNoColor}));

// Values outside the range are refused, not clamped: 256, -1 and 101% give no color. Commas go
// between all values or none, a slash before alpha goes only with the spaced form, and the comma
// form takes neither "none" nor a mix of percentages and numbers. 50% is 127.5 and rounds to 128.
// Alpha below 1 is translucent, and so is "none", but an alpha of 2 is an error. "127,6" is
// refused so that a comma locale changes nothing.
INSTANTIATE_TEST_SUITE_P(
    Rgb, ColorTextTest,
    ::testing::Values(
        TextCase{"rgb(1 2 3)", kColor, 1, 2, 3}, TextCase{"rgb(255, 0, 128)", kColor, 255, 0, 128},
        TextCase{"RGB( 10 ,20,30 )", kColor, 10, 20, 30}, TextCase{"rgba(10, 20, 30)", kColor, 10, 20, 30},
        // Fractions round to the nearest channel, halves up, in every locale.
        TextCase{"rgb(127.6 0 0)", kColor, 128, 0, 0}, TextCase{"rgb(0.5 1.49 254.5)", kColor, 1, 1, 255},
        TextCase{"rgb(50% 0% 0%)", kColor, 128, 0, 0}, TextCase{"rgb(100%, 20%, 0%)", kColor, 255, 51, 0},
        TextCase{"rgb(50% 10 none)", kColor, 128, 10, 0}, TextCase{"rgb(1e2 0 0)", kColor, 100, 0, 0},
        TextCase{"rgb(2.55E2 +.5e1 -0)", kColor, 255, 5, 0}, TextCase{"rgb(255 0 0 / 100%)", kColor, 255, 0, 0},
        TextCase{"rgb(255 0 0/1)", kColor, 255, 0, 0}, TextCase{"rgba(1, 2, 3, 1.0)", kColor, 1, 2, 3},
        TextCase{"rgb(1 2 3 / 1e0)", kColor, 1, 2, 3}, TextCase{"rgb(1 2 3 / 0.5)", kTranslucent},
        TextCase{"rgba(1, 2, 3, 0)", kTranslucent}, TextCase{"rgb(1 2 3 / 99.9%)", kTranslucent},
        TextCase{"rgb(1 2 3 / none)", kTranslucent}, TextCase{"rgb(256 0 0)", kNoColor},
        TextCase{"rgb(-1 0 0)", kNoColor}, TextCase{"rgb(101% 0% 0%)", kNoColor}, TextCase{"rgb(1 2)", kNoColor},
        TextCase{"rgb(1 2 3 4)", kNoColor}, TextCase{"rgb(1 2 3", kNoColor}, TextCase{"rgb(1, 2 3)", kNoColor},
        TextCase{"rgb(1 2 3 / 2)", kNoColor}, TextCase{"rgb(1, 2, 3 / 1)", kNoColor},
        TextCase{"rgb(1 2 3 /)", kNoColor}, TextCase{"rgb(50%, 0, 0)", kNoColor},
        TextCase{"rgb(none, 0, 0)", kNoColor}, TextCase{"rgb(127,6 0 0)", kNoColor},
        TextCase{"rgb(1. 2 3)", kNoColor}, TextCase{"rgb(1e 2 3)", kNoColor}, TextCase{"rgb(1e999 0 0)", kNoColor},
        TextCase{"rgb(1px 2 3)", kNoColor}, TextCase{"rgb(1deg 2 3)", kNoColor}, TextCase{"rgb(1 2 3)x", kNoColor},
        TextCase{"rgb (1 2 3)", kNoColor}, TextCase{"rgb(1%2 3)", kNoColor}));

// Hues wrap and take units: -120 is 240, and 0.5turn, 200grad and 3.14159265rad all come to 180
// degrees. Saturation and lightness may lose their percent signs only in the spaced form. The last
// row is finite as written but overflows when turned into degrees (1e308 * 360), and must be
// refused instead of passing an infinity on.
INSTANTIATE_TEST_SUITE_P(
    Hsl, ColorTextTest,
    ::testing::Values(
        TextCase{"hsl(0 100% 50%)", kColor, 255, 0, 0}, TextCase{"hsl(120deg, 100%, 25%)", kColor, 0, 128, 0},
        TextCase{"hsl(210 50% 40%)", kColor, 51, 102, 153}, TextCase{"hsl(-120 100% 50%)", kColor, 0, 0, 255},
        // At 50.5% lightness full red keeps 1% of white: 2.55, so 3.
        TextCase{"hsl(0 100% 50.5%)", kColor, 255, 3, 3}, TextCase{"hsl(120 100 50)", kColor, 0, 255, 0},
        TextCase{"hsl(0.5turn 100% 50%)", kColor, 0, 255, 255}, TextCase{"hsl(200grad 100% 50%)", kColor, 0, 255, 255},
        TextCase{"hsl(3.14159265rad 100% 50%)", kColor, 0, 255, 255},
        TextCase{"hsl(120DEG 100% 50%)", kColor, 0, 255, 0}, TextCase{"hsl(none 0% 100%)", kColor, 255, 255, 255},
        TextCase{"hsla(240, 100%, 50%, 100%)", kColor, 0, 0, 255}, TextCase{"hsl(0 100% 50% / 0.25)", kTranslucent},
        TextCase{"hsl(0 101% 50%)", kNoColor}, TextCase{"hsl(0% 10% 50%)", kNoColor},
        TextCase{"hsl(0, 100, 50)", kNoColor}, TextCase{"hsl(1em 100% 50%)", kNoColor},
        TextCase{"hsl(1e308turn 100% 50%)", kNoColor}));

INSTANTIATE_TEST_SUITE_P(
    Oklab, ColorTextTest,
    ::testing::Values(TextCase{"oklch(62.8% 0.2577 29.23)", kColor, 255, 0, 0},
                      TextCase{"oklch(0.628 64.4% 29.23deg)", kColor, 255, 0, 0},
                      TextCase{"oklch(100% 0 0)", kColor, 255, 255, 255}, TextCase{"oklch(0 0 0)", kColor, 0, 0, 0},
                      TextCase{"oklab(0.628 0.2249 0.1258)", kColor, 255, 0, 0},
                      TextCase{"oklch(62.8% 0.2577 29.23 / 0.5)", kTranslucent},
                      // Beyond what sRGB shows, or beyond OKLab's ranges.
                      TextCase{"oklch(62.8% 0.3 29.23)", kNoColor}, TextCase{"oklch(101% 0 0)", kNoColor},
                      TextCase{"oklch(50% -0.1 0)", kNoColor}, TextCase{"oklch(50%, 0.1, 0)", kNoColor}));

// Every 8-bit color, written as the copy menu writes it in HSL and OKLCH,
// reads back as itself through the program's own reader. The whole-number
// notations are exact by construction: every 7th color (every value of
// every channel) shows they stay so. The sanitizer build reads every 7th
// color of HSL and OKLCH too.
#ifndef VELORIN_ROUND_TRIP_STRIDE
#define VELORIN_ROUND_TRIP_STRIDE 1
#endif

// The name becomes part of the test's name, so it must be letters and digits without spaces. A
// stride of 1 covers all 16,777,216 colors. A larger one should stay odd, as 7 is: an even stride
// starting from 0 would never reach an odd blue value.
struct RoundTripCase {
  const char* name;
  ColorNotation notation;
  int stride;
};

void PrintTo(const RoundTripCase& c, std::ostream* os) { *os << c.name; }

class RoundTripTest : public ::testing::TestWithParam<RoundTripCase> {};

TEST_P(RoundTripTest, EveryColorComesBack) {
  const RoundTripCase& c = GetParam();
  // Failures are counted and only the first is described, because an EXPECT inside the loop could
  // print millions of messages.
  long failures = 0;
  std::string first;
  for (int rgb = 0; rgb < (1 << 24); rgb += c.stride) {
    // Red is the top byte: 0x336699 splits into 51, 102 and 153.
    const int r = rgb >> 16, g = (rgb >> 8) & 0xFF, b = rgb & 0xFF;
    const std::string text = FormatColor(c.notation, r, g, b);
    // Set anew for each color, so a failed read shows -1 in the message and cannot pass on the
    // channels of the color before.
    int r2 = -1, g2 = -1, b2 = -1;
    // The result is tested first: a translucent or refused reading counts as a failure whatever
    // the channels hold.
    if (ReadColorText(text, &r2, &g2, &b2) != ColorText::Color || r2 != r || g2 != g || b2 != b) {
      if (failures++ == 0) {
        first = "(" + std::to_string(r) + ", " + std::to_string(g) + ", " + std::to_string(b) + ") as " + text +
                " reads (" + std::to_string(r2) + ", " + std::to_string(g2) + ", " + std::to_string(b2) + ")";
      }
    }
  }
  EXPECT_EQ(failures, 0) << "first: " << first;
}

INSTANTIATE_TEST_SUITE_P(
    CopiedNotations, RoundTripTest,
    ::testing::Values(RoundTripCase{"Hex", ColorNotation::Hex, 7}, RoundTripCase{"RgbSpaces", ColorNotation::RgbSpaces, 7},
                      RoundTripCase{"RgbCommas", ColorNotation::RgbCommas, 7},
                      RoundTripCase{"Hsl", ColorNotation::Hsl, VELORIN_ROUND_TRIP_STRIDE},
                      RoundTripCase{"Oklch", ColorNotation::Oklch, VELORIN_ROUND_TRIP_STRIDE}),
    [](const ::testing::TestParamInfo<RoundTripCase>& info) { return std::string(info.param.name); });

// Indexed by slot: the three backgrounds come first, then the three texts. The same names are
// written to a palette file and looked up when it is read back, so the order here must follow the
// slot numbers.
const char* const kNames[SLOT_COUNT] = {"パレット1", "パレット2", "パレット3", "テキスト1", "テキスト2", "テキスト3"};

// The line counts from 1 and is compared only for a refused file; the entries are compared only
// for one that was read.
struct PaletteCase {
  const char* what;
  std::string file;
  PaletteError error;
  int line;                           // of the error
  std::vector<PaletteEntry> entries;  // when read
};

void PrintTo(const PaletteCase& c, std::ostream* os) { *os << c.what; }

class PaletteReadTest : public ::testing::TestWithParam<PaletteCase> {};

TEST_P(PaletteReadTest, ReadsAsGimpDoes) {
  const PaletteCase& c = GetParam();
  const PaletteReadResult got = ReadGimpPalette(c.file);
  EXPECT_EQ(got.error, c.error);
  if (c.error == PaletteError::None) {
    EXPECT_EQ(got.entries, c.entries);
  } else {
    EXPECT_EQ(got.line, c.line);
    // A bad line refuses the whole file. Good colors before it, such as the "1 2 3" of several
    // rows, must not come back with the error, or a caller could apply half a palette.
    EXPECT_TRUE(got.entries.empty());
  }
}

INSTANTIATE_TEST_SUITE_P(
    Files, PaletteReadTest,
    ::testing::Values(
        PaletteCase{"plain", "GIMP Palette\nName: x\nColumns: 3\n#\n255 0 0\tRed\n  0 128 255 Sky blue\n",
                    PaletteError::None, 0, {{255, 0, 0, "Red"}, {0, 128, 255, "Sky blue"}}},
        PaletteCase{"Windows line ends, no Columns, no final newline",
                    "GIMP Palette\r\nName: w\r\n\r\n# comment\r\n1 2 3 one\r\n4\t5\t6",
                    PaletteError::None, 0, {{1, 2, 3, "one"}, {4, 5, 6, ""}}},
        PaletteCase{"byte order mark, names with any characters",
                    "\xEF\xBB\xBFGIMP Palette\n10 20 30 \xE3\x83\x91 #1 (x)\n 7   8   9   Untitled  \n",
                    PaletteError::None, 0, {{10, 20, 30, "\xE3\x83\x91 #1 (x)"}, {7, 8, 9, "Untitled"}}},
        PaletteCase{"no colors", "GIMP Palette\nName: empty\n", PaletteError::None, 0, {}},
        PaletteCase{"not a palette", "JASC-PAL\n0100\n", PaletteError::NotPalette, 1, {}},
        PaletteCase{"empty file", "", PaletteError::NotPalette, 1, {}},
        PaletteCase{"channel above 255", "GIMP Palette\n1 2 3\n\n0 256 0 too much\n", PaletteError::ChannelOutside,
                    4, {}},
        PaletteCase{"negative channel", "GIMP Palette\n-1 0 0\n", PaletteError::ChannelOutside, 2, {}},
        PaletteCase{"huge channel", "GIMP Palette\n99999999999999999999 0 0\n", PaletteError::ChannelOutside, 2, {}},
        PaletteCase{"truncated line", "GIMP Palette\n1 2 3\n4 5\n", PaletteError::BadLine, 3, {}},
        PaletteCase{"not numbers", "GIMP Palette\nred green blue\n", PaletteError::BadLine, 2, {}},
        PaletteCase{"glued name", "GIMP Palette\n1 2 3x\n", PaletteError::BadLine, 2, {}}));

TEST(PaletteReadTest, ManyThousandsOfColors) {
  std::string file = "GIMP Palette\n";
  // The remainders keep each channel within 0 to 255 while the lines still vary, so a lost or
  // shifted line is likely to show at the end.
  for (int k = 0; k < 20000; ++k) file += std::to_string(k % 256) + " 0 " + std::to_string(k % 7) + "\n";
  const PaletteReadResult got = ReadGimpPalette(file);
  ASSERT_EQ(got.error, PaletteError::None);
  // Stops the test on a wrong count, since the next check indexes the last entry. That entry is
  // 19999 % 256 = 31, 0 and 19999 % 7 = 0.
  ASSERT_EQ(got.entries.size(), 20000u);
  EXPECT_EQ(got.entries[19999], (PaletteEntry{19999 % 256, 0, 19999 % 7, ""}));
}

// The entries stand in file order but the expected colors in slot order, so the two lists do not
// line up.
struct AssignCase {
  const char* what;
  std::vector<PaletteEntry> entries;
  ColorSlot expected[SLOT_COUNT];
};

void PrintTo(const AssignCase& c, std::ostream* os) { *os << c.what; }

class PaletteAssignTest : public ::testing::TestWithParam<AssignCase> {};

TEST_P(PaletteAssignTest, FillsSlots) {
  const AssignCase& c = GetParam();
  ColorSlot slots[SLOT_COUNT];
  // Each slot starts as a gray made from its own number, so an untouched slot 4 still reads {4, 4,
  // 4} and differs from both its neighbours and the colors assigned.
  for (int s = 0; s < SLOT_COUNT; ++s) slots[s] = {s, s, s};
  AssignPaletteToSlots(c.entries, kNames, slots);
  for (int s = 0; s < SLOT_COUNT; ++s) {
    EXPECT_EQ(slots[s].red, c.expected[s].red) << "slot " << s;
    EXPECT_EQ(slots[s].green, c.expected[s].green) << "slot " << s;
    EXPECT_EQ(slots[s].blue, c.expected[s].blue) << "slot " << s;
  }
}

// When no entry bears a slot's name, entries fill slots 0, 3, 1, 4, 2, 5 in turn: 20 goes to slot
// 3 and 30 to slot 1, and the seventh entry is dropped. The "a" in that row matches no slot, so it
// does not switch to matching by name. Once a name matches, entries with other names are ignored,
// the first of two equal names wins (9 over 8), and unnamed slots keep their colors.
INSTANTIATE_TEST_SUITE_P(
    Palettes, PaletteAssignTest,
    ::testing::Values(
        // Unnamed: palette 1 background, text 1, palette 2 background, ...
        AssignCase{"in order",
                   {{10, 0, 0, ""}, {20, 0, 0, "a"}, {30, 0, 0, ""}, {40, 0, 0, ""}, {50, 0, 0, ""}, {60, 0, 0, ""},
                    {70, 0, 0, ""}},
                   {{10, 0, 0}, {30, 0, 0}, {50, 0, 0}, {20, 0, 0}, {40, 0, 0}, {60, 0, 0}}},
        AssignCase{"fewer than six", {{10, 0, 0, ""}, {20, 0, 0, ""}},
                   {{10, 0, 0}, {1, 1, 1}, {2, 2, 2}, {20, 0, 0}, {4, 4, 4}, {5, 5, 5}}},
        AssignCase{"by name, first of each, others kept",
                   {{1, 0, 0, "x"}, {9, 9, 9, "テキスト3"}, {7, 7, 7, "パレット2"}, {8, 8, 8, "テキスト3"}},
                   {{0, 0, 0}, {7, 7, 7}, {2, 2, 2}, {3, 3, 3}, {4, 4, 4}, {9, 9, 9}}},
        AssignCase{"none", {}, {{0, 0, 0}, {1, 1, 1}, {2, 2, 2}, {3, 3, 3}, {4, 4, 4}, {5, 5, 5}}}));

// Checks the exact bytes first and then the way back. The file lists each background followed by
// its text, so with two columns a palette takes one row; the slots are therefore written in the
// order 0, 3, 1, 4, 2, 5. On the way back the names, not the positions, put the colors in their
// slots.
TEST(PaletteWriteTest, GimpPaletteReadsBackIntoTheSameSlots) {
  const ColorSlot slots[SLOT_COUNT] = {{255, 255, 255}, {0, 0, 255}, {241, 0, 0}, {0, 0, 0}, {255, 0, 0}, {1, 2, 3}};
  const std::string file = WriteGimpPalette("Velorin", slots, kNames);
  EXPECT_EQ(file,
            "GIMP Palette\nName: Velorin\nColumns: 2\n#\n"
            "255 255 255\tパレット1\n0 0 0\tテキスト1\n0 0 255\tパレット2\n"
            "255 0 0\tテキスト2\n241 0 0\tパレット3\n1 2 3\tテキスト3\n");
  const PaletteReadResult read = ReadGimpPalette(file);
  ASSERT_EQ(read.error, PaletteError::None);
  EXPECT_EQ(read.name, "Velorin");
  ColorSlot back[SLOT_COUNT] = {};
  // The return value is the number of slots filled, so this fails if even one name is not
  // recognised.
  EXPECT_EQ(AssignPaletteToSlots(read.entries, kNames, back), SLOT_COUNT);
  for (int s = 0; s < SLOT_COUNT; ++s) EXPECT_EQ(back[s].red, slots[s].red) << "slot " << s;
}

// The properties come in the same pairs as the palette file: the background of palette n is slot n
// - 1 and its text is slot n + 2. So --palette2-text comes from slot 4, {255, 0, 0}, and is
// written #FF0000.
TEST(PaletteWriteTest, CssCustomProperties) {
  const ColorSlot slots[SLOT_COUNT] = {{255, 255, 255}, {0, 0, 255}, {241, 0, 0}, {0, 0, 0}, {255, 0, 0}, {1, 2, 3}};
  EXPECT_EQ(WriteCssProperties(slots),
            ":root {\n  --palette1-bg: #FFFFFF;\n  --palette1-text: #000000;\n"
            "  --palette2-bg: #0000FF;\n  --palette2-text: #FF0000;\n"
            "  --palette3-bg: #F10000;\n  --palette3-text: #010203;\n}\n");
}

}  // namespace
