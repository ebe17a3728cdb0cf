// The command buttons: copy to the clipboard, middle color, always on top.
#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "dialog_fixture.h"
#include "platform/base/winmsg.h"
#include "platform/session/clipboard.h"

namespace {

const int kBars[] = {IDC_SB_RED, IDC_SB_GREEN, IDC_SB_BLUE, IDC_SB_HUE, IDC_SB_SAT, IDC_SB_VAL};
const int kLabels[] = {IDC_NUM_RED, IDC_NUM_GREEN, IDC_NUM_BLUE, IDC_NUM_HUE, IDC_NUM_SAT, IDC_NUM_VAL};
const int kStrips[] = {IDC_STRIP_RED, IDC_STRIP_GREEN, IDC_STRIP_BLUE, IDC_STRIP_HUE, IDC_STRIP_SAT, IDC_STRIP_VAL};

std::vector<COLORREF> Surface(CDialog* d, int id) {
  const SIZE size = vtest::ClientSize(d, id);
  std::vector<COLORREF> out;
  for (int y = 0; y < size.cy; ++y) {
    for (int x = 0; x < size.cx; ++x) out.push_back(vtest::Pixel(d, id, x, y));
  }
  return out;
}

// Everything the middle-color command must leave alone.
struct Untouched {
  std::vector<ColorSlot> otherSlots;
  int curSlot;
  std::vector<bool> radios;
  std::vector<int> bars;
  std::vector<std::string> texts;               // labels, then the hex boxes other than 1102
  std::vector<std::vector<COLORREF>> surfaces;  // strips, previews 1 and 3

