// Hex texts typed with minus signs: a pair such as -F stores the low byte of
// its value (241), the color the preview draws. From there every part of the
// dialog shows that one color: the numbers, bars and strips, the preview,
// the contrast label, the box once the program rewrites it, コピー, a step of
// a bar, and 調整.
#include <algorithm>
#include <cstdlib>
#include <ostream>
#include <string>
#include <vector>

#include "color/hex_notation.h"
#include "color/hsv.h"
#include "dialog_fixture.h"
#include "strip_model.h"

namespace {

const int kBars[] = {IDC_SB_RED, IDC_SB_GREEN, IDC_SB_BLUE, IDC_SB_HUE, IDC_SB_SAT, IDC_SB_VAL};
const int kNumbers[] = {IDC_NUM_RED, IDC_NUM_GREEN, IDC_NUM_BLUE, IDC_NUM_HUE, IDC_NUM_SAT, IDC_NUM_VAL};

struct Row {
  const char* name;
  int box;
  const char* typed;
  ColorSlot stored;
  const char* rewritten;
  // Optional (null: not checked): the palette's contrast label, and the box
  // and label after 調整.
  const char* label = nullptr;
  const char* afterAdjust = nullptr;
  const char* labelAfterAdjust = nullptr;
};

std::ostream& operator<<(std::ostream& os, const Row& row) { return os << row.name << ": \"" << row.typed << "\""; }

const Row kRows[] = {
    // The color a user meets first: text 1 on palette 1's white.
    {"red -F over white fails as #F10000",
     IDC_HEX_TEXT1,
     "#-F0000",
     {241, 0, 0},
     "#F10000",
     "4.43:1 不可",
     "#EE0000",
     "4.53:1 AA"},
    {"all three -F over black pass as #F1F1F1",
     IDC_HEX_TEXT3,
     "#-F-F-F",
     {241, 241, 241},
     "#F1F1F1",
     "18.59:1 AAA",
     "#-F-F-F",
     "18.59:1 AAA"},
    // Once shown as red -15, the bar at 0 and the box as #FFFFFFF10000.
    {"-F alone, padded", IDC_HEX_TEXT3, "-F", {241, 0, 0}, "#F10000"},
    // Once written back as #FFFFFFF100FF, which read back as white.
    {"red -F beside full blue", IDC_HEX_PALETTE1, "#-F00FF", {241, 0, 255}, "#F100FF"},
    // Once a box filled with 241 beside strips that drew the red as 0.
    {"a background -F fills its box", IDC_HEX_PALETTE1, "-F0000", {241, 0, 0}, "#F10000"},
    {"-1 alone is red 255", IDC_HEX_TEXT3, "-1", {255, 0, 0}, "#FF0000"},
    // Once red -1 on a bar at 0, drawn as 255.
    {"-1 into a background", IDC_HEX_PALETTE1, "-1", {255, 0, 0}, "#FF0000"},
    // Once a saturation of 256 and 257.
    {"-1 before a pink", IDC_HEX_PALETTE2, "#-1C5EA", {255, 197, 234}, "#FFC5EA"},
    {"-1 in green", IDC_HEX_TEXT2, "#80-180", {128, 255, 128}, "#80FF80"},
    {"-0 is 0", IDC_HEX_PALETTE3, "-0-0-0", {0, 0, 0}, "#000000"},
    {"with a plus, lowercase and a hash inside", IDC_HEX_TEXT2, "+F-f#-a", {15, 241, 246}, "#0FF1F6"},
    {"a minus then a space is 0", IDC_HEX_TEXT1, "- 1", {0, 16, 0}, "#001000"},
    {"a second minus is no digit", IDC_HEX_PALETTE2, "--FF", {0, 255, 0}, "#00FF00"},
    {"digits past the sixth are ignored", IDC_HEX_PALETTE3, "-F00FF99", {241, 0, 255}, "#F100FF"},
};

class MinusSignTest : public MainDialogTest, public ::testing::WithParamInterface<Row> {
 protected:
  // The numbers and bars of the current slot, red to value.
  std::vector<std::string> Numbers() const {
    std::vector<std::string> out;
    for (int id : kNumbers) out.push_back(Text(id));
    return out;
  }
  std::vector<int> Bars() const {
    std::vector<int> out;
    for (int id : kBars) out.push_back(vtest::ScrollPos(dlg.get(), id));
    return out;
  }
  // Everything that shows the stored color `c` of `slot` agrees with it.
  // After a move of an HSV bar those bars keep the user's values: give them.
  void ExpectShownEverywhere(int slot, const ColorSlot& c, const std::vector<int>& hsvBars = {}) {
    int h, s, v;
    RgbToHsv(c.red, c.green, c.blue, &h, &s, &v);
    std::vector<int> values = {c.red, c.green, c.blue, h, s, v};
    if (!hsvBars.empty()) std::copy(hsvBars.begin(), hsvBars.end(), values.begin() + 3);
    for (int value : values) EXPECT_TRUE(value >= 0 && value <= 255) << value;
    EXPECT_EQ(Bars(), values);
    std::vector<std::string> numbers;
    for (int value : values) numbers.push_back(std::to_string(value));
    EXPECT_EQ(Numbers(), numbers);
    const int width = vtest::ClientSize(dlg.get(), IDC_STRIP_RED).cx;
    for (int k = 0; k < 6; ++k) {
      for (int x : {0, width / 2, width - 1}) {
        EXPECT_EQ(PixelAt(IDC_STRIP_RED + k, x, 1), ToRgb(StripColumn(k, c, x, width))) << "strip " << k << " x " << x;
      }
    }
    const int preview = IDC_PREVIEW1 + slot % 3;
    if (slot < 3) {
      EXPECT_EQ(PixelAt(preview, 0, 0), (Rgb{c.red, c.green, c.blue})) << "the preview's background";
    } else {
      EXPECT_LE(NearestTo(preview, RGB(c.red, c.green, c.blue)), 8) << "the preview's text";
    }
  }
};

TEST_P(MinusSignTest, OneStoredColorEverywhere) {
  const Row& row = GetParam();
  const int slot = row.box - IDC_HEX_PALETTE1;
  const int palette = slot % 3;

  TypeInto(row.box, row.typed);
  EXPECT_EQ(Text(row.box), row.typed) << "the box keeps what was typed";
  EXPECT_EQ(g_curSlot, slot);
  EXPECT_EQ(g_colors[slot], row.stored);
  ExpectShownEverywhere(slot, row.stored);
  const std::string label = Text(IDC_CONTRAST1 + palette);
  if (row.label != nullptr) {
    EXPECT_EQ(label, row.label);
  }
  const std::vector<std::string> numbers = Numbers();

  // Another slot and back: the box is rewritten as the stored color, and
  // nothing else moves.
  vtest::Click(dlg.get(), IDC_RADIO_PALETTE1 + (slot + 1) % SLOT_COUNT);
  vtest::Click(dlg.get(), IDC_RADIO_PALETTE1 + slot);
  EXPECT_EQ(Text(row.box), row.rewritten);
  EXPECT_EQ(g_colors[slot], row.stored);
  EXPECT_EQ(Numbers(), numbers);
  EXPECT_EQ(Text(IDC_CONTRAST1 + palette), label);
  ExpectShownEverywhere(slot, row.stored);
  vtest::Click(dlg.get(), IDC_COPY);
  EXPECT_EQ(vtest::ClipboardText(), row.rewritten);

  // The rewrite, typed, is the same color; one character fewer loses only
  // that digit, never the color.
  TypeInto(row.box, row.rewritten);
  EXPECT_EQ(g_colors[slot], row.stored);
  vtest::Press(vtest::Key::Backspace);
  int r, g, b;
  ParseHexText(std::string(row.rewritten, 6).c_str(), &r, &g, &b);
  EXPECT_EQ(g_colors[slot], (ColorSlot{r, g, b}));
  EXPECT_EQ(std::abs(g_colors[slot].blue - row.stored.blue), row.stored.blue % 16) << "only the last digit went";

  // One step of the value bar from the keyboard moves the color a step, not
  // to black.
  TypeInto(row.box, row.typed);
  const std::vector<int> before = Bars();
  vtest::Focus(dlg.get(), IDC_SB_VAL);
  vtest::Press(vtest::Key::Left);
  const ColorSlot stepped = g_colors[slot];
  const std::vector<int> hsvBars = {before[3], before[4], std::max(before[5] - 1, 0)};
  if (row.stored.red + row.stored.green + row.stored.blue > 0) {
    for (int d : {stepped.red - row.stored.red, stepped.green - row.stored.green, stepped.blue - row.stored.blue}) {
      EXPECT_LE(std::abs(d), 4) << "stepped to " << stepped;
    }
  }
  char hex[16];
  FormatHexColor(hex, sizeof hex, stepped.red, stepped.green, stepped.blue);
  EXPECT_EQ(Text(row.box), hex);
  ExpectShownEverywhere(slot, stepped, hsvBars);

  if (row.afterAdjust != nullptr) {
    TypeInto(row.box, row.typed);
    vtest::Click(dlg.get(), IDC_ADJUST1 + palette);
    EXPECT_EQ(Text(row.box), row.afterAdjust);
    EXPECT_EQ(Text(IDC_CONTRAST1 + palette), row.labelAfterAdjust);
    const ColorSlot now = g_colors[slot];
    EXPECT_LE(NearestTo(IDC_PREVIEW1 + palette, RGB(now.red, now.green, now.blue)), 8);
  }
}

INSTANTIATE_TEST_SUITE_P(TypedTexts, MinusSignTest, ::testing::ValuesIn(kRows));

}  // namespace
