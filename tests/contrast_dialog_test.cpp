// The contrast row of the main dialog: each palette's label follows its
// colors as drawn and the font in use, and 調整 moves a failing text color to
// the nearest passing one, shown as an edit shows it.
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "dialog_fixture.h"
#include "param_name.h"
#include "screen_pick.h"
#include "platform/base/winmsg.h"
#include "platform/session/screen.h"

namespace {

const int kBars[] = {IDC_SB_RED, IDC_SB_GREEN, IDC_SB_BLUE, IDC_SB_HUE, IDC_SB_SAT, IDC_SB_VAL};
const int kNumbers[] = {IDC_NUM_RED, IDC_NUM_GREEN, IDC_NUM_BLUE, IDC_NUM_HUE, IDC_NUM_SAT, IDC_NUM_VAL};

// Dialog units to pixels, rounded to nearest as the dialog manager does.
int Units(int value, int base, int per) { return (value * base + per / 2) / per; }

class ContrastDialogTest : public MainDialogTest {
 public:
  CMainDlg* Dialog() const { return dlg.get(); }
  std::vector<std::string> Labels() const { return {Text(IDC_CONTRAST1), Text(IDC_CONTRAST2), Text(IDC_CONTRAST3)}; }
  // The table's rows type through the fixture.
  using MainDialogTest::TypeInto;
  void ChooseFont(int pixels, bool bold) {
    // DejaVu Sans has a bold style of its own for the dialog to offer.
    vtest::AnswerNextFontDialog("DejaVu Sans", pixels, false, false, CLR_INVALID, bold);
    vtest::Click(dlg.get(), IDC_FONT);
    vtest::Activate(dlg.get());
  }
};

}  // namespace

TEST_F(ContrastDialogTest, LabelsJudgeEveryPaletteFromTheStart) {
  const std::vector<std::string> start = {"21.00:1 AAA", "2.14:1 不可", "21.00:1 AAA"};
  EXPECT_EQ(Labels(), start);

  // Written while the dialog is made, before any paint.
  CMainDlg fresh;
  ASSERT_TRUE(fresh.CreateModeless());
  EXPECT_EQ(vtest::Text(&fresh, IDC_CONTRAST2), "2.14:1 不可");
}

namespace {

struct ChangeRow {
  const char* name;
  std::function<void(ContrastDialogTest&)> change;
  std::vector<std::string> labels;
};

void PrintTo(const ChangeRow& r, std::ostream* os) { *os << r.name; }

const ChangeRow kChangeRows[] = {
    {"value bar of text 1 dragged to 119",
     [](ContrastDialogTest& t) {
       vtest::Click(t.Dialog(), IDC_RADIO_TEXT1);
       t.Dialog()->Dispatch(WM_HSCROLL, WPARAM(SB_THUMBTRACK) | (WPARAM(119) << 16), LPARAM(t.Dialog()->GetDlgItem(IDC_SB_VAL)));
     },
     {"4.47:1 不可", "2.14:1 不可", "21.00:1 AAA"}},
    {"blue bar of background 2 paged left",
     [](ContrastDialogTest& t) {
       vtest::Click(t.Dialog(), IDC_RADIO_PALETTE2);
       vtest::ClickScrollBar(t.Dialog(), IDC_SB_BLUE, vtest::ScrollPart::LeftTrough);
     },
     {"21.00:1 AAA", "2.24:1 不可", "21.00:1 AAA"}},
    {"#595959 typed into text 1",
     [](ContrastDialogTest& t) { t.TypeInto(IDC_HEX_TEXT1, "#595959"); },
     {"7.00:1 AAA", "2.14:1 不可", "21.00:1 AAA"}},
    {"-F-F-F typed into text 3 is judged as #F1F1F1",
     [](ContrastDialogTest& t) { t.TypeInto(IDC_HEX_TEXT3, "-F-F-F"); },
     {"21.00:1 AAA", "2.14:1 不可", "18.59:1 AAA"}},
    {"#949494 picked from the screen for text 1",
     [](ContrastDialogTest& t) {
       vtest::Click(t.Dialog(), IDC_RADIO_TEXT1);
       PickFromPlainScreen(t.Dialog(), RGB(0x94, 0x94, 0x94));
     },
     {"3.03:1 不可", "2.14:1 不可", "21.00:1 AAA"}},
    {"middle color of white and black behind red",
     [](ContrastDialogTest& t) { vtest::Click(t.Dialog(), IDC_MIDCOLOR); },
     {"21.00:1 AAA", "1.00:1 不可", "21.00:1 AAA"}},
};

class ContrastChangeTest : public ContrastDialogTest, public ::testing::WithParamInterface<ChangeRow> {};

}  // namespace