  static Untouched Of(CDialog* d) {
    Untouched u;
    for (int slot : {0, 2, 3, 4, 5}) u.otherSlots.push_back(g_colors[slot]);
    u.curSlot = g_curSlot;
    for (int id = IDC_RADIO_PALETTE1; id <= IDC_RADIO_TEXT3; ++id) u.radios.push_back(vtest::Checked(d, id));
    for (int id : kBars) u.bars.push_back(vtest::ScrollPos(d, id));
    for (int id : kLabels) u.texts.push_back(vtest::Text(d, id));
    for (int id : {IDC_HEX_PALETTE1, IDC_HEX_PALETTE3, IDC_HEX_TEXT1, IDC_HEX_TEXT2, IDC_HEX_TEXT3}) {
      u.texts.push_back(vtest::Text(d, id));
    }
    for (int id : kStrips) u.surfaces.push_back(Surface(d, id));
    for (int id : {IDC_PREVIEW1, IDC_PREVIEW3}) u.surfaces.push_back(Surface(d, id));
    return u;
  }
};

// Replaces the text of a hex box as the user would.
void TypeInto(CDialog* d, int id, const std::string& text) {
  vtest::Focus(d, id);
  vtest::Press(vtest::Key::SelectAll);
  vtest::Press(vtest::Key::Backspace);
  vtest::Type(text);
}

class CommandsTest : public MainDialogTest {
 protected:
  void TearDown() override {
    AfxPlatformState().clipboardOpen = false;
    MainDialogTest::TearDown();
  }
};

const char kPrevious[] = "previous ANSI テキスト";

struct CopyCase {
  const char* name;
  std::function<void(CDialog*)> prepare;
  std::string expected;   // empty: the clipboard keeps kPrevious
  bool leftOpen = false;  // by whoever held the clipboard before
};

void PrintTo(const CopyCase& c, std::ostream* os) { *os << c.name; }

class CopyTest : public CommandsTest, public ::testing::WithParamInterface<CopyCase> {};

TEST_P(CopyTest, PutsTheCurrentBoxTextOnTheClipboardOrNothing) {
  const CopyCase& c = GetParam();
  vtest::SetClipboardText(kPrevious);
  c.prepare(dlg.get());
  vtest::Click(dlg.get(), IDC_COPY);
  EXPECT_EQ(vtest::ClipboardText(), c.expected.empty() ? std::string(kPrevious) : c.expected);
  EXPECT_EQ(AfxPlatformState().clipboardOpen, c.leftOpen);
}

INSTANTIATE_TEST_SUITE_P(
    Commands, CopyTest,
    ::testing::Values(
        CopyCase{"StartUpSlot0", [](CDialog*) {}, "#FFFFFF"},
        CopyCase{"TypedCodeExactly", [](CDialog* d) { TypeInto(d, IDC_HEX_PALETTE1, "#1A2B3C"); }, "#1A2B3C"},
        CopyCase{"LowerCaseAsTyped", [](CDialog* d) { TypeInto(d, IDC_HEX_TEXT2, "#1a2b3c"); }, "#1a2b3c"},
        CopyCase{"PartialCodeWithoutHash", [](CDialog* d) { TypeInto(d, IDC_HEX_PALETTE3, "1a"); }, "1a"},
        CopyCase{"CheckedRadioNotTheBoxLastTypedIn",
                 [](CDialog* d) {
                   TypeInto(d, IDC_HEX_TEXT1, "#123456");
                   vtest::Click(d, IDC_RADIO_PALETTE2);
                 },
                 "#0000FF"},
        CopyCase{"EmptyBoxCopiesNothing", [](CDialog* d) { TypeInto(d, IDC_HEX_PALETTE1, ""); }, ""},
        CopyCase{"ClipboardHeldOpenElsewhere", [](CDialog*) { AfxPlatformState().clipboardOpen = true; }, "", true},
        CopyCase{"NoMemoryForTheBlock", [](CDialog*) { vtest::FailGlobalAlloc(true); }, ""}),
    [](const ::testing::TestParamInfo<CopyCase>& info) { return std::string(info.param.name); });

// Copy empties the clipboard first: whatever another program left there, in
// any format, is gone. With nothing to copy it is all kept.
TEST_F(CommandsTest, CopyReplacesEveryFormatOnTheClipboard) {
  vtest::SetClipboardRichData();
  ASSERT_GT(vtest::ClipboardFormats().size(), 2u);
  ::TypeInto(dlg.get(), IDC_HEX_PALETTE1, "");
  vtest::Click(dlg.get(), IDC_COPY);
  EXPECT_EQ(vtest::ClipboardText(), "rich");
  EXPECT_GT(vtest::ClipboardFormats().size(), 2u);

  ::TypeInto(dlg.get(), IDC_HEX_PALETTE1, "#ABCDEF");
  vtest::Click(dlg.get(), IDC_COPY);
  EXPECT_EQ(vtest::ClipboardText(), "#ABCDEF");
  EXPECT_EQ(vtest::ClipboardFormats(), std::vector<std::string>{"text/plain"});
}

// The copy button's menu: asked for by a right click, the Menu key or
// Shift+F10 on the button; every item shows the text it copies, from the
// color the preview draws (-F is drawn as 241). The plain click is unchanged.
TEST_F(CommandsTest, CopyAsMenuCopiesTheTextItShows) {
  ::TypeInto(dlg.get(), IDC_HEX_TEXT2, "#-F8000");
  ASSERT_EQ(g_curSlot, SLOT_TEXT2);
  const std::vector<std::string> items = {"#F18000",          "rgb(241 128 0)",
                                          "rgb(241, 128, 0)", "hsl(31.9 100% 47.3%)",
                                          "oklch(71.27% 0.1737 56.37)", "241, 128, 0"};
  const std::function<void()> ways[] = {
      [this] { vtest::RightClick(dlg.get(), IDC_COPY); },
      [] { vtest::Press(vtest::Key::Menu); },
      [] { vtest::Press(vtest::Key::ShiftF10); },
  };
  for (int way = 0; way < 3; ++way) {
    for (int item = 0; item < int(items.size()); ++item) {
      SCOPED_TRACE(testing::Message() << "way " << way << ", item " << item);
      // The offscreen platform leaves no window active once a popup closes.
      vtest::Activate(dlg.get());
      vtest::Focus(dlg.get(), IDC_COPY);
      ASSERT_EQ(vtest::FocusedId(), IDC_COPY);
      vtest::SetClipboardText(kPrevious);
      EXPECT_EQ(vtest::ChooseFromMenu(ways[way], item), items);
      EXPECT_EQ(vtest::ClipboardText(), items[item]);
      EXPECT_FALSE(AfxPlatformState().clipboardOpen);
    }
  }
  // Closing the menu copies nothing; the plain click still copies the box.
  vtest::SetClipboardText(kPrevious);
  EXPECT_EQ(vtest::ChooseFromMenu(ways[0], -1), items);
  EXPECT_EQ(vtest::ClipboardText(), kPrevious);
  vtest::Click(dlg.get(), IDC_COPY);
  EXPECT_EQ(vtest::ClipboardText(), "#-F8000");
}

// Elsewhere the menu asked for is still the system menu.
TEST_F(CommandsTest, OtherControlsKeepTheSystemMenu) {
  std::vector<std::string> system = vtest::ChooseFromSystemMenu(dlg.get(), -1);
  ASSERT_FALSE(system.empty());
  EXPECT_EQ(vtest::ChooseFromMenu([this] { vtest::RightClick(dlg.get(), IDC_MIDCOLOR); }, -1), system);
  vtest::Activate(dlg.get());
  vtest::Focus(dlg.get(), IDC_FONT);
  EXPECT_EQ(vtest::ChooseFromMenu([] { vtest::Press(vtest::Key::Menu); }, -1), system);
}

TEST_F(CommandsTest, ClipboardCallsKeepTheirContract) {
  EXPECT_EQ(GlobalAlloc(GMEM_FIXED, 0), nullptr);
  EXPECT_EQ(GlobalAlloc(GMEM_FIXED, SIZE_MAX), nullptr);

  HGLOBAL block = GlobalAlloc(GMEM_FIXED, 4);
  ASSERT_NE(block, nullptr);
  char* bytes = static_cast<char*>(GlobalLock(block));
  EXPECT_EQ(lstrcpy(bytes, "#AB"), bytes);
  EXPECT_STREQ(bytes, "#AB");
  // Not open: refused, and the block stays the caller's.
  EXPECT_EQ(SetClipboardData(CF_TEXT, block), nullptr);
  EXPECT_EQ(GlobalFree(block), nullptr);

  ASSERT_TRUE(OpenClipboard(nullptr));
  EXPECT_FALSE(OpenClipboard(nullptr));
  EXPECT_TRUE(CloseClipboard());
  EXPECT_FALSE(CloseClipboard());
}

TEST_F(CommandsTest, MiddleColorAveragesTowardZero) {
  struct Case {
    const char* name;
    ColorSlot first, third, middle;
    const char* hex;
  };
  const Case cases[] = {
      {"start-up white and black", {255, 255, 255}, {0, 0, 0}, {127, 127, 127}, "#7F7F7F"},
      {"1 and 2 give 1", {1, 1, 1}, {2, 2, 2}, {1, 1, 1}, "#010101"},
      {"254 and 255 give 254", {254, 254, 254}, {255, 255, 255}, {254, 254, 254}, "#FEFEFE"},
      {"a typed -F, stored as 241, and 0 give 120", {241, 0, 0}, {0, 0, 0}, {120, 0, 0}, "#780000"},
      {"channels kept apart", {10, 20, 30}, {30, 60, 91}, {20, 40, 60}, "#14283C"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    g_colors[SLOT_PALETTE1] = c.first;
    g_colors[SLOT_PALETTE3] = c.third;
    vtest::Click(dlg.get(), IDC_MIDCOLOR);
    EXPECT_EQ(g_colors[SLOT_PALETTE2], c.middle);
    EXPECT_EQ(Text(IDC_HEX_PALETTE2), c.hex);
    EXPECT_EQ(g_colors[SLOT_PALETTE1], c.first);
    EXPECT_EQ(g_colors[SLOT_PALETTE3], c.third);
  }
}

// Palette 2's background is current, so a refresh of the bars, labels or
// strips would show.
TEST_F(CommandsTest, MiddleColorRepaintsOnlyHexBoxTwoAndPreviewTwo) {
  vtest::Click(dlg.get(), IDC_RADIO_PALETTE2);
  ASSERT_EQ(g_curSlot, SLOT_PALETTE2);
  const Untouched before = Untouched::Of(dlg.get());
  const std::vector<COLORREF> previewBefore = Surface(dlg.get(), IDC_PREVIEW2);

  vtest::Click(dlg.get(), IDC_MIDCOLOR);

  const Untouched after = Untouched::Of(dlg.get());
  EXPECT_EQ(after.otherSlots, before.otherSlots);
  EXPECT_EQ(after.curSlot, before.curSlot);
  EXPECT_EQ(after.radios, before.radios);
  EXPECT_EQ(after.bars, before.bars);
  EXPECT_EQ(after.texts, before.texts);
  EXPECT_TRUE(after.surfaces == before.surfaces) << "a strip or another preview was repainted";

  EXPECT_EQ(Text(IDC_HEX_PALETTE2), "#7F7F7F");
  const std::vector<COLORREF> preview = Surface(dlg.get(), IDC_PREVIEW2);
  ASSERT_NE(preview, previewBefore);
  EXPECT_EQ(PixelAt(IDC_PREVIEW2, 0, 0), (Rgb{127, 127, 127}));
  const SIZE size = vtest::ClientSize(dlg.get(), IDC_PREVIEW2);
  EXPECT_EQ(PixelAt(IDC_PREVIEW2, size.cx - 1, size.cy - 1), (Rgb{127, 127, 127}));
  int oldBlue = 0;
  for (COLORREF p : preview) oldBlue += p == RGB(0, 0, 255);
  EXPECT_LE(NearestTo(IDC_PREVIEW2, RGB(255, 0, 0)), 8) << "sample text in palette 2's red";
  EXPECT_EQ(oldBlue, 0) << "old background left in preview 2";
}

// Whether the check box is clicked or toggled by a screen reader (which
// raises no click).
TEST_F(CommandsTest, TopMostFollowsTheCheckBoxAndKeepsTheWindowShown) {
  const struct {
    bool on;
    bool accessibly;
  } states[] = {{true, false}, {false, false}, {true, true}, {false, true}, {true, false}};
  for (const auto& [on, accessibly] : states) {
    SCOPED_TRACE(std::string(on ? "checked" : "unchecked") + (accessibly ? " by a screen reader" : " by a click"));
    if (accessibly) {
      vtest::PressAccessibly(dlg.get(), IDC_TOPMOST);
    } else {
      vtest::Click(dlg.get(), IDC_TOPMOST);
    }
    EXPECT_EQ(vtest::Checked(dlg.get(), IDC_TOPMOST), on);
    EXPECT_EQ(vtest::IsAboveOthers(dlg.get()), on);
    EXPECT_EQ(dlg->IsTopMost(), on);
    EXPECT_TRUE(dlg->IsWindowVisible());
  }
}

// A drop while a hex box holds typed text, on that box, on another slot's
// box or radio button: the target slot takes the dropped color in its box,
// the bars and its preview, and the typed slot keeps what was typed.
struct TypedDrop {
  const char* name;
  int target;
  int slot;
};

void PrintTo(const TypedDrop& c, std::ostream* os) { *os << c.name; }

class TypedDropTest : public CommandsTest, public ::testing::WithParamInterface<TypedDrop> {};

TEST_P(TypedDropTest, SetsTheTargetSlotWhateverTheBoxHolds) {
  const TypedDrop& c = GetParam();
  ::TypeInto(dlg.get(), IDC_HEX_TEXT2, "#12AB34");
  ASSERT_EQ(g_colors[SLOT_TEXT2], (ColorSlot{0x12, 0xAB, 0x34}));
  vtest::DragData drop;
  drop.textUtf8 = "#FFFF66";
  drop.hasText = true;
  ASSERT_TRUE(vtest::DropOn(dlg.get(), c.target, drop));
  EXPECT_EQ(g_colors[c.slot], (ColorSlot{255, 255, 102}));
  EXPECT_EQ(Text(IDC_HEX_PALETTE1 + c.slot), "#FFFF66");
  EXPECT_EQ(g_curSlot, c.slot);
  EXPECT_EQ(vtest::ScrollPos(dlg.get(), IDC_SB_BLUE), 102);
  if (c.slot != SLOT_TEXT2) {
    EXPECT_EQ(g_colors[SLOT_TEXT2], (ColorSlot{0x12, 0xAB, 0x34}));
    EXPECT_EQ(Text(IDC_HEX_TEXT2), "#12AB34");
  }
  const int preview = IDC_PREVIEW1 + c.slot % 3;
  if (c.slot < 3) {
    EXPECT_EQ(PixelAt(preview, 0, 0), (Rgb{255, 255, 102}));
  } else {
    EXPECT_LE(NearestTo(preview, RGB(255, 255, 102)), 8) << "sample text in the dropped color";
  }
}

INSTANTIATE_TEST_SUITE_P(Drops, TypedDropTest,
                         ::testing::Values(TypedDrop{"OnTheTypedBox", IDC_HEX_TEXT2, SLOT_TEXT2},
                                           TypedDrop{"OnTheTypedSlotsRadio", IDC_RADIO_TEXT2, SLOT_TEXT2},
                                           TypedDrop{"OnAnotherBox", IDC_HEX_PALETTE1, SLOT_PALETTE1},
                                           TypedDrop{"OnAnotherRadio", IDC_RADIO_TEXT3, SLOT_TEXT3},
                                           TypedDrop{"OnAPreview", IDC_PREVIEW3, SLOT_PALETTE3}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
