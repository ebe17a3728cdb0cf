// Selecting slots and editing them with the scroll bars and hex boxes.
#include <string>
#include <vector>

#include "color/hex_notation.h"
#include "color/hsv.h"
#include "dialog_fixture.h"

namespace {

// Drives the main dialog as a user would and checks that its scroll bars, number labels, hex
// boxes, strips and previews stay in step with the six slots in g_colors. Scroll sends scroll
// messages straight to the dialog, while ClearAndType goes through focus and key presses.
// ExpectShown then compares bars and labels with one expected list, so the two arrays here must
// keep the same order: red, green, blue, hue, saturation, value. Tests that skip any setup rely on
// slot 0 being current and white, (255, 255, 255), when they begin.
const int kBars[] = {IDC_SB_RED, IDC_SB_GREEN, IDC_SB_BLUE, IDC_SB_HUE, IDC_SB_SAT, IDC_SB_VAL};
const int kLabels[] = {IDC_NUM_RED, IDC_NUM_GREEN, IDC_NUM_BLUE, IDC_NUM_HUE, IDC_NUM_SAT, IDC_NUM_VAL};

class EditingTest : public MainDialogTest {
 protected:
  std::vector<int> Bars() {
    std::vector<int> out;
    for (int id : kBars) out.push_back(vtest::ScrollPos(dlg.get(), id));
    return out;
  }
  std::vector<int> LabelValues() {
    std::vector<int> out;
    // std::stoi throws on a label with no leading number, so an empty label ends the test with an
    // exception instead of a mismatch.
    for (int id : kLabels) out.push_back(std::stoi(Text(id)));
    return out;
  }
  void Scroll(int bar, UINT code, int thumb = 0) {
    // WM_HSCROLL carries the request code in the low word of WPARAM and the thumb position in the
    // high word; LPARAM names the bar, which is how one handler can tell the six apart.
    dlg->Dispatch(WM_HSCROLL, WPARAM(code) | (WPARAM(thumb) << 16), LPARAM(dlg->GetDlgItem(bar)));
    // Pending events are run before returning, so callers can compare pixels and texts straight
    // after a scroll.
    vtest::ProcessEvents();
  }
  // The bars and labels agree with each other and show (r, g, b) and the
  // given HSV.
  void ExpectShown(int r, int g, int b, int h, int s, int v) {
    const std::vector<int> want = {r, g, b, h, s, v};
    EXPECT_EQ(Bars(), want);
    EXPECT_EQ(LabelValues(), want);
  }
  std::vector<Rgb> Row(int id, int y) {
    std::vector<Rgb> out;
    SIZE s = vtest::ClientSize(dlg.get(), id);
    for (int x = 0; x < s.cx; ++x) out.push_back(PixelAt(id, x, y));
    return out;
  }
  // Copies a control's whole client area, row by row. Two copies taken before and after an action
  // show whether it changed a single pixel.
  std::vector<Rgb> Box(int id) {
    std::vector<Rgb> out;
    SIZE s = vtest::ClientSize(dlg.get(), id);
    for (int y = 0; y < s.cy; ++y)
      for (int x = 0; x < s.cx; ++x) out.push_back(PixelAt(id, x, y));
    return out;
  }
  // Clearing first is an edit of its own: the slot passes through (0, 0, 0) and becomes the
  // current one before the first character arrives.
  void ClearAndType(int box, const std::string& text) {
    vtest::Focus(dlg.get(), box);
    vtest::Press(vtest::Key::SelectAll);
    vtest::Press(vtest::Key::Backspace);
    vtest::Type(text);
  }
};

}  // namespace

