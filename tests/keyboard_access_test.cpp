// The main dialog from the keyboard alone, and what assistive technology
// reads of it: a focused bar's keys do what clicks on its parts do, a hex
// box reached by Tab edits its slot, and every control has a name, the
// previews a description that follows their colors.
#include <string>
#include <vector>

#include "color/hex_notation.h"
#include "color/hsv.h"
#include "dialog_fixture.h"

namespace {

std::string Hex(const ColorSlot& c) {
  char text[32];
  FormatHexColor(text, sizeof text, c.red, c.green, c.blue);
  return text;
}

// Everything a user can see change: the colors, every control's text, the
// preview's and the strips' pixels.
struct Seen {
  std::vector<ColorSlot> colors;
  std::vector<std::string> texts;
  std::vector<Rgb> pixels;
  bool operator==(const Seen& o) const {
    return texts == o.texts && pixels == o.pixels &&
           std::equal(colors.begin(), colors.end(), o.colors.begin(), o.colors.end());
  }
};

class KeyboardAccessTest : public MainDialogTest {
 protected:
  Seen Look() const {
    Seen s;
    s.colors.assign(std::begin(g_colors), std::end(g_colors));
    s.texts = vtest::ControlTexts(dlg.get());
    for (int id : {IDC_PREVIEW2, IDC_STRIP_RED, IDC_STRIP_HUE, IDC_STRIP_VAL}) {
      const SIZE size = vtest::ClientSize(dlg.get(), id);
      for (int x : {0, int(size.cx) / 3, int(size.cx) - 1}) s.pixels.push_back(PixelAt(id, x, int(size.cy) / 2));
    }
    s.pixels.push_back(PixelAt(IDC_PREVIEW2, 11, 14));
    return s;
  }
  void Restart() {
    dlg.reset();
    vtest::ProcessEvents();
    ResetColorSlots();
    dlg = std::make_unique<CMainDlg>();
    ASSERT_TRUE(dlg->CreateModeless());
    vtest::Activate(dlg.get());
  }
  void TabTo(int id) {
    for (int i = 0; i < 40 && vtest::FocusedId() != id; ++i) vtest::Press(vtest::Key::Tab);
    ASSERT_EQ(vtest::FocusedId(), id);
  }
};

}  // namespace

// Each key against the click it stands for, from a fresh dialog each time,
// with palette 2's text selected and the value bar in the middle.
TEST_F(KeyboardAccessTest, BarKeysDoWhatClicksOnItsPartsDo) {
  struct Case {
    const char* name;
    vtest::Key key;
    vtest::ScrollPart part;
  };
  const Case cases[] = {
      {"Left, left arrow", vtest::Key::Left, vtest::ScrollPart::LeftArrow},
      {"Right, right arrow", vtest::Key::Right, vtest::ScrollPart::RightArrow},
      {"Page Up, left trough", vtest::Key::PageUp, vtest::ScrollPart::LeftTrough},
      {"Page Down, right trough", vtest::Key::PageDown, vtest::ScrollPart::RightTrough},
  };
  for (const Case& c : cases) {
    auto prepare = [&] {
      g_colors[SLOT_TEXT2] = ColorSlot{0x1E, 0x90, 0xC8};
      vtest::Click(dlg.get(), IDC_RADIO_TEXT2);
    };
    Restart();
    prepare();
    vtest::ClickScrollBar(dlg.get(), IDC_SB_VAL, c.part);
    const Seen clicked = Look();

    Restart();
    prepare();
    TabTo(IDC_SB_VAL);
    vtest::Press(c.key);
    EXPECT_TRUE(Look() == clicked) << c.name;
    EXPECT_NE(g_colors[SLOT_TEXT2], (ColorSlot{0x1E, 0x90, 0xC8})) << c.name;
    EXPECT_EQ(vtest::FocusedId(), IDC_SB_VAL) << c.name << ": the bar keeps the focus for the next key";
  }
}

