// The main dialog as it starts: controls, start-up state, keyboard, system
// menu and About box.
#include <set>
#include <string>
#include <vector>

#include "dialog_fixture.h"
#include "platform/base/winstyle.h"
#include "platform/data/menu.h"
#include "tests/template_controls.h"

namespace {

// Drives the main dialog through simulated clicks and keys, then compares what its controls and
// the global color slots report with literal expected values. The fixture supplies an open dialog
// as dlg, except in the last test, which builds its own so that DoModal can run it. Tests of a
// modal run first register a callback with OnNextModal, then make the call that starts the run;
// the callback must end the dialog, and results are checked after that call returns. The two id
// arrays share one order, red, green, blue, hue, sat, val, which the expected vectors rely on.
const int kBars[] = {IDC_SB_RED, IDC_SB_GREEN, IDC_SB_BLUE, IDC_SB_HUE, IDC_SB_SAT, IDC_SB_VAL};
const int kLabels[] = {IDC_NUM_RED, IDC_NUM_GREEN, IDC_NUM_BLUE, IDC_NUM_HUE, IDC_NUM_SAT, IDC_NUM_VAL};

std::vector<int> BarPositions(CDialog* d) {
  std::vector<int> out;
  for (int id : kBars) out.push_back(vtest::ScrollPos(d, id));
  return out;
}

std::vector<std::string> LabelTexts(CDialog* d) {
  std::vector<std::string> out;
  for (int id : kLabels) out.push_back(vtest::Text(d, id));
  return out;
}

}  // namespace

TEST_F(MainDialogTest, StartsOnPaletteOneWithEveryBoxFilled) {
  // White has all three color channels at 255, which in HSV is hue 0, saturation 0 and value 255.
  EXPECT_EQ(BarPositions(dlg.get()), (std::vector<int>{255, 255, 255, 0, 0, 255}));
  EXPECT_EQ(LabelTexts(dlg.get()), (std::vector<std::string>{"255", "255", "255", "0", "0", "255"}));
  // Slots 0 to 2 are the palettes' backgrounds and 3 to 5 their texts, so palette 2 is slot 1
  // (blue) with slot 4 (red) as its text. Adding the slot to IDC_HEX_PALETTE1 needs the six box
  // ids to be consecutive in that same order.
  const char* hex[] = {"#FFFFFF", "#0000FF", "#000000", "#000000", "#FF0000", "#FFFFFF"};
  for (int slot = 0; slot < 6; ++slot) EXPECT_EQ(Text(IDC_HEX_PALETTE1 + slot), hex[slot]) << "slot " << slot;
  for (int id = IDC_RADIO_PALETTE1; id <= IDC_RADIO_TEXT3; ++id) {
    EXPECT_EQ(vtest::Checked(dlg.get(), id), id == IDC_RADIO_PALETTE1) << id;
  }
  EXPECT_TRUE(vtest::Checked(dlg.get(), IDC_SHOWTEXT));
  EXPECT_FALSE(vtest::Checked(dlg.get(), IDC_TOPMOST));
  EXPECT_FALSE(dlg->IsTopMost());
  EXPECT_EQ(vtest::FocusedId(), IDC_RADIO_PALETTE1);
  EXPECT_EQ(g_curSlot, 0);
  // Start-up writes every hex box; none of those writes may change a slot.
  for (int slot = 0; slot < 6; ++slot) EXPECT_EQ(g_colors[slot], kInitialColors[slot]);
  EXPECT_EQ(vtest::WindowTitle(dlg.get()), "Velorin");
}

TEST_F(MainDialogTest, HasTheSixtySixControlsInTemplateOrder) {
  const auto expected = TemplateControls(g_mainDialogTemplate);
  // The count is pinned apart from the comparison below, so a control dropped from the template
  // fails here even though the dialog built from it would still match.
  EXPECT_EQ(expected.size(), 66u);
  EXPECT_EQ(vtest::Controls(dlg.get()), expected);
}