TEST_F(EditingTest, ScrollRequestsMoveTheBarByTheStepRule) {
  struct Case {
    const char* name;
    int start;
    UINT code;
    // Carries meaning for the two thumb requests; the other rows pass 0.
    int thumb;
    int expected;
  };
  // A line step is 1 and a page step is 8, with the result held in 0..255: 100 - 8 = 92, 5 - 8 =
  // -3 gives 0, and 250 + 8 = 258 gives 255.
  const Case cases[] = {
      {"line left at 0 stays at 0", 0, SB_LINELEFT, 0, 0},
      {"line left from 10", 10, SB_LINELEFT, 0, 9},
      {"page left from 5 stops at 0", 5, SB_PAGELEFT, 0, 0},
      {"page left from 100", 100, SB_PAGELEFT, 0, 92},
      {"page right from 250 stops at 255", 250, SB_PAGERIGHT, 0, 255},
      {"line right at 255 stays", 255, SB_LINERIGHT, 0, 255},
      {"line right from 10", 10, SB_LINERIGHT, 0, 11},
      {"thumb track goes to the thumb", 10, SB_THUMBTRACK, 200, 200},
      {"thumb position changes nothing", 100, SB_THUMBPOSITION, 12, 100},
      {"end scroll changes nothing", 100, SB_ENDSCROLL, 0, 100},
      {"left edge request goes to 0", 100, SB_LEFT, 0, 0},
      {"right edge request goes to 255", 100, SB_RIGHT, 0, 255},
  };
  for (const Case& c : cases) {
    // The slot is written behind the dialog's back, so the click that follows is needed to load
    // c.start into the bars, even though this button may already be checked.
    g_colors[0] = ColorSlot{c.start, 0, 0};
    vtest::Click(dlg.get(), IDC_RADIO_PALETTE1);
    Scroll(IDC_SB_RED, c.code, c.thumb);
    EXPECT_EQ(vtest::ScrollPos(dlg.get(), IDC_SB_RED), c.expected) << c.name;
    EXPECT_EQ(g_colors[0], (ColorSlot{c.expected, 0, 0})) << c.name;
    EXPECT_EQ(Text(IDC_NUM_RED), std::to_string(c.expected)) << c.name;
  }
}

TEST_F(EditingTest, RealScrollBarPartsSendTheirRequests) {
  g_colors[0] = ColorSlot{100, 0, 0};
  vtest::Click(dlg.get(), IDC_RADIO_PALETTE1);
  // Arrows move by 1 and the trough by 8, so red runs 100, 101, 93, 92 and back to 100.
  vtest::ClickScrollBar(dlg.get(), IDC_SB_RED, vtest::ScrollPart::RightArrow);
  EXPECT_EQ(g_colors[0].red, 101);
  vtest::ClickScrollBar(dlg.get(), IDC_SB_RED, vtest::ScrollPart::LeftTrough);
  EXPECT_EQ(g_colors[0].red, 93);
  vtest::ClickScrollBar(dlg.get(), IDC_SB_RED, vtest::ScrollPart::LeftArrow);
  EXPECT_EQ(g_colors[0].red, 92);
  vtest::ClickScrollBar(dlg.get(), IDC_SB_RED, vtest::ScrollPart::RightTrough);
  EXPECT_EQ(g_colors[0].red, 100);
  // The drag passes through 40 and 120, and the last position is the one that stays.
  vtest::DragThumb(dlg.get(), IDC_SB_GREEN, {40, 120, 180});
  EXPECT_EQ(vtest::ScrollPos(dlg.get(), IDC_SB_GREEN), 180);
  EXPECT_EQ(g_colors[0], (ColorSlot{100, 180, 0}));
  // 100 is hex 64 and 180 is hex B4.
  EXPECT_EQ(Text(IDC_HEX_PALETTE1), "#64B400");
  EXPECT_EQ(vtest::FocusedId(), IDC_RADIO_PALETTE1);
}

TEST_F(EditingTest, EachGroupFollowsTheOther) {
  // An RGB move recomputes hue, saturation and value.
  Scroll(IDC_SB_GREEN, SB_THUMBTRACK, 128);
  // Red is left at its initial 255, which makes the color (255, 128, 0).
  Scroll(IDC_SB_BLUE, SB_THUMBTRACK, 0);
  int h, s, v;
  RgbToHsv(255, 128, 0, &h, &s, &v);
  ExpectShown(255, 128, 0, h, s, v);
  EXPECT_EQ(g_colors[0], (ColorSlot{255, 128, 0}));

  // An HSV move recomputes red, green and blue and keeps its own values.
  Scroll(IDC_SB_HUE, SB_THUMBTRACK, 171);
  int r, g, b;
  // The expected color comes from the moved hue with the saturation and value computed above. The
  // HSV bars must still show exactly these inputs, not values derived again from the rounded RGB.
  HsvToRgb(171, s, v, &r, &g, &b);
  ExpectShown(r, g, b, 171, s, v);
  EXPECT_EQ(g_colors[0], (ColorSlot{r, g, b}));

  // Equal channels: hue and saturation 0.
  Scroll(IDC_SB_RED, SB_THUMBTRACK, 50);
  Scroll(IDC_SB_GREEN, SB_THUMBTRACK, 50);
  Scroll(IDC_SB_BLUE, SB_THUMBTRACK, 50);
  ExpectShown(50, 50, 50, 0, 0, 50);
}

