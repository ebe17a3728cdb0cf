// The colors as other programs take them: CSS notations, dropped text, and
// GIMP palette files. Expected texts were worked out apart from the code
// (exact fractions for HSL; linear sRGB through XYZ for OKLCH, as the CSS
// definition goes, where the code goes straight to LMS).
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "color/color_slot.h"
#include "color/css_notation.h"
#include "color/gimp_palette.h"

// Found by argument lookup, so beside PaletteEntry's own namespace.
bool operator==(const PaletteEntry& a, const PaletteEntry& b) {
  return a.red == b.red && a.green == b.green && a.blue == b.blue && a.name == b.name;
}
std::ostream& operator<<(std::ostream& os, const PaletteEntry& e) {
  return os << e.red << " " << e.green << " " << e.blue << " '" << e.name << "'";
}

namespace {

struct NotationCase {
  const char* what;
  int r, g, b;
  const char* hex;
  const char* rgbSpaces;
  const char* rgbCommas;
  const char* hsl;
  const char* oklch;
  const char* plain;
};

void PrintTo(const NotationCase& c, std::ostream* os) { *os << c.what; }

class NotationTest : public ::testing::TestWithParam<NotationCase> {};

TEST_P(NotationTest, EveryNotation) {
  const NotationCase& c = GetParam();
  EXPECT_EQ(FormatColor(ColorNotation::Hex, c.r, c.g, c.b), c.hex);
  EXPECT_EQ(FormatColor(ColorNotation::RgbSpaces, c.r, c.g, c.b), c.rgbSpaces);
  EXPECT_EQ(FormatColor(ColorNotation::RgbCommas, c.r, c.g, c.b), c.rgbCommas);
  EXPECT_EQ(FormatColor(ColorNotation::Hsl, c.r, c.g, c.b), c.hsl);
  EXPECT_EQ(FormatColor(ColorNotation::Oklch, c.r, c.g, c.b), c.oklch);
  EXPECT_EQ(FormatColor(ColorNotation::Plain, c.r, c.g, c.b), c.plain);
}

INSTANTIATE_TEST_SUITE_P(
    Colors, NotationTest,
    ::testing::Values(
        NotationCase{"black", 0, 0, 0, "#000000", "rgb(0 0 0)", "rgb(0, 0, 0)", "hsl(0 0% 0%)",
                     "oklch(0.00% 0.0000 0.00)", "0, 0, 0"},
        NotationCase{"white", 255, 255, 255, "#FFFFFF", "rgb(255 255 255)", "rgb(255, 255, 255)", "hsl(0 0% 100%)",
                     "oklch(100.00% 0.0000 0.00)", "255, 255, 255"},
        NotationCase{"gray 128", 128, 128, 128, "#808080", "rgb(128 128 128)", "rgb(128, 128, 128)",
                     "hsl(0 0% 50%)", "oklch(59.99% 0.0000 0.00)", "128, 128, 128"},
        NotationCase{"gray 119", 119, 119, 119, "#777777", "rgb(119 119 119)", "rgb(119, 119, 119)",
                     "hsl(0 0% 47%)", "oklch(56.93% 0.0000 0.00)", "119, 119, 119"},
        NotationCase{"red", 255, 0, 0, "#FF0000", "rgb(255 0 0)", "rgb(255, 0, 0)", "hsl(0 100% 50%)",
                     "oklch(62.80% 0.2577 29.23)", "255, 0, 0"},
        NotationCase{"green", 0, 255, 0, "#00FF00", "rgb(0 255 0)", "rgb(0, 255, 0)", "hsl(120 100% 50%)",
                     "oklch(86.64% 0.2948 142.50)", "0, 255, 0"},
        NotationCase{"blue", 0, 0, 255, "#0000FF", "rgb(0 0 255)", "rgb(0, 0, 255)", "hsl(240 100% 50%)",
                     "oklch(45.20% 0.3132 264.05)", "0, 0, 255"},
        NotationCase{"yellow", 255, 255, 0, "#FFFF00", "rgb(255 255 0)", "rgb(255, 255, 0)", "hsl(60 100% 50%)",
                     "oklch(96.80% 0.2110 109.77)", "255, 255, 0"},
        NotationCase{"cyan", 0, 255, 255, "#00FFFF", "rgb(0 255 255)", "rgb(0, 255, 255)", "hsl(180 100% 50%)",
                     "oklch(90.54% 0.1546 194.77)", "0, 255, 255"},
        NotationCase{"magenta", 255, 0, 255, "#FF00FF", "rgb(255 0 255)", "rgb(255, 0, 255)",
                     "hsl(300 100% 50%)", "oklch(70.17% 0.3225 328.36)", "255, 0, 255"},
        // A channel typed as -F is stored, and so written, as 241.
        NotationCase{"red typed as -F", 241, 0, 0, "#F10000", "rgb(241 0 0)", "rgb(241, 0, 0)", "hsl(0 100% 47%)",
                     "oklch(60.17% 0.2469 29.23)", "241, 0, 0"},
        // Hue exactly 0.5 degrees rounds up to 1.
        NotationCase{"hue at a half", 200, 81, 80, "#C85150", "rgb(200 81 80)", "rgb(200, 81, 80)",
                     "hsl(1 52% 55%)", "oklch(59.05% 0.1526 23.43)", "200, 81, 80"},
        // Saturation exactly 12.5% rounds up to 13.
        NotationCase{"saturation at a half", 9, 8, 7, "#090807", "rgb(9 8 7)", "rgb(9, 8, 7)", "hsl(30 13% 3%)",
                     "oklch(13.53% 0.0032 69.58)", "9, 8, 7"},
        NotationCase{"steel blue", 51, 102, 153, "#336699", "rgb(51 102 153)", "rgb(51, 102, 153)",
                     "hsl(210 50% 40%)", "oklch(49.93% 0.0987 250.43)", "51, 102, 153"},
        NotationCase{"near black", 1, 2, 3, "#010203", "rgb(1 2 3)", "rgb(1, 2, 3)", "hsl(210 50% 1%)",
                     "oklch(8.23% 0.0080 240.75)", "1, 2, 3"}));

struct TextCase {
  const char* text;
  bool color;
  int r = 0, g = 0, b = 0;
};

void PrintTo(const TextCase& c, std::ostream* os) { *os << '"' << c.text << '"'; }

class ColorTextTest : public ::testing::TestWithParam<TextCase> {};

TEST_P(ColorTextTest, ReadsOnlyColors) {
  const TextCase& c = GetParam();
  int r = -99, g = -99, b = -99;
  ASSERT_EQ(ParseColorText(c.text, &r, &g, &b), c.color);
  if (c.color) {
    EXPECT_EQ(r, c.r);
    EXPECT_EQ(g, c.g);
    EXPECT_EQ(b, c.b);
  } else {
    EXPECT_EQ(r, -99);  // untouched
  }
}

INSTANTIATE_TEST_SUITE_P(
    Texts, ColorTextTest,
    ::testing::Values(TextCase{"#336699", true, 51, 102, 153}, TextCase{"336699", true, 51, 102, 153},
                      TextCase{"#abc", true, 0xAA, 0xBB, 0xCC}, TextCase{"ABC", true, 0xAA, 0xBB, 0xCC},
                      TextCase{"  #FF8000\r\n", true, 255, 128, 0}, TextCase{"rgb(1 2 3)", true, 1, 2, 3},
                      TextCase{"rgb(255, 0, 128)", true, 255, 0, 128}, TextCase{"RGB( 10 ,20,30 )", true, 10, 20, 30},
                      TextCase{"rgba(10, 20, 30)", true, 10, 20, 30}, TextCase{"hsl(0 100% 50%)", true, 255, 0, 0},
                      TextCase{"hsl(120deg, 100%, 25%)", true, 0, 128, 0},
                      TextCase{"hsl(210 50% 40%)", true, 51, 102, 153}, TextCase{"hsl(-120 100% 50%)", true, 0, 0, 255},
                      TextCase{"", false}, TextCase{"hello", false}, TextCase{"#12345", false},
                      TextCase{"#1234567", false}, TextCase{"#GG0000", false}, TextCase{"rgb(256 0 0)", false},
                      TextCase{"rgb(-1 0 0)", false}, TextCase{"rgb(1 2)", false}, TextCase{"rgb(1 2 3 4)", false},
                      TextCase{"rgb(1 2 3", false}, TextCase{"rgb(1 2 3 / 0.5)", false},
                      TextCase{"rgb(1, 2 3)", false}, TextCase{"hsl(0 100 50)", false},
                      TextCase{"hsl(0 101% 50%)", false}, TextCase{"hsl(0% 10% 50%)", false},
                      TextCase{"rgb(1e2 0 0)", false}, TextCase{"#FF0000 and more", false},
                      TextCase{"oklch(62.80% 0.2577 29.23)", false}));

// Every notation the copy menu offers but OKLCH reads back as the same color.
TEST(ColorTextTest, CopiedNotationsReadBack) {
  for (ColorNotation n : {ColorNotation::Hex, ColorNotation::RgbSpaces, ColorNotation::RgbCommas}) {
    int r, g, b;
    ASSERT_TRUE(ParseColorText(FormatColor(n, 12, 200, 99), &r, &g, &b));
    EXPECT_EQ(r, 12);
    EXPECT_EQ(g, 200);
    EXPECT_EQ(b, 99);
  }
}

const char* const kNames[SLOT_COUNT] = {"パレット1", "パレット2", "パレット3", "テキスト1", "テキスト2", "テキスト3"};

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
  for (int k = 0; k < 20000; ++k) file += std::to_string(k % 256) + " 0 " + std::to_string(k % 7) + "\n";
  const PaletteReadResult got = ReadGimpPalette(file);
  ASSERT_EQ(got.error, PaletteError::None);
  ASSERT_EQ(got.entries.size(), 20000u);
  EXPECT_EQ(got.entries[19999], (PaletteEntry{19999 % 256, 0, 19999 % 7, ""}));
}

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
  for (int s = 0; s < SLOT_COUNT; ++s) slots[s] = {s, s, s};
  AssignPaletteToSlots(c.entries, kNames, slots);
  for (int s = 0; s < SLOT_COUNT; ++s) {
    EXPECT_EQ(slots[s].red, c.expected[s].red) << "slot " << s;
    EXPECT_EQ(slots[s].green, c.expected[s].green) << "slot " << s;
    EXPECT_EQ(slots[s].blue, c.expected[s].blue) << "slot " << s;
  }
}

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
  EXPECT_EQ(AssignPaletteToSlots(read.entries, kNames, back), SLOT_COUNT);
  for (int s = 0; s < SLOT_COUNT; ++s) EXPECT_EQ(back[s].red, slots[s].red) << "slot " << s;
}

TEST(PaletteWriteTest, CssCustomProperties) {
  const ColorSlot slots[SLOT_COUNT] = {{255, 255, 255}, {0, 0, 255}, {241, 0, 0}, {0, 0, 0}, {255, 0, 0}, {1, 2, 3}};
  EXPECT_EQ(WriteCssProperties(slots),
            ":root {\n  --palette1-bg: #FFFFFF;\n  --palette1-text: #000000;\n"
            "  --palette2-bg: #0000FF;\n  --palette2-text: #FF0000;\n"
            "  --palette3-bg: #F10000;\n  --palette3-text: #010203;\n}\n");
}

}  // namespace