TEST_F(KeyboardAccessTest, BarKeysStepAndStopAtTheEnds) {
  struct Case {
    const char* name;
    int start;
    vtest::Key key;
    int expected;
  };
  const Case cases[] = {
      {"Up steps left", 100, vtest::Key::Up, 99},      {"Down steps right", 100, vtest::Key::Down, 101},
      {"Left at 0 stays", 0, vtest::Key::Left, 0},     {"Page Down at 250 stops", 250, vtest::Key::PageDown, 255},
      {"Home goes to 0", 100, vtest::Key::Home, 0},    {"End goes to 255", 100, vtest::Key::End, 255},
      {"End at 255 stays", 255, vtest::Key::End, 255}, {"Tab moves on instead", 100, vtest::Key::Tab, 100},
  };
  for (const Case& c : cases) {
    g_colors[SLOT_PALETTE1] = ColorSlot{c.start, 0, 0};
    vtest::Click(dlg.get(), IDC_RADIO_PALETTE1);
    vtest::Focus(dlg.get(), IDC_SB_RED);
    vtest::Press(c.key);
    EXPECT_EQ(vtest::ScrollPos(dlg.get(), IDC_SB_RED), c.expected) << c.name;
    EXPECT_EQ(g_colors[SLOT_PALETTE1], (ColorSlot{c.expected, 0, 0})) << c.name;
    EXPECT_EQ(Text(IDC_NUM_RED), std::to_string(c.expected)) << c.name;
    EXPECT_EQ(Text(IDC_HEX_PALETTE1), Hex(g_colors[SLOT_PALETTE1])) << c.name;
  }
}

// A hex box reached by Tab has its text selected, so typing replaces it, and
// the slot follows as it does for a box clicked into.
TEST_F(KeyboardAccessTest, TypingIntoATabbedHexBoxAndNudgingValueEditsThatSlot) {
  vtest::Click(dlg.get(), IDC_RADIO_PALETTE2);
  TabTo(IDC_HEX_TEXT2);
  EXPECT_EQ(g_curSlot, SLOT_PALETTE2) << "reaching the box selects nothing yet";
  vtest::Type("#1E90C8");
  EXPECT_EQ(Text(IDC_HEX_TEXT2), "#1E90C8");
  EXPECT_EQ(g_colors[SLOT_TEXT2], (ColorSlot{0x1E, 0x90, 0xC8}));
  EXPECT_EQ(g_curSlot, SLOT_TEXT2);
  EXPECT_TRUE(vtest::Checked(dlg.get(), IDC_RADIO_TEXT2));

  TabTo(IDC_SB_VAL);
  for (int i = 0; i < 3; ++i) vtest::Press(vtest::Key::Left);
  int h, s, v, r, g, b;
  RgbToHsv(0x1E, 0x90, 0xC8, &h, &s, &v);
  HsvToRgb(h, s, v - 3, &r, &g, &b);
  EXPECT_EQ(Text(IDC_NUM_VAL), std::to_string(v - 3));
  EXPECT_EQ(g_colors[SLOT_TEXT2], (ColorSlot{r, g, b}));
  EXPECT_EQ(Text(IDC_HEX_TEXT2), Hex(ColorSlot{r, g, b}));
  EXPECT_EQ(PixelAt(IDC_PREVIEW2, 0, 0), (Rgb{0, 0, 255}));
  EXPECT_EQ(g_colors[SLOT_PALETTE2], (ColorSlot{0, 0, 255}));
}