TEST_P(ContrastChangeTest, LabelsFollowEveryWayAColorChanges) {
  GetParam().change(*this);
  EXPECT_EQ(Labels(), GetParam().labels);
}

INSTANTIATE_TEST_SUITE_P(Rows, ContrastChangeTest, ::testing::ValuesIn(kChangeRows),
                         [](const ::testing::TestParamInfo<ChangeRow>& info) { return ParamName(info.param.name); });

// The verdict is for the font in use: 18 pt (24 px) makes large text, and
// so does 14 pt (18.67 px, so 19) when bold.
TEST_F(ContrastDialogTest, FontInUseDecidesTheVerdict) {
  TypeInto(IDC_HEX_TEXT1, "#949494");
  ASSERT_EQ(Text(IDC_CONTRAST1), "3.03:1 不可") << "at the dialog's own font";
  struct Step {
    const char* name;
    int pixels;  // 0: cancel the font dialog
    bool bold;
    const char* label;
  };
  const Step steps[] = {
      {"23 px", 23, false, "3.03:1 不可"},           {"24 px", 24, false, "3.03:1 AA"},
      {"cancel keeps 24 px", 0, false, "3.03:1 AA"}, {"13 pt bold, 17 px", 17, true, "3.03:1 不可"},
      {"14 pt bold, 19 px", 19, true, "3.03:1 AA"},  {"19 px regular", 19, false, "3.03:1 不可"},
  };
  int lastPixels = 0;
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    if (step.pixels > 0) {
      ChooseFont(step.pixels, step.bold);
      lastPixels = step.pixels;
    } else {
      vtest::AnswerNextFontDialog("", 0, false, false);
      vtest::Click(dlg.get(), IDC_FONT);
      vtest::Activate(dlg.get());
    }
    ASSERT_EQ(dlg->SampleLogFont().lfHeight, -lastPixels) << "the dialog answered another size";
    EXPECT_EQ(Text(IDC_CONTRAST1), step.label);
    // The other palettes are judged with the same font.
    EXPECT_EQ(Text(IDC_CONTRAST2), "2.14:1 不可");
  }
}

// Colors typed into palette 1's hex boxes, then 調整: step 1 keeps hue and
// saturation, step 2 (where no value of the saturation passes) takes the
// passing color of the hue nearest in OKLab.
namespace {

struct AdjustRow {
  const char* name;
  const char* text;
  const char* background;
  int fontPixels;  // 0: the dialog's own font
  const char* after;
  const char* label;
};

void PrintTo(const AdjustRow& r, std::ostream* os) { *os << r.name; }

const AdjustRow kAdjustRows[] = {
    {"#777777 on white darkens one step", "#777777", "#FFFFFF", 0, "#767676", "4.54:1 AA"},
    {"yellow on white darkens", "#FFFF00", "#FFFFFF", 0, "#7A7B00", "4.50:1 AA"},
    {"green on grey darkens", "#008000", "#808080", 0, "#001D00", "4.52:1 AA"},
    {"red on blue: no value passes, lighter and paler", "#FF0000", "#0000FF", 0, "#FFA3A3", "4.50:1 AA"},
    {"red on blue at 18 pt", "#FF0000", "#0000FF", 24, "#FF6666", "3.00:1 AA"},
    {"blue on grey: no value passes", "#3366CC", "#666666", 0, "#D8E5FF", "4.53:1 AA"},
    {"#595959 is AAA already", "#595959", "#FFFFFF", 0, "#595959", "7.00:1 AAA"},
    {"#949494 passes at 18 pt", "#949494", "#FFFFFF", 24, "#949494", "3.03:1 AA"},
};

class ContrastAdjustTest : public ContrastDialogTest, public ::testing::WithParamInterface<AdjustRow> {};

}  // namespace