TEST_F(EditingTest, HueOfAGreyMovesAloneUntilTheSlotIsSelectedAgain) {
  // With saturation 0 the hue has no effect on the color, so the bar can stand at 100 while the
  // slot stays white. Selecting the slot again derives HSV from RGB, and a grey gives hue 0.
  Scroll(IDC_SB_HUE, SB_THUMBTRACK, 100);
  ExpectShown(255, 255, 255, 100, 0, 255);
  EXPECT_EQ(g_colors[0], (ColorSlot{255, 255, 255}));
  vtest::Click(dlg.get(), IDC_RADIO_PALETTE1);
  ExpectShown(255, 255, 255, 0, 0, 255);
}

// A saturation of 1 at value 1 gives the grey (1, 1, 1), which reads back
// with saturation 0 once the slot is shown again.
TEST_F(EditingTest, HsvBarsShowTheSlotAgainAfterAnotherSelection) {
  Scroll(IDC_SB_VAL, SB_THUMBTRACK, 1);
  Scroll(IDC_SB_SAT, SB_THUMBTRACK, 1);
  ExpectShown(1, 1, 1, 0, 1, 1);
  EXPECT_EQ(g_colors[0], (ColorSlot{1, 1, 1}));
  // Leaving the slot and coming back discards the bars' own HSV values and computes them from the
  // stored color.
  vtest::Click(dlg.get(), IDC_RADIO_PALETTE2);
  vtest::Click(dlg.get(), IDC_RADIO_PALETTE1);
  ExpectShown(1, 1, 1, 0, 0, 1);
}

TEST_F(EditingTest, ScrollingEditsTheCheckedSlotAndRepaintsItsPalette) {
  vtest::Click(dlg.get(), IDC_RADIO_TEXT2);
  // Slots follow the order of the radio buttons: 0 to 2 are the palettes, 3 to 5 the texts.
  EXPECT_EQ(g_curSlot, 4);
  ExpectShown(255, 0, 0, 0, 255, 255);
  const std::vector<Rgb> preview1 = Box(IDC_PREVIEW1);
  const std::vector<Rgb> preview2 = Box(IDC_PREVIEW2);

  Scroll(IDC_SB_GREEN, SB_THUMBTRACK, 255);
  EXPECT_EQ(g_colors[4], (ColorSlot{255, 255, 0}));
  EXPECT_EQ(Text(IDC_HEX_TEXT2), "#FFFF00");
  for (int slot : {0, 1, 2, 3, 5}) EXPECT_EQ(g_colors[slot], kInitialColors[slot]) << slot;
  EXPECT_EQ(Box(IDC_PREVIEW1), preview1);
  const std::vector<Rgb> now = Box(IDC_PREVIEW2);
  EXPECT_NE(now, preview2);
  // The new text color is matched within a distance of 8, whereas the old red is searched for as
  // an exact pixel.
  EXPECT_LE(NearestTo(IDC_PREVIEW2, RGB(255, 255, 0)), 8) << "text in the new color";
  EXPECT_EQ(std::find(now.begin(), now.end(), Rgb{255, 0, 0}), now.end()) << "no text left in the old one";
  // The green strip for (255, 255, 0) runs from (255, 0, 0) on the left.
  EXPECT_EQ(PixelAt(IDC_STRIP_GREEN, 0, 0), (Rgb{255, 0, 0}));
  // A strip's left end has its own channel at 0 and the other two as they are, so blue 0 leaves
  // (255, 255, 0).
  EXPECT_EQ(PixelAt(IDC_STRIP_BLUE, 0, 0), (Rgb{255, 255, 0}));
}

TEST_F(EditingTest, SelectingASlotShowsItAndRewritesItsBoxOnly) {
  ClearAndType(IDC_HEX_TEXT1, "12ab");
  // The leading # is optional and missing digits count as 0: 12 is 18, ab is 171, and blue has no
  // digits.
  EXPECT_EQ(g_colors[3], (ColorSlot{18, 171, 0}));
  // Taken after the typing, so that the comparison below covers the click alone.
  const std::vector<Rgb> preview1 = Box(IDC_PREVIEW1);
  vtest::Click(dlg.get(), IDC_RADIO_TEXT1);
  EXPECT_EQ(Text(IDC_HEX_TEXT1), "#12AB00");
  EXPECT_EQ(Box(IDC_PREVIEW1), preview1) << "selection repaints no preview";
  EXPECT_EQ(g_colors[3], (ColorSlot{18, 171, 0}));
  int h, s, v;
  RgbToHsv(18, 171, 0, &h, &s, &v);
  ExpectShown(18, 171, 0, h, s, v);
}