TEST_F(KeyboardAccessTest, EveryControlHasAName) {
  struct Case {
    int id;
    const char* role;
    const char* name;
  };
  const Case cases[] = {
      {IDC_HEX_PALETTE1, "EditableText", "パレット1"},
      {IDC_HEX_TEXT1, "EditableText", "テキスト1"},
      {IDC_HEX_PALETTE2, "EditableText", "パレット2"},
      {IDC_HEX_TEXT2, "EditableText", "テキスト2"},
      {IDC_HEX_PALETTE3, "EditableText", "パレット3"},
      {IDC_HEX_TEXT3, "EditableText", "テキスト3"},
      {IDC_SB_RED, "Slider", "Red"},
      {IDC_SB_GREEN, "Slider", "Green"},
      {IDC_SB_BLUE, "Slider", "Blue"},
      {IDC_SB_HUE, "Slider", "Hue"},
      {IDC_SB_SAT, "Slider", "Sat"},
      {IDC_SB_VAL, "Slider", "Val"},
      {IDC_PREVIEW1, "Graphic", "ビュー 1"},
      {IDC_PREVIEW2, "Graphic", "ビュー 2"},
      {IDC_PREVIEW3, "Graphic", "ビュー 3"},
      {IDC_STRIP_RED, "Graphic", "Red のグラデーション"},
      {IDC_STRIP_GREEN, "Graphic", "Green のグラデーション"},
      {IDC_STRIP_BLUE, "Graphic", "Blue のグラデーション"},
      {IDC_STRIP_HUE, "Graphic", "Hue のグラデーション"},
      {IDC_STRIP_SAT, "Graphic", "Sat のグラデーション"},
      {IDC_STRIP_VAL, "Graphic", "Val のグラデーション"},
      {IDC_ADJUST1, "Button", "調整"},
      {IDC_CONTRAST1, "StaticText", "21.00:1 AAA"},
      {IDC_RADIO_TEXT2, "RadioButton", "テキスト2"},
  };
  for (const Case& c : cases) {
    const vtest::AccessibleInfo a = vtest::Accessible(dlg.get(), c.id);
    EXPECT_EQ(a.role, c.role) << c.id;
    EXPECT_EQ(a.name, c.name) << c.id;
  }
  EXPECT_EQ(vtest::Accessible(dlg.get(), IDC_HEX_TEXT2).text, "#FF0000") << "a hex box's text is its value";
  EXPECT_EQ(vtest::Accessible(dlg.get(), IDC_SB_VAL).value, "255");
  for (int p = 0; p < 3; ++p) {
    EXPECT_EQ(vtest::Accessible(dlg.get(), IDC_ADJUST1 + p).description,
              "パレット" + std::to_string(p + 1) + " の文字色を AA に調整");
  }
  EXPECT_EQ(vtest::Accessible(dlg.get(), IDC_PREVIEW1).description, "背景 #FFFFFF、文字 #000000、21.00:1 AAA");
  EXPECT_EQ(vtest::Accessible(dlg.get(), IDC_PREVIEW3).description, "背景 #000000、文字 #FFFFFF、21.00:1 AAA");
}

// The description says what the box shows after every kind of edit.
TEST_F(KeyboardAccessTest, PreviewDescriptionFollowsEveryEdit) {
  auto expected = [this](int palette) {
    return "背景 " + Hex(g_colors[palette]) + "、文字 " + Hex(g_colors[palette + 3]) + "、" +
           Text(IDC_CONTRAST1 + palette);
  };
  vtest::Click(dlg.get(), IDC_RADIO_TEXT2);
  vtest::Focus(dlg.get(), IDC_SB_VAL);
  vtest::Press(vtest::Key::PageUp);
  EXPECT_EQ(vtest::Accessible(dlg.get(), IDC_SB_VAL).value, "247");
  EXPECT_EQ(vtest::Accessible(dlg.get(), IDC_PREVIEW2).description, expected(1));
  EXPECT_NE(expected(1).find("#F70000"), std::string::npos);

  vtest::Focus(dlg.get(), IDC_HEX_PALETTE2);
  vtest::Press(vtest::Key::SelectAll);
  vtest::Type("C0C0C0");
  EXPECT_EQ(vtest::Accessible(dlg.get(), IDC_PREVIEW2).description, expected(1));
  const std::string before = Text(IDC_CONTRAST2);
  vtest::Click(dlg.get(), IDC_ADJUST2);
  EXPECT_NE(Text(IDC_CONTRAST2), before) << "調整 changed the verdict";
  EXPECT_EQ(vtest::Accessible(dlg.get(), IDC_PREVIEW2).description, expected(1));

  // A minus sign typed into a box stores the low byte, and the description
  // names that color.
  vtest::Focus(dlg.get(), IDC_HEX_TEXT3);
  vtest::Press(vtest::Key::SelectAll);
  vtest::Type("-1");
  const std::string described = vtest::Accessible(dlg.get(), IDC_PREVIEW3).description;
  EXPECT_EQ(described.rfind("背景 #000000、文字 #FF0000、", 0), 0u) << described;
}

// A button pressed by assistive technology takes the focus as a click does,
// so the program's write of a hex box is not taken for typing in the box
// that had it: the selection stays where the user left it.
TEST_F(KeyboardAccessTest, AnAccessiblePressActsAsAClick) {
  g_colors[SLOT_TEXT2] = ColorSlot{0x60, 0x60, 0x60};
  vtest::Click(dlg.get(), IDC_RADIO_PALETTE1);
  vtest::Focus(dlg.get(), IDC_HEX_PALETTE2);
  vtest::PressAccessibly(dlg.get(), IDC_ADJUST2);
  EXPECT_EQ(vtest::FocusedId(), IDC_ADJUST2);
  EXPECT_NE(g_colors[SLOT_TEXT2], (ColorSlot{0x60, 0x60, 0x60})) << "調整 ran";
  EXPECT_EQ(g_curSlot, SLOT_PALETTE1);
  EXPECT_TRUE(vtest::Checked(dlg.get(), IDC_RADIO_PALETTE1));
  EXPECT_EQ(Text(IDC_NUM_BLUE), "255") << "the bars still show palette 1's white";
  EXPECT_EQ(g_colors[SLOT_PALETTE2], (ColorSlot{0, 0, 255}));
}