// Every control that takes input is a Tab stop, in template order; Shift+Tab
// walks the same ring backwards.
TEST_F(MainDialogTest, TabVisitsEveryInputControlInTemplateOrder) {
  // The ring is not in slot order: the radio buttons alternate palette and text, each being a stop
  // of its own, and the hex boxes come between the red and green bars.
  const std::vector<int> ring = {
      IDC_RADIO_PALETTE1, IDC_RADIO_TEXT1,  IDC_RADIO_PALETTE2, IDC_RADIO_TEXT2,  IDC_RADIO_PALETTE3, IDC_RADIO_TEXT3,
      IDC_SB_RED,         IDC_HEX_PALETTE1, IDC_HEX_TEXT1,      IDC_HEX_PALETTE2, IDC_HEX_TEXT2,      IDC_HEX_PALETTE3,
      IDC_HEX_TEXT3,      IDC_SHOWTEXT,     IDC_SB_GREEN,       IDC_SB_BLUE,      IDC_SB_HUE,         IDC_SB_SAT,
      IDC_SB_VAL,         IDC_COPY,         IDC_FONT,           IDC_SCREENCOLOR,  IDC_TOPMOST,        IDC_MIDCOLOR,
      IDC_ADJUST1,        IDC_ADJUST2,      IDC_ADJUST3,        IDC_VISION_NORMAL, IDC_VISION_PROTAN, IDC_VISION_DEUTAN,
      IDC_VISION_TRITAN, IDC_VISION_EVERYONE,
  };
  std::vector<int> forward, backward;
  // The loop runs once more than the ring is long, to see the wrap. Focus is recorded before each
  // press, so 32 stops give 33 entries, the last being the first control again. The 33rd press
  // then leaves the focus on the second stop.
  for (size_t i = 0; i <= ring.size(); ++i) {
    forward.push_back(vtest::FocusedId());
    vtest::Press(vtest::Key::Tab);
  }
  // Here the press comes before the recording. Starting from the second stop, the first Shift+Tab
  // lands on the ring's front, the next wraps to its last control, and the 33rd entry is the front
  // again.
  for (size_t i = 0; i <= ring.size(); ++i) {
    vtest::Press(vtest::Key::BackTab);
    backward.push_back(vtest::FocusedId());
  }
  std::vector<int> expectedForward = ring;
  expectedForward.push_back(ring.front());
  EXPECT_EQ(forward, expectedForward);
  // The reversed ring already ends with the front; one more front is put before it for the first
  // step back.
  std::vector<int> expectedBackward(ring.rbegin(), ring.rend());
  expectedBackward.insert(expectedBackward.begin(), ring.front());
  EXPECT_EQ(backward, expectedBackward);
}

TEST_F(MainDialogTest, UpdateSlidersShowsTheValuesOnBarsAndLabels) {
  // The last argument is 1, so the hex box has to stay at #FFFFFF although the red and blue passed
  // in differ from it.
  dlg->UpdateSliders(IDC_HEX_PALETTE1, 241, 255, 7, 42, 247, 255, 1);
  EXPECT_EQ(BarPositions(dlg.get()), (std::vector<int>{241, 255, 7, 42, 247, 255}));
  EXPECT_EQ(LabelTexts(dlg.get()), (std::vector<std::string>{"241", "255", "7", "42", "247", "255"}));
  EXPECT_EQ(Text(IDC_HEX_PALETTE1), "#FFFFFF");
  // A bar holds a position past its range at the nearer end.
  dlg->GetDlgItem(IDC_SB_RED)->SetScrollPos(SB_CTL, -15, TRUE);
  dlg->GetDlgItem(IDC_SB_GREEN)->SetScrollPos(SB_CTL, 300, TRUE);
  EXPECT_EQ(vtest::ScrollPos(dlg.get(), IDC_SB_RED), 0);
  EXPECT_EQ(vtest::ScrollPos(dlg.get(), IDC_SB_GREEN), 255);

  // Labels are written even when the bars already stand there.
  dlg->GetDlgItem(IDC_NUM_RED)->SetWindowText("x");
  // Red 0, green 255 and blue 7 are where those bars already stand after the out-of-range
  // positions above. An update that skipped unmoved bars would leave the planted "x" in the red
  // label.
  dlg->UpdateSliders(IDC_HEX_PALETTE1, 0, 255, 7, 255, 0, 0, 1);
  EXPECT_EQ(Text(IDC_NUM_RED), "0");
}