TEST_P(ContrastAdjustTest, AdjustGivesTheNearestPassingTextColor) {
  const AdjustRow& c = GetParam();
  if (c.fontPixels > 0) ChooseFont(c.fontPixels, false);
  TypeInto(IDC_HEX_PALETTE1, c.background);
  TypeInto(IDC_HEX_TEXT1, c.text);

  vtest::Click(dlg.get(), IDC_ADJUST1);

  EXPECT_EQ(Text(IDC_HEX_TEXT1), c.after);
  EXPECT_EQ(Text(IDC_CONTRAST1), c.label);
  const ColorSlot after = g_colors[SLOT_TEXT1];
  char stored[16];
  std::snprintf(stored, sizeof stored, "#%02X%02X%02X", after.red, after.green, after.blue);
  EXPECT_STREQ(stored, c.after);
  EXPECT_LE(NearestTo(IDC_PREVIEW1, RGB(after.red, after.green, after.blue)), 8)
      << "preview shows the new text color";
  EXPECT_EQ(g_curSlot, SLOT_TEXT1) << "the current slot stays";
  EXPECT_EQ(vtest::ScrollPos(dlg.get(), IDC_SB_RED), after.red) << "the bars show the new color";
}

INSTANTIATE_TEST_SUITE_P(Rows, ContrastAdjustTest, ::testing::ValuesIn(kAdjustRows),
                         [](const ::testing::TestParamInfo<AdjustRow>& info) { return ParamName(info.param.name); });

// Text 1 is the current slot, typed into: the bars, numbers and strips show
// the adjusted color, and the box's own write does not count as typing.
TEST_F(ContrastDialogTest, AdjustOfTheCurrentSlotMovesTheBarsNumbersAndStrips) {
  TypeInto(IDC_HEX_TEXT1, "#777777");
  ASSERT_EQ(g_curSlot, SLOT_TEXT1);
  ASSERT_EQ(vtest::ScrollPos(dlg.get(), IDC_SB_VAL), 0x77);

  vtest::Click(dlg.get(), IDC_ADJUST1);

  EXPECT_EQ(vtest::FocusedId(), IDC_ADJUST1);
  EXPECT_EQ(g_curSlot, SLOT_TEXT1);
  EXPECT_TRUE(vtest::Checked(dlg.get(), IDC_RADIO_TEXT1));
  EXPECT_EQ(g_colors[SLOT_TEXT1], (ColorSlot{0x76, 0x76, 0x76}));
  EXPECT_EQ(Text(IDC_HEX_TEXT1), "#767676");
  const int want[] = {0x76, 0x76, 0x76, 0, 0, 0x76};
  for (int k = 0; k < 6; ++k) {
    EXPECT_EQ(vtest::ScrollPos(dlg.get(), kBars[k]), want[k]) << "bar " << kBars[k];
    EXPECT_EQ(Text(kNumbers[k]), std::to_string(want[k])) << "number " << kNumbers[k];
  }
  // The red strip's left end is the color with red 0.
  EXPECT_EQ(PixelAt(IDC_STRIP_RED, 0, 2), (Rgb{0, 0x76, 0x76}));
  EXPECT_EQ(Text(IDC_CONTRAST1), "4.54:1 AA");
  EXPECT_EQ(g_colors[SLOT_PALETTE1], kInitialColors[SLOT_PALETTE1]);
}

// Palette 1's background is current: its bars, numbers and strips stay.
TEST_F(ContrastDialogTest, AdjustOfAnotherSlotLeavesTheBarsAlone) {
  Store(SLOT_TEXT1, ColorSlot{0x77, 0x77, 0x77});
  std::vector<int> bars;
  std::vector<std::string> numbers;
  for (int k = 0; k < 6; ++k) {
    bars.push_back(vtest::ScrollPos(dlg.get(), kBars[k]));
    numbers.push_back(Text(kNumbers[k]));
  }
  const Rgb strip = PixelAt(IDC_STRIP_RED, 0, 2);

  vtest::Click(dlg.get(), IDC_ADJUST1);

  EXPECT_EQ(Text(IDC_HEX_TEXT1), "#767676");
  EXPECT_EQ(g_curSlot, SLOT_PALETTE1);
  for (int k = 0; k < 6; ++k) {
    EXPECT_EQ(vtest::ScrollPos(dlg.get(), kBars[k]), bars[size_t(k)]);
    EXPECT_EQ(Text(kNumbers[k]), numbers[size_t(k)]);
  }
  EXPECT_EQ(PixelAt(IDC_STRIP_RED, 0, 2), strip);
  EXPECT_EQ(AfxPlatformState().liveDCs, 0);
}