// A radio button chosen by assistive technology (its toggle action, which
// the toolkit carries out without a click) is chosen as by a click: its slot
// becomes current, the bars follow it.
TEST_F(KeyboardAccessTest, ARadioButtonToggledAccessiblyIsChosen) {
  g_colors[SLOT_TEXT2] = ColorSlot{0x12, 0x34, 0x56};
  vtest::PressAccessibly(dlg.get(), IDC_RADIO_TEXT2);
  EXPECT_TRUE(vtest::Checked(dlg.get(), IDC_RADIO_TEXT2));
  EXPECT_EQ(g_curSlot, SLOT_TEXT2);
  EXPECT_EQ(Text(IDC_NUM_GREEN), "52") << "the bars show text 2's color";
  // Chosen again, the checked button stays checked and nothing changes.
  vtest::PressAccessibly(dlg.get(), IDC_RADIO_TEXT2);
  EXPECT_TRUE(vtest::Checked(dlg.get(), IDC_RADIO_TEXT2));
  EXPECT_EQ(g_curSlot, SLOT_TEXT2);
}

// A value set by assistive technology arrives as a thumb drag to it.
TEST_F(KeyboardAccessTest, AValueSetByAssistiveTechnologyEditsTheSlot) {
  const struct {
    int value;
    int expected;
  } cases[] = {{100, 100}, {300, 255}, {-5, 0}};
  for (const auto& c : cases) {
    vtest::SetAccessibleValue(dlg.get(), IDC_SB_GREEN, c.value);
    EXPECT_EQ(vtest::Accessible(dlg.get(), IDC_SB_GREEN).value, std::to_string(c.expected)) << c.value;
    EXPECT_EQ(g_colors[SLOT_PALETTE1], (ColorSlot{255, c.expected, 255})) << c.value;
    EXPECT_EQ(Text(IDC_NUM_GREEN), std::to_string(c.expected)) << c.value;
    EXPECT_EQ(Text(IDC_HEX_PALETTE1), Hex(g_colors[SLOT_PALETTE1])) << c.value;
  }
}

// Text set by assistive technology counts as typing into the box: its slot
// becomes current and follows the text; the other slots stay.
TEST_F(KeyboardAccessTest, TextSetByAssistiveTechnologyEditsThatSlot) {
  vtest::SetAccessibleText(dlg.get(), IDC_HEX_TEXT3, "#1E90C8");
  EXPECT_EQ(Text(IDC_HEX_TEXT3), "#1E90C8");
  EXPECT_EQ(vtest::FocusedId(), IDC_HEX_TEXT3);
  EXPECT_EQ(g_curSlot, SLOT_TEXT3);
  EXPECT_TRUE(vtest::Checked(dlg.get(), IDC_RADIO_TEXT3));
  EXPECT_EQ(g_colors[SLOT_TEXT3], (ColorSlot{0x1E, 0x90, 0xC8}));
  EXPECT_EQ(Text(IDC_NUM_GREEN), "144");
  EXPECT_EQ(vtest::Accessible(dlg.get(), IDC_PREVIEW3).description.rfind("背景 #000000、文字 #1E90C8、", 0), 0u);
  for (int slot = 0; slot < 5; ++slot) EXPECT_EQ(g_colors[slot], kInitialColors[slot]) << slot;

  // The program's own writes still change no slot: selecting a slot
  // rewrites its box while the radio button has the focus.
  vtest::SetAccessibleText(dlg.get(), IDC_HEX_TEXT3, "1");
  vtest::Click(dlg.get(), IDC_RADIO_TEXT3);
  EXPECT_EQ(Text(IDC_HEX_TEXT3), "#100000");
  EXPECT_EQ(g_colors[SLOT_TEXT3], (ColorSlot{0x10, 0, 0}));
}