// With the focus in the box, a rewrite that raises the box's change
// notification makes the box's slot follow the new text.
TEST_F(MainDialogTest, UpdateSlidersRewritesTheHexBoxUnlessSkipHexIsOne) {
  struct Case {
    const char* name;
    int skipHex;
    const char* text;
    ColorSlot slot;
  };
  const Case cases[] = {
      {"skip 1 leaves box and slot", 1, "#0000FF", {0, 0, 255}},
      {"skip 0 rewrites and notifies", 0, "#0A141E", {10, 20, 30}},
  };
  for (const Case& c : cases) {
    // Both cases edit or compare slot 1, so each starts from the initial colors rather than from
    // what the previous one left.
    ResetColorSlots();
    dlg->SetSlotHexText(IDC_HEX_PALETTE2, 1);
    vtest::Focus(dlg.get(), IDC_HEX_PALETTE2);
    // 10, 20, 30 is 0A141E in hex. The call names the box but no slot, so a changed slot 1 shows
    // that the new text came back through the box's change notification.
    dlg->UpdateSliders(IDC_HEX_PALETTE2, 10, 20, 30, 0, 0, 0, c.skipHex);
    EXPECT_EQ(Text(IDC_HEX_PALETTE2), c.text) << c.name;
    EXPECT_EQ(g_colors[1], c.slot) << c.name;
  }
}

TEST_F(MainDialogTest, EnterNeverClosesTheDialog) {
  // One radio button, one check box and one edit box stand for the kinds of control that might
  // pass Enter on to a default button.
  for (int id : {IDC_RADIO_PALETTE1, IDC_SHOWTEXT, IDC_HEX_TEXT2}) {
    vtest::Focus(dlg.get(), id);
    vtest::Press(vtest::Key::Enter);
    EXPECT_TRUE(dlg->IsWindowVisible()) << "focus on " << id;
  }
  EXPECT_EQ(Text(IDC_HEX_TEXT2), "#FF0000");
}

TEST_F(MainDialogTest, SystemMenuEndsWithTheAboutEntry) {
  CMenu* menu = dlg->GetSystemMenu(FALSE);
  ASSERT_NE(menu, nullptr);
  const auto& items = menu->Items();
  // Four entries are the least that hold Move, Close, a separator and About, and the assertion
  // keeps the indexing below within the list. Other tests choose Move and Close by their positions
  // 0 and 1.
  ASSERT_GE(items.size(), 4u);
  EXPECT_EQ(items[0].id, SC_MOVE);
  EXPECT_EQ(items[1].id, SC_CLOSE);
  EXPECT_TRUE(items[items.size() - 2].separator);
  EXPECT_EQ(items.back().id, UINT(IDM_ABOUTBOX));
  EXPECT_EQ(items.back().text, "Velorin のﾊﾞｰｼﾞｮﾝ情報(&A)...");
}