TEST_F(EditingTest, ArrowKeysMoveTheSelectionInsideTheRadioGroup) {
  vtest::Focus(dlg.get(), IDC_RADIO_PALETTE1);
  vtest::Press(vtest::Key::Down);
  // Any other button of the group is accepted as the target; what matters is that focus, check
  // mark and g_curSlot agree on it.
  const int focused = vtest::FocusedId();
  ASSERT_GE(focused, IDC_RADIO_PALETTE1);
  ASSERT_LE(focused, IDC_RADIO_TEXT3);
  EXPECT_NE(focused, IDC_RADIO_PALETTE1);
  EXPECT_TRUE(vtest::Checked(dlg.get(), focused));
  EXPECT_FALSE(vtest::Checked(dlg.get(), IDC_RADIO_PALETTE1));
  EXPECT_EQ(g_curSlot, focused - IDC_RADIO_PALETTE1);
}

TEST_F(EditingTest, TypingACodeKeyByKeyFollowsEachKeystroke) {
  vtest::Focus(dlg.get(), IDC_HEX_PALETTE1);
  vtest::Press(vtest::Key::SelectAll);
  vtest::Press(vtest::Key::Backspace);
  EXPECT_EQ(g_colors[0], (ColorSlot{0, 0, 0})) << "empty box";
  EXPECT_EQ(Text(IDC_HEX_PALETTE1), "");
  // A lone digit is the high half of its channel: "#F" reads as F0, 240, and "#FF8" gives green
  // 80, 128. The box keeps the text as typed, without being completed to six digits.
  const struct {
    const char* key;
    ColorSlot after;
  } steps[] = {{"#", {0, 0, 0}},     {"F", {240, 0, 0}},   {"F", {255, 0, 0}},  {"8", {255, 128, 0}},
               {"0", {255, 128, 0}}, {"0", {255, 128, 0}}, {"0", {255, 128, 0}}};
  std::string typed;
  for (const auto& step : steps) {
    vtest::Type(step.key);
    typed += step.key;
    EXPECT_EQ(g_colors[0], step.after) << "after " << typed;
    EXPECT_EQ(Text(IDC_HEX_PALETTE1), typed);
  }
  // Hue runs over 0..255 instead of degrees: about 30 of 360 degrees becomes 21.
  ExpectShown(255, 128, 0, 21, 255, 255);

  ClearAndType(IDC_HEX_PALETTE1, "abc");
  EXPECT_EQ(Text(IDC_HEX_PALETTE1), "abc");
  EXPECT_EQ(g_colors[0], (ColorSlot{171, 192, 0}));
}

TEST_F(EditingTest, TypingIntoAnotherBoxMakesItsSlotCurrent) {
  const std::vector<Rgb> preview1 = Box(IDC_PREVIEW1);
  ClearAndType(IDC_HEX_TEXT3, "#00FF00");
  EXPECT_EQ(g_curSlot, 5);
  EXPECT_TRUE(vtest::Checked(dlg.get(), IDC_RADIO_TEXT3));
  EXPECT_FALSE(vtest::Checked(dlg.get(), IDC_RADIO_PALETTE1));
  EXPECT_EQ(g_colors[5], (ColorSlot{0, 255, 0}));
  EXPECT_EQ(g_colors[0], kInitialColors[0]);
  ExpectShown(0, 255, 0, 85, 255, 255);
  EXPECT_EQ(Box(IDC_PREVIEW1), preview1);
  EXPECT_LE(NearestTo(IDC_PREVIEW3, RGB(0, 255, 0)), 8);
  EXPECT_EQ(PixelAt(IDC_STRIP_RED, 0, 0), (Rgb{0, 255, 0}));

  // A later scroll edits the slot that was typed in.
  Scroll(IDC_SB_RED, SB_LINERIGHT);
  EXPECT_EQ(g_colors[5], (ColorSlot{1, 255, 0}));
  EXPECT_EQ(g_colors[0], kInitialColors[0]);
}

TEST_F(EditingTest, AScrollTakesTheFocusFromAHalfTypedBox) {
  ClearAndType(IDC_HEX_PALETTE1, "#12");
  EXPECT_EQ(g_colors[0], (ColorSlot{18, 0, 0}));
  // The step starts from the half-typed color, 18 + 1 = 19 or hex 13, and the box is rewritten in
  // full.
  Scroll(IDC_SB_RED, SB_LINERIGHT);
  EXPECT_EQ(vtest::FocusedId(), IDC_RADIO_PALETTE1);
  EXPECT_EQ(Text(IDC_HEX_PALETTE1), "#130000");
  EXPECT_EQ(g_colors[0], (ColorSlot{19, 0, 0}));
}