// Keyboard users reach the buttons last, in palette order, and press them
// with Space or Enter.
TEST_F(ContrastDialogTest, TabReachesTheAdjustButtonsAfterTheOldControls) {
  vtest::Focus(dlg.get(), IDC_MIDCOLOR);
  std::vector<int> seen;
  for (int i = 0; i < 4; ++i) {
    vtest::Press(vtest::Key::Tab);
    seen.push_back(vtest::FocusedId());
  }
  // The 見え方 group follows the contrast row.
  EXPECT_EQ(seen, (std::vector<int>{IDC_ADJUST1, IDC_ADJUST2, IDC_ADJUST3, IDC_VISION_NORMAL}));
  vtest::Press(vtest::Key::BackTab);
  EXPECT_EQ(vtest::FocusedId(), IDC_ADJUST3);

  Store(SLOT_TEXT3, ColorSlot{0x40, 0x40, 0x40});
  vtest::Press(vtest::Key::Enter);
  EXPECT_NE(Text(IDC_HEX_TEXT3), "#404040") << "Enter on 調整 3 adjusts";
  EXPECT_TRUE(dlg->IsWindowVisible());
}

// The row sits under the previews' columns, below every old control.
TEST_F(ContrastDialogTest, RowIsLaidOutUnderThePreviews) {
  // The base units follow from preview 1 (88 x 43 units, a one-pixel edge).
  const SIZE preview = vtest::ClientSize(dlg.get(), IDC_PREVIEW1);
  int cx = 0, cy = 0;
  for (int base = 1; base < 64; ++base) {
    if (Units(88, base, 4) - 2 == preview.cx) cx = base;
    if (Units(43, base, 8) - 2 == preview.cy) cy = base;
  }
  ASSERT_GT(cx, 0);
  ASSERT_GT(cy, 0);
  EXPECT_EQ(vtest::WindowClientSize(dlg.get()).cx, Units(311, cx, 4));
  EXPECT_EQ(vtest::WindowClientSize(dlg.get()).cy, Units(286, cy, 8));

  for (int p = 0; p < 3; ++p) {
    SCOPED_TRACE(p);
    RECT box, label, button;
    dlg->GetDlgItem(IDC_PREVIEW1 + p)->GetWindowRect(&box);
    dlg->GetDlgItem(IDC_CONTRAST1 + p)->GetWindowRect(&label);
    dlg->GetDlgItem(IDC_ADJUST1 + p)->GetWindowRect(&button);
    const int x0 = 14 + 96 * p;
    // Preview p stands at (14 + 96 p, 15): the label shares its left edge.
    EXPECT_EQ(label.left, box.left);
    EXPECT_EQ(label.top - box.top, Units(234, cy, 8) - Units(15, cy, 8));
    EXPECT_EQ(label.right - label.left, Units(56, cx, 4));
    EXPECT_EQ(label.bottom - label.top, Units(10, cy, 8));
    EXPECT_EQ(button.left - box.left, Units(x0 + 60, cx, 4) - Units(x0, cx, 4));
    EXPECT_EQ(button.top - box.top, Units(232, cy, 8) - Units(15, cy, 8));
    EXPECT_EQ(button.right - button.left, Units(28, cx, 4));
    EXPECT_EQ(button.bottom - button.top, Units(14, cy, 8));
    EXPECT_EQ(Text(IDC_ADJUST1 + p), "調整");
  }
  const std::vector<std::string> texts = vtest::ControlTexts(dlg.get());
  ASSERT_GE(texts.size(), 65u);
  EXPECT_EQ(texts[47], "コントラスト");
}