// The About box, reached through the real popup, ends each usual way.
TEST_F(MainDialogTest, AboutBoxOpensFromTheSystemMenuAndEnds) {
  enum class End { OkButton, Enter, Escape };
  for (End end : {End::OkButton, End::Enter, End::Escape}) {
    std::string title, version;
    bool mainDisabled = false;
    // The callback is registered before the menu entry is chosen because it has to act while the
    // About box is running. An ASSERT that fails inside it leaves only the lambda, so the findings
    // are copied to outer variables and checked afterwards.
    vtest::OnNextModal([&] {
      CDialog* about = vtest::InnermostDialog();
      ASSERT_NE(about, nullptr);
      ASSERT_EQ(about->TemplateId(), UINT(IDD_ABOUTBOX));
      title = vtest::WindowTitle(about);
      // This can only be observed while the box is up, since the main dialog is blocked just for
      // the length of the modal run.
      mainDisabled = !vtest::IsEnabledForInput(dlg.get());
      switch (end) {
        case End::OkButton: vtest::Click(about, IDOK); break;
        case End::Enter: vtest::Press(vtest::Key::Enter); break;
        case End::Escape: vtest::Press(vtest::Key::Escape); break;
      }
    });
    // About is the last entry, so its index is the item count less one: 3 in a menu of four.
    const int aboutIndex = dlg->GetSystemMenu(FALSE)->GetMenuItemCount() - 1;
    std::vector<std::string> seen = vtest::ChooseFromSystemMenu(dlg.get(), aboutIndex);
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.back(), "Velorin のﾊﾞｰｼﾞｮﾝ情報(&A)...");
    EXPECT_EQ(title, "Velorinのﾊﾞｰｼﾞｮﾝ情報");
    EXPECT_TRUE(mainDisabled);
    EXPECT_EQ(vtest::InnermostDialog(), nullptr) << "About box still running";
    EXPECT_TRUE(dlg->IsWindowVisible());
  }
}

TEST_F(MainDialogTest, AboutBoxShowsTheVersionText) {
  std::vector<std::string> texts;
  vtest::OnNextModal([&] {
    CDialog* about = vtest::InnermostDialog();
    ASSERT_NE(about, nullptr);
    // The texts are copied out before Escape ends the box and its controls can no longer be read.
    texts = vtest::ControlTexts(about);
    vtest::Press(vtest::Key::Escape);
  });
  // Any system command in 0x0010..0x001F is the About command.
  dlg->Dispatch(WM_SYSCOMMAND, 0x0011, 0);
  ASSERT_FALSE(texts.empty());
  EXPECT_NE(std::find(texts.begin(), texts.end(), "Velorin Version 1.34"), texts.end());
  EXPECT_NE(std::find(texts.begin(), texts.end(), "OK"), texts.end());
  EXPECT_EQ(vtest::InnermostDialog(), nullptr);
}

TEST_F(MainDialogTest, MoveFromTheSystemMenuMovesWithTheArrowKeys) {
  RECT before, after;
  dlg->GetWindowRect(&before);
  // Entry 0 is Move, which starts a keyboard move. Each arrow press shifts the window by 8, so one
  // Right and one Down give 8 on both axes, and Enter finishes the move without closing the
  // dialog.
  vtest::ChooseFromSystemMenu(dlg.get(), 0);
  vtest::Press(vtest::Key::Right);
  vtest::Press(vtest::Key::Down);
  vtest::Press(vtest::Key::Enter);
  dlg->GetWindowRect(&after);
  EXPECT_EQ(after.left - before.left, 8);
  EXPECT_EQ(after.top - before.top, 8);
  EXPECT_TRUE(dlg->IsWindowVisible());
}

// Run modally: the end code of each way out.
TEST(MainDialogModalTest, EscapeAndCloseEndTheModalRunWithCancel) {
  enum class Way { Escape, SystemMenuClose, EnterThenEscape };
  for (Way way : {Way::Escape, Way::SystemMenuClose, Way::EnterThenEscape}) {
    // Each way out gets a new dialog, as the previous one has already ended its run.
    CMainDlg dlg;
    vtest::OnNextModal([&] {
      switch (way) {
        case Way::Escape: vtest::Press(vtest::Key::Escape); break;
        case Way::SystemMenuClose: vtest::ChooseFromSystemMenu(&dlg, 1); break;
        case Way::EnterThenEscape:
          vtest::Press(vtest::Key::Enter);
          // Checked between the two keys: if Enter ended the run, the Escape after it could not be
          // what produces the end code.
          EXPECT_TRUE(dlg.IsModalRunning());
          vtest::Press(vtest::Key::Escape);
          break;
      }
    });
    // DoModal returns only after the callback has ended the dialog, and all three ways must give
    // the same code.
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
  }
}