TEST_F(EditingTest, ProgramWritesOfHexBoxesChangeNoSlot) {
  vtest::Click(dlg.get(), IDC_RADIO_PALETTE3);
  vtest::Click(dlg.get(), IDC_RADIO_TEXT2);
  // Selecting and scrolling both make the dialog rewrite hex boxes, and those writes must not be
  // taken for typing. The page step lowers the value from 255 to 247 in slot 4 alone.
  Scroll(IDC_SB_VAL, SB_PAGELEFT);
  for (int slot : {0, 1, 2, 3, 5}) EXPECT_EQ(g_colors[slot], kInitialColors[slot]) << slot;
  int r, g, b;
  HsvToRgb(0, 255, 247, &r, &g, &b);
  EXPECT_EQ(g_colors[4], (ColorSlot{r, g, b}));
}

// The radio group always has a checked button in normal use; should none be
// checked, a scroll still moves the bars but writes no slot, and a scroll
// message that names no scroll bar is dropped.
TEST_F(EditingTest, AScrollWithoutACheckedButtonOrABarWritesNoSlot) {
  // An id of 0 lies outside the group's range, so every button is cleared and none is checked.
  dlg->CheckRadioButton(IDC_RADIO_PALETTE1, IDC_RADIO_TEXT3, 0);
  for (int id = IDC_RADIO_PALETTE1; id <= IDC_RADIO_TEXT3; ++id) ASSERT_FALSE(vtest::Checked(dlg.get(), id));
  Scroll(IDC_SB_RED, SB_LINELEFT);
  EXPECT_EQ(vtest::ScrollPos(dlg.get(), IDC_SB_RED), 254);
  // An LPARAM of 0 stands for a message that comes from no scroll bar.
  dlg->Dispatch(WM_HSCROLL, WPARAM(SB_LINELEFT), 0);
  vtest::ProcessEvents();
  for (int slot = 0; slot < 6; ++slot) EXPECT_EQ(g_colors[slot], kInitialColors[slot]) << slot;
  EXPECT_EQ(Text(IDC_HEX_PALETTE1), "#FFFFFF");
}

// Whatever lands in a box, the slot is the read-back of the box's own text
// and nothing else moves.
TEST_F(EditingTest, StrangeAndHugeTextsFollowTheReadBackRule) {
  const std::string huge(20000, '7');
  const std::vector<std::string> texts = {
      huge, std::string("\t\r\n 1f\x01\x7f"), "テキスト", "#-F+F-F", "ｱｲｳ", std::string(3, '#') + "ff8",
  };
  for (const std::string& text : texts) {
    vtest::SetClipboardText(text);
    vtest::Focus(dlg.get(), IDC_HEX_TEXT2);
    vtest::Press(vtest::Key::SelectAll);
    vtest::Press(vtest::Key::Paste);
    // The expectation is built from what the box actually holds, so it stands even if the control
    // shortens or converts the pasted text.
    const std::string shown = Text(IDC_HEX_TEXT2);
    int r, g, b;
    ParseHexText(shown.c_str(), &r, &g, &b);
    EXPECT_EQ(g_colors[4], (ColorSlot{r, g, b})) << "pasted " << text.substr(0, 20);
    for (int c : {r, g, b}) {
      EXPECT_GE(c, 0);
      EXPECT_LE(c, 255);
    }
    for (int slot : {0, 1, 2, 3, 5}) EXPECT_EQ(g_colors[slot], kInitialColors[slot]);
  }
  // Characters with no code page 932 form (an emoji, a Latin letter with a
  // diacritic) read as a byte that is no digit.
  vtest::SetClipboardUtf8(
      "\xF0\x9F\x98\x80"
      "12\xC5\x82"
      "3");
  // The clipboard literal is split into pieces because a hex escape takes in all hex digits that
  // follow it; joined, the 12 and the 3 would become part of the escapes.
  vtest::Focus(dlg.get(), IDC_HEX_TEXT2);
  vtest::Press(vtest::Key::SelectAll);
  vtest::Press(vtest::Key::Paste);
  EXPECT_EQ(Text(IDC_HEX_TEXT2), "?12?3");
  // The pairs are "?1", "2?" and a lone "3". The first starts with no digit and gives 0, the
  // second ends at the question mark and gives 2, and the third is hex 30, 48.
  EXPECT_EQ(g_colors[4], (ColorSlot{0, 2, 48}));
  EXPECT_EQ(AfxPlatformState().liveDCs, 0);
}
