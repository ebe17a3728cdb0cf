// Picking a screen color through the desktop portal: the real
// xdg-desktop-portal on a private session bus with a fake backend, or a fake
// portal for answers the real one never gives. First the platform operation
// and its result codes, then the screen-color button of the main dialog in a
// session whose screen cannot be read.
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <cstdio>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "../dialog_fixture.h"
#include "../strip_model.h"
#include "color/hsv.h"
#include "platform/services/portal_color_pick.h"
#include "platform/session/screen.h"
#include "platform/session/screen_access.h"
#include "platform/testing/desktop_testing.h"
#include "tests/portal/portal_session.h"

extern portal::PrivateBus* g_bus;
extern std::string g_busProblem;

namespace {

enum class Setup {
  None,  // nothing owns the portal's name
  Real,  // xdg-desktop-portal with the fake backend
  Fake,  // the fake portal alone
};

struct PortalCase {
  const char* name;
  Setup setup;
  std::vector<std::string> args;
  int result;       // PICKCOLOR_*
  ColorSlot color;  // on PICKCOLOR_PICKED
};

void PrintTo(const PortalCase& c, std::ostream* os) { *os << c.name; }

const PortalCase kCases[] = {
    {"Picked", Setup::Real, {"--response", "0", "--color", "0.2,0.4,1"}, PICKCOLOR_PICKED, {51, 102, 255}},
    // 127.5 rounds to 128; truncation would give 127.
    {"HalfRoundsUp", Setup::Real, {"--response", "0", "--color", "0.5,0.5,0.5"}, PICKCOLOR_PICKED, {128, 128, 128}},
    {"JustBelowHalfRoundsDown",
     Setup::Real,
     {"--response", "0", "--color", "0.498,0.002,0.998"},
     PICKCOLOR_PICKED,
     {127, 1, 254}},
    {"Cancelled", Setup::Real, {"--response", "1", "--color", "0.2,0.4,1"}, PICKCOLOR_CANCELLED, {}},
    {"Refused", Setup::Real, {"--response", "2"}, PICKCOLOR_REFUSED, {}},
    {"UnknownResponseIsARefusal", Setup::Real, {"--response", "7"}, PICKCOLOR_REFUSED, {}},
    {"NoPortal", Setup::None, {}, PICKCOLOR_NO_PORTAL, {}},
    {"PortalQuitsMidPick", Setup::Real, {"--hold", "--kill-caller"}, PICKCOLOR_PORTAL_GONE, {}},
    // The portal itself stays and answers for its vanished backend.
    {"BackendQuitsMidPick", Setup::Real, {"--quit-on-pick"}, PICKCOLOR_REFUSED, {}},
    {"VersionOneHasNoPickColor", Setup::Fake, {"--version", "1"}, PICKCOLOR_UNSUPPORTED, {}},
    {"NoScreenshotInterface", Setup::Fake, {"--version", "0"}, PICKCOLOR_UNSUPPORTED, {}},
    {"AnswerUnderThePathThePortalChose",
     Setup::Fake,
     {"--other-path", "--color", "0,1,0.2"},
     PICKCOLOR_PICKED,
     {0, 255, 51}},
    // Within half a step of 0..1 is rounding; beyond, a broken answer.
    {"ChannelsWithinHalfAStepAreHeld",
     Setup::Fake,
     {"--color", "1.0019,-0.0019,1.0000001"},
     PICKCOLOR_PICKED,
     {255, 0, 255}},
    {"ChannelFarOutsideTheRange", Setup::Fake, {"--color", "0.5,2,0.5"}, PICKCOLOR_BAD_ANSWER, {}},
    {"HugeChannel", Setup::Fake, {"--color", "1e300,0.5,0.5"}, PICKCOLOR_BAD_ANSWER, {}},
    {"NegativeChannel", Setup::Fake, {"--color", "0.5,0.5,-1"}, PICKCOLOR_BAD_ANSWER, {}},
    {"PortalLeavesOnceItHasThePick", Setup::Fake, {"--leave-on-pick"}, PICKCOLOR_PORTAL_GONE, {}},
    {"ChannelThatIsNotANumber", Setup::Fake, {"--color", "0.5,nan,0.5"}, PICKCOLOR_BAD_ANSWER, {}},
    {"ColorOfTheWrongType", Setup::Fake, {"--bad-color"}, PICKCOLOR_BAD_ANSWER, {}},
    {"ResponseOfTheWrongShape", Setup::Fake, {"--bad-signature"}, PICKCOLOR_BAD_ANSWER, {}},
};

// Starts what a case asks for; skips when this machine cannot run it.
class PortalFixture {
 protected:
  // False (with a skip or a failure recorded) when the portal could not be set up.
  bool StartPortal(const PortalCase& c) {
    if (!g_busProblem.empty()) {
      skipReason = "no private session bus: " + g_busProblem;
      return false;
    }
    portal = std::make_unique<portal::Portal>(*g_bus);
    std::string failed;
    if (c.setup == Setup::Real) {
      if (std::string missing = portal::Portal::RealPortalMissing(); !missing.empty()) {
        skipReason = missing;
        return false;
      }
      failed = portal->StartReal(c.args);
    } else if (c.setup == Setup::Fake) {
      failed = portal->StartFake(c.args);
    }
    if (!failed.empty()) {
      ADD_FAILURE() << failed;
      return false;
    }
    return true;
  }

  std::unique_ptr<portal::Portal> portal;
  std::string skipReason;
};

}  // namespace

// ---------------------------------------------------------------------------
// The platform operation.

class PortalColorPickTest : public MainDialogTest,
                            public PortalFixture,
                            public ::testing::WithParamInterface<PortalCase> {
 protected:
  void TearDown() override {
    portal.reset();
    MainDialogTest::TearDown();
  }
};

TEST_P(PortalColorPickTest, ResultAndColor) {
  const PortalCase& c = GetParam();
  if (!StartPortal(c)) {
    if (!skipReason.empty()) GTEST_SKIP() << skipReason;
    return;
  }
  const ScreenColorPick pick = PickScreenColor(dlg->GetSafeHwnd());
  EXPECT_EQ(pick.result, c.result) << portal->Log();
  const ColorSlot got{GetRValue(pick.color), GetGValue(pick.color), GetBValue(pick.color)};
  if (c.result == PICKCOLOR_PICKED) {
    EXPECT_EQ(got, c.color);
  } else {
    EXPECT_EQ(pick.color, COLORREF(0)) << "no color without a pick";
  }
  // PickColor was asked only of a portal that has it; the offscreen window
  // system has no window identifier to give as the parent.
  const bool asked = portal && portal->Log().find("PickColor parent=\n") != std::string::npos;
  EXPECT_EQ(asked, c.setup != Setup::None && c.result != PICKCOLOR_UNSUPPORTED) << portal->Log();
}

INSTANTIATE_TEST_SUITE_P(Portal, PortalColorPickTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<PortalCase>& info) { return info.param.name; });

TEST(PortalChannelTest, RoundedWithinHalfAStepOfTheRangeAndBrokenBeyond) {
  struct Row {
    double value;
    bool ok;
    int byte;
  };
  const Row rows[] = {
      {0.0, true, 0},
      {1.0, true, 255},
      {0.5, true, 128},
      {127.0 / 255, true, 127},
      {0.4990, true, 127},
      {0.0019, true, 0},
      {0.0020, true, 1},
      {-0.0, true, 0},
      {-0.5 / 255, true, 0},
      {1 + 0.5 / 255, true, 255},
      {-0.6 / 255, false, 0},
      {1 + 0.6 / 255, false, 0},
      {-3.0, false, 0},
      {2.0, false, 0},
      {1e308, false, 0},
      {std::nan(""), false, 0},
      {std::numeric_limits<double>::infinity(), false, 0},
      {-std::numeric_limits<double>::infinity(), false, 0},
  };
  for (const Row& r : rows) {
    int byte = -1;
    EXPECT_EQ(PortalChannelToByte(r.value, &byte), r.ok) << r.value;
    if (r.ok) {
      EXPECT_EQ(byte, r.byte) << r.value;
    }
  }
}

// ---------------------------------------------------------------------------
// The screen-color button where the screen cannot be read.

namespace {

constexpr char kUnreadableText[] =
    "このデスクトップでは、プログラムが画面を読み取ることが許可されていないため、画面の色を取得できません。";
constexpr char kFailedText[] = "画面の色を取得できませんでした。";

// A desktop whose pixels a program cannot read, as on Wayland.
const ImageScreen& UnreadableScreen() {
  static const ImageScreen screen = [] {
    ImageScreen s(64, 64, [](int, int) { return RGB(0, 0, 0); });
    s.SetReadable(false);
    return s;
  }();
  return screen;
}

class ScreenColorThroughPortalTest : public MainDialogTest, public PortalFixture {
 protected:
  void SetUp() override {
    vtest::SetScreen(&UnreadableScreen());
    MainDialogTest::SetUp();
  }
  void TearDown() override {
    vtest::OnNextModal(nullptr);
    portal.reset();
    MainDialogTest::TearDown();
    vtest::SetScreen(nullptr);
  }

  // Clicks the button; a message box, if one comes, is answered.
  std::shared_ptr<vtest::MessageBoxSeen> ClickScreenColor() {
    auto seen = vtest::AnswerNextMessageBox();
    vtest::Click(dlg.get(), IDC_SCREENCOLOR);
    vtest::OnNextModal(nullptr);
    return seen;
  }

  std::vector<COLORREF> StripPixels() const {
    std::vector<COLORREF> out;
    for (int id = IDC_STRIP_RED; id <= IDC_STRIP_VAL; ++id) {
      const SIZE s = vtest::ClientSize(dlg.get(), id);
      for (int y = 0; y < s.cy; ++y) {
        for (int x = 0; x < s.cx; ++x) out.push_back(vtest::Pixel(dlg.get(), id, x, y));
      }
    }
    return out;
  }
  std::vector<COLORREF> ExpectedStrips(const ColorSlot& c) const {
    std::vector<COLORREF> out;
    for (int k = 0; k < 6; ++k) {
      const SIZE s = vtest::ClientSize(dlg.get(), IDC_STRIP_RED + k);
      for (int y = 0; y < s.cy; ++y) {
        for (int x = 0; x < s.cx; ++x) out.push_back(StripColumn(k, c, x, s.cx));
      }
    }
    return out;
  }

  // Everything that shows slot `slot` agrees with `c`.
  void ExpectSlotShown(int slot, const ColorSlot& c) {
    char hex[16];
    std::snprintf(hex, sizeof hex, "#%02X%02X%02X", c.red, c.green, c.blue);
    EXPECT_EQ(Text(IDC_HEX_PALETTE1 + slot), hex);
    int h, s, v;
    RgbToHsv(c.red, c.green, c.blue, &h, &s, &v);
    const int bars[] = {IDC_SB_RED, IDC_SB_GREEN, IDC_SB_BLUE, IDC_SB_HUE, IDC_SB_SAT, IDC_SB_VAL};
    const int labels[] = {IDC_NUM_RED, IDC_NUM_GREEN, IDC_NUM_BLUE, IDC_NUM_HUE, IDC_NUM_SAT, IDC_NUM_VAL};
    const int values[] = {c.red, c.green, c.blue, h, s, v};
    for (int k = 0; k < 6; ++k) {
      EXPECT_EQ(vtest::ScrollPos(dlg.get(), bars[k]), values[k]) << "bar " << k;
      EXPECT_EQ(Text(labels[k]), std::to_string(values[k])) << "label " << k;
    }
    EXPECT_EQ(StripPixels(), ExpectedStrips(c));
  }
};

const PortalCase& Case(const char* name) {
  for (const PortalCase& c : kCases) {
    if (std::string(c.name) == name) return c;
  }
  static const PortalCase none{"missing", Setup::None, {}, -1, {}};
  ADD_FAILURE() << "no case " << name;
  return none;
}

}  // namespace

namespace {

struct OutcomeRow {
  const char* portalCase;
  bool topMostChecked;
};

void PrintTo(const OutcomeRow& r, std::ostream* os) { *os << r.portalCase; }

class ScreenColorOutcomeTest : public ScreenColorThroughPortalTest, public ::testing::WithParamInterface<OutcomeRow> {};

}  // namespace

TEST_P(ScreenColorOutcomeTest, OnlyAPickChangesTheSlotAndOnlyAFailureSaysSo) {
  const OutcomeRow& r = GetParam();
  const PortalCase& c = Case(r.portalCase);
  if (!StartPortal(c)) {
    if (!skipReason.empty()) GTEST_SKIP() << skipReason;
    return;
  }
  if (r.topMostChecked) vtest::Click(dlg.get(), IDC_TOPMOST);
  const std::string hexBefore = Text(IDC_HEX_PALETTE1);
  const Rgb previewBefore = PixelAt(IDC_PREVIEW1, 1, 1);

  auto seen = ClickScreenColor();

  const bool picked = c.result == PICKCOLOR_PICKED;
  const bool failed = !picked && c.result != PICKCOLOR_CANCELLED;
  const ColorSlot want = picked ? c.color : kInitialColors[0];
  EXPECT_EQ(g_colors[0], want);
  for (int slot = 1; slot < SLOT_COUNT; ++slot) EXPECT_EQ(g_colors[slot], kInitialColors[slot]) << "slot " << slot;
  if (picked) {
    ExpectSlotShown(0, want);
    EXPECT_EQ(PixelAt(IDC_PREVIEW1, 1, 1), ToRgb(RGB(want.red, want.green, want.blue)));
  } else {
    EXPECT_EQ(Text(IDC_HEX_PALETTE1), hexBefore);
    EXPECT_EQ(PixelAt(IDC_PREVIEW1, 1, 1), previewBefore);
  }
  EXPECT_EQ(seen->shown, failed ? 1 : 0);
  if (failed) {
    // No picker on this desktop, or a pick that went wrong.
    const bool noPicker = c.result == PICKCOLOR_NO_PORTAL || c.result == PICKCOLOR_UNSUPPORTED;
    EXPECT_EQ(seen->text, noPicker ? kUnreadableText : kFailedText);
    EXPECT_EQ(seen->caption, "Velorin");
    EXPECT_TRUE(seen->warningIcon);
    EXPECT_TRUE(seen->modal);
  }
  // The same steps as after the magnifier: active again, on top only as
  // the check box asks.
  EXPECT_EQ(dlg->IsTopMost(), r.topMostChecked);
  EXPECT_EQ(vtest::IsAboveOthers(dlg.get()), r.topMostChecked);
}

INSTANTIATE_TEST_SUITE_P(Portal, ScreenColorOutcomeTest,
                         ::testing::Values(OutcomeRow{"Picked", false}, OutcomeRow{"HalfRoundsUp", true},
                                           OutcomeRow{"Cancelled", true}, OutcomeRow{"Refused", false},
                                           OutcomeRow{"NoPortal", true}, OutcomeRow{"PortalQuitsMidPick", false},
                                           OutcomeRow{"VersionOneHasNoPickColor", false},
                                           OutcomeRow{"ChannelFarOutsideTheRange", true}),
                         [](const ::testing::TestParamInfo<OutcomeRow>& info) {
                           return std::string(info.param.portalCase);
                         });

TEST_F(ScreenColorThroughPortalTest, APickIntoATextSlotShowsInItsPalette) {
  if (!StartPortal(Case("Picked"))) {
    if (!skipReason.empty()) GTEST_SKIP() << skipReason;
    return;
  }
  vtest::Click(dlg.get(), IDC_RADIO_TEXT2);
  ASSERT_EQ(g_curSlot, SLOT_TEXT2);
  auto seen = ClickScreenColor();
  EXPECT_EQ(seen->shown, 0);
  const ColorSlot want{51, 102, 255};
  EXPECT_EQ(g_colors[SLOT_TEXT2], want);
  EXPECT_EQ(g_curSlot, SLOT_TEXT2);
  EXPECT_TRUE(vtest::Checked(dlg.get(), IDC_RADIO_TEXT2));
  ExpectSlotShown(SLOT_TEXT2, want);
  // Palette 2's preview draws its text in the picked color.
  EXPECT_LE(NearestTo(IDC_PREVIEW2, RGB(want.red, want.green, want.blue)), 8);
}

TEST_F(ScreenColorThroughPortalTest, TheMainDialogWaitsOnTopAndTakesNoInput) {
  if (!StartPortal(Case("Picked"))) {
    if (!skipReason.empty()) GTEST_SKIP() << skipReason;
    return;
  }
  bool ranInside = false, topMostDuring = false;
  std::string palette2During;
  vtest::OnNextColorPickPending([&] {
    ranInside = true;
    topMostDuring = vtest::IsAboveOthers(dlg.get());
    // A click on the middle-color button and Enter, which would end the
    // dialog, both go nowhere.
    vtest::Click(dlg.get(), IDC_MIDCOLOR);
    vtest::Focus(dlg.get(), IDC_HEX_PALETTE1);
    vtest::Press(vtest::Key::Enter);
    palette2During = Text(IDC_HEX_PALETTE2);
  });
  auto seen = ClickScreenColor();
  vtest::OnNextColorPickPending(nullptr);
  ASSERT_TRUE(ranInside);
  EXPECT_TRUE(topMostDuring);
  EXPECT_EQ(palette2During, "#0000FF");
  EXPECT_EQ(Text(IDC_HEX_PALETTE2), "#0000FF");
  EXPECT_EQ(g_colors[SLOT_PALETTE2], kInitialColors[SLOT_PALETTE2]);
  EXPECT_TRUE(dlg->IsWindowVisible()) << "Enter while waiting closed the dialog";
  EXPECT_EQ(g_colors[0], (ColorSlot{51, 102, 255}));
  EXPECT_FALSE(vtest::IsAboveOthers(dlg.get()));
  // And afterwards the dialog takes input again.
  vtest::Click(dlg.get(), IDC_MIDCOLOR);
  EXPECT_NE(Text(IDC_HEX_PALETTE2), "#0000FF");
}

namespace {

struct SilentRow {
  PortalCase portal;
  const char* asked;  // in the portal's log once the question has reached it
};

void PrintTo(const SilentRow& r, std::ostream* os) { *os << r.portal.name; }

class ScreenColorSilentPortalTest : public ScreenColorThroughPortalTest,
                                    public ::testing::WithParamInterface<SilentRow> {};

}  // namespace

TEST_P(ScreenColorSilentPortalTest, EscGivesUpAPortalThatNeverAnswers) {
  const SilentRow& r = GetParam();
  if (!StartPortal(r.portal)) {
    if (!skipReason.empty()) GTEST_SKIP() << skipReason;
    return;
  }
  bool reached = false;
  int looks = 0;
  // The program keeps running its events while it waits; once the portal
  // has the question, Esc gives up. A wait that ends first (the screenshot
  // the fake portal cannot take, before its pick) is let go, and the next
  // one looked at.
  std::function<void()> look = [&] {
    for (int i = 0; i < 40 && !reached; ++i) {
      vtest::ProcessEvents();
      reached = portal->Log().find(r.asked) != std::string::npos;
      if (!reached) usleep(5000);
    }
    if (!reached && ++looks < 50) {
      vtest::OnNextColorPickPending(look);
      return;
    }
    vtest::Focus(dlg.get(), IDC_HEX_PALETTE1);
    vtest::Press(vtest::Key::Escape);
  };
  vtest::OnNextColorPickPending(look);
  auto seen = ClickScreenColor();
  vtest::OnNextColorPickPending(nullptr);
  ASSERT_TRUE(reached) << portal->Log();
  // As a cancelled picker: nothing changes and nothing is said.
  EXPECT_EQ(seen->shown, 0);
  EXPECT_EQ(g_colors[0], kInitialColors[0]);
  EXPECT_TRUE(dlg->IsWindowVisible());
}

INSTANTIATE_TEST_SUITE_P(
    Portal, ScreenColorSilentPortalTest,
    ::testing::Values(
        SilentRow{{"VersionNeverAnswered", Setup::Fake, {"--silent-version"}, PICKCOLOR_CANCELLED, {}}, "version asked"},
        SilentRow{{"PickNeverAnswered", Setup::Fake, {"--hold"}, PICKCOLOR_CANCELLED, {}}, "PickColor"},
        SilentRow{{"PickerNeverAnswers", Setup::Real, {"--hold"}, PICKCOLOR_CANCELLED, {}}, "PickColor"},
        SilentRow{{"ScreenshotNeverAnswered", Setup::Real, {"--shot-hold"}, PICKCOLOR_CANCELLED, {}}, "Screenshot"}),
    [](const ::testing::TestParamInfo<SilentRow>& info) { return std::string(info.param.portal.name); });

TEST_F(ScreenColorThroughPortalTest, APortalKilledWhileItTakesTheScreenshotIsAFailedPick) {
  // Its picker went with it: the user is told the pick failed, not that
  // the desktop offers no way to pick.
  if (!StartPortal(PortalCase{"killed", Setup::Real, {"--shot-hold", "--kill-caller"}, PICKCOLOR_PORTAL_GONE, {}})) {
    if (!skipReason.empty()) GTEST_SKIP() << skipReason;
    return;
  }
  auto seen = ClickScreenColor();
  EXPECT_EQ(seen->shown, 1);
  EXPECT_EQ(seen->text, kFailedText);
  EXPECT_EQ(g_colors[0], kInitialColors[0]);
  EXPECT_NE(portal->Log().find("Screenshot"), std::string::npos) << portal->Log();
  EXPECT_EQ(portal->Log().find("PickColor"), std::string::npos) << portal->Log();
  EXPECT_TRUE(dlg->IsWindowVisible());
}

TEST_F(ScreenColorThroughPortalTest, AReadableScreenStillUsesTheMagnifier) {
  // With the screen readable no portal is asked, even with one on the bus.
  if (!StartPortal(Case("Picked"))) {
    if (!skipReason.empty()) GTEST_SKIP() << skipReason;
    return;
  }
  static const ImageScreen readable(64, 64, [](int, int) { return RGB(9, 9, 9); });
  vtest::SetScreen(&readable);
  bool magnifierShown = false;
  vtest::OnNextModal([&] {
    CDialog* capture = vtest::InnermostDialog();
    magnifierShown = capture != nullptr && capture != dlg.get();
    if (capture != nullptr) capture->EndDialog(IDCANCEL);
  });
  vtest::Click(dlg.get(), IDC_SCREENCOLOR);
  EXPECT_TRUE(magnifierShown);
  EXPECT_EQ(portal->Log().find("PickColor"), std::string::npos);
  EXPECT_EQ(g_colors[0], kInitialColors[0]);
}

// ---------------------------------------------------------------------------
// The screenshot first: the capture window over the desktop frozen in it,
// or the desktop's picker where the screenshot cannot serve.

namespace {

// The fake backend's screenshot: every pixel's color names its position.
COLORREF ShotPixel(int x, int y) { return RGB(x % 251, y % 241, (7 * x + 13 * y) % 256); }

struct ShotRow {
  const char* name;
  std::vector<std::string> args;  // the backend's, beside a picker's color
  double factor;                  // image pixels per logical pixel; 0: no capture over it
  bool pickAsked;                 // the desktop's picker was asked after the screenshot
  std::vector<std::string> left;  // what the shots directory holds afterwards
  const char* why = "";           // the reason given on stderr for a screenshot refused
};

void PrintTo(const ShotRow& r, std::ostream* os) { *os << r.name; }

// The offscreen screen is 800 x 800 logical pixels.
const ShotRow kShotRows[] = {
    {"Taken", {"--shot", "800x800"}, 1.0, false, {}},
    {"TakenAtFactorTwo", {"--shot", "1600x1600"}, 2.0, false, {}},
    {"TakenAtFactorOneAndAHalf", {"--shot", "1200x1200"}, 1.5, false, {}},
    // "Cancelled" from a desktop that asked nobody (KDE's without
    // ~/Pictures): its picker takes over. The user's own giving up asks
    // nothing more (AWindowSaysTheDesktopHasNotAnsweredAndItsButtonGivesUp).
    {"CancelledByTheDesktop", {"--shot", "800x800", "--shot-response", "1"}, 0, true, {}},
    {"NoScreenshotFromTheDesktop", {}, 0, true, {}},
    {"OtherAnswer", {"--shot", "800x800", "--shot-response", "7"}, 0, true, {}},
    {"MissingFile", {"--shot", "800x800", "--shot-as", "missing"}, 0, true, {}, "no regular local file"},
    {"UriOfADirectory", {"--shot", "800x800", "--shot-as", "directory"}, 0, true, {}, "no regular local file"},
    {"UriNotOfAFile", {"--shot", "800x800", "--shot-as", "web"}, 0, true, {}, "no regular local file"},
    // A link is neither followed nor removed, nor is what it points to.
    {"UriOfALink",
     {"--shot", "800x800", "--shot-as", "link"},
     0,
     true,
     {"desktop.png", "link.png"},
     "no regular local file"},
    {"TruncatedPng", {"--shot", "800x800", "--shot-as", "truncated"}, 0, true, {}, "800 x 800 refused: the file holds no whole PNG"},
    {"WrongSize", {"--shot", "640x480"}, 0, true, {}, "640 x 480 refused: the image's size fits the monitors at no one scale"},
    {"SidesAtDifferentFactors", {"--shot", "1600x800"}, 0, true, {}, "1600 x 800 refused: the image's size fits"},
    // Judged by its header alone: decoding it would find no image at all.
    {"HeaderLargerThanAnyDesktop",
     {"--shot", "17000x17000", "--shot-as", "header"},
     0,
     true,
     {},
     "17000 x 17000 refused: the image is larger than 16384 x 16384"},
    {"HeaderOfTheWrongSize", {"--shot", "640x480", "--shot-as", "header"}, 0, true, {}, "640 x 480 refused: the image's size fits"},
};

// The shots directory is the fake backend's; each test starts it empty.
class ShotsFixture : public ScreenColorThroughPortalTest {
 protected:
  std::string ShotsDir() const { return g_bus->dir() + "/shots"; }
  std::vector<std::string> ShotsLeft() const {
    std::vector<std::string> out;
    std::error_code e;
    for (const auto& entry : std::filesystem::directory_iterator(ShotsDir(), e)) {
      out.push_back(entry.path().filename().string());
    }
    std::sort(out.begin(), out.end());
    return out;
  }
  bool Start(std::vector<std::string> args) {
    std::error_code e;
    std::filesystem::remove_all(ShotsDir(), e);
    args.insert(args.end(), {"--color", "0.2,0.4,1"});
    return StartPortal(PortalCase{"shot", Setup::Real, args, PICKCOLOR_PICKED, {}});
  }
};

class ScreenshotTest : public ShotsFixture, public ::testing::WithParamInterface<ShotRow> {};

}  // namespace

TEST_P(ScreenshotTest, CaptureOverTheFrozenDesktopOrThePicker) {
  const ShotRow& r = GetParam();
  if (!Start(r.args)) {
    if (!skipReason.empty()) GTEST_SKIP() << skipReason;
    return;
  }
  bool captured = false;
  vtest::FrozenDesktopSeen frozen;
  COLORREF shown = CLR_INVALID;
  std::string x, y, hex;
  vtest::OnNextModal([&] {
    CDialog* capture = vtest::InnermostDialog();
    if (capture == nullptr || capture == dlg.get()) return;
    captured = true;
    frozen = vtest::FrozenDesktop();
    // What the frozen desktop's window shows there (the offscreen screen
    // has one device pixel a logical one, so every factor-th image pixel).
    shown = vtest::FrozenDesktopPixel(301, 207);
    // The pointer at a logical pixel samples the image pixel at its
    // top-left corner, the one drawn there; the arrow then moves the sample
    // one image pixel on.
    vtest::MovePointerTo(301, 207);
    vtest::FireTimer(capture, IDT_CAPTURE);
    x = vtest::Text(capture, IDC_CAP_X);
    y = vtest::Text(capture, IDC_CAP_Y);
    vtest::Press(vtest::Key::Right);
    vtest::FireTimer(capture, IDT_CAPTURE);
    hex = vtest::Text(capture, IDC_CAP_HEX);
    vtest::Press(vtest::Key::Enter);
  });
  // The message box's answer would take the place of the capture window's.
  std::shared_ptr<vtest::MessageBoxSeen> seen = std::make_shared<vtest::MessageBoxSeen>();
  ::testing::internal::CaptureStderr();
  if (r.factor > 0) {
    vtest::Click(dlg.get(), IDC_SCREENCOLOR);
  } else {
    vtest::OnNextModal(nullptr);
    seen = ClickScreenColor();
  }
  vtest::OnNextModal(nullptr);
  const std::string said = ::testing::internal::GetCapturedStderr();
  if (*r.why != '\0') {
    EXPECT_NE(said.find(r.why), std::string::npos) << said;
  } else {
    EXPECT_EQ(said.find("refused"), std::string::npos) << said;
  }
  const std::string log = portal->Log();
  EXPECT_NE(log.find("Screenshot parent= interactive=0"), std::string::npos) << log;
  EXPECT_EQ(log.find("PickColor") != std::string::npos, r.pickAsked) << log;
  EXPECT_EQ(captured, r.factor > 0);
  EXPECT_EQ(seen->shown, 0) << seen->text;
  ColorSlot want = kInitialColors[0];
  if (r.factor > 0) {
    const int px = int(301 * r.factor), py = int(207 * r.factor);
    EXPECT_EQ(frozen.width, int(800 * r.factor));
    EXPECT_EQ(frozen.height, int(800 * r.factor));
    EXPECT_EQ(frozen.windows, 1);
    EXPECT_EQ(shown, ShotPixel(px, py));
    EXPECT_EQ(x, std::to_string(px));
    EXPECT_EQ(y, std::to_string(py));
    const COLORREF c = ShotPixel(px + 1, py);
    want = ColorSlot{GetRValue(c), GetGValue(c), GetBValue(c)};
    char text[16];
    std::snprintf(text, sizeof text, "#%02X%02X%02X", want.red, want.green, want.blue);
    EXPECT_EQ(hex, text);
  } else if (r.pickAsked) {
    want = ColorSlot{51, 102, 255};
  }
  EXPECT_EQ(g_colors[0], want);
  ExpectSlotShown(0, want);
  // The image is gone with the capture, and so is its file.
  EXPECT_EQ(vtest::FrozenDesktop().windows, 0);
  EXPECT_EQ(vtest::FrozenDesktop().width, 0);
  EXPECT_EQ(ShotsLeft(), r.left);
}

INSTANTIATE_TEST_SUITE_P(Portal, ScreenshotTest, ::testing::ValuesIn(kShotRows),
                         [](const ::testing::TestParamInfo<ShotRow>& info) { return std::string(info.param.name); });

namespace {

enum class Ending { Key, LeftRelease, RightRelease };

struct EndRow {
  const char* name;
  Ending ending;
  vtest::Key key;  // for Ending::Key
  bool taken;
};

void PrintTo(const EndRow& r, std::ostream* os) { *os << r.name; }

class ScreenshotEndRowTest : public ShotsFixture, public ::testing::WithParamInterface<EndRow> {};

}  // namespace

TEST_P(ScreenshotEndRowTest, TakesOrLeavesTheSlot) {
  const EndRow& r = GetParam();
  if (!Start({"--shot", "1600x1600"})) {
    if (!skipReason.empty()) GTEST_SKIP() << skipReason;
    return;
  }
  vtest::OnNextModal([&] {
    CDialog* capture = vtest::InnermostDialog();
    if (capture == nullptr || capture == dlg.get()) return;
    // Ten image pixels up with Shift, then the pointer takes over again.
    vtest::MovePointerTo(40, 50);
    vtest::Press(vtest::Key::ShiftUp);
    vtest::FireTimer(capture, IDT_CAPTURE);
    EXPECT_EQ(vtest::Text(capture, IDC_CAP_X), "80");
    EXPECT_EQ(vtest::Text(capture, IDC_CAP_Y), "90");
    vtest::MovePointerTo(100, 30);
    vtest::FireTimer(capture, IDT_CAPTURE);
    EXPECT_EQ(vtest::Text(capture, IDC_CAP_X), "200");
    EXPECT_EQ(vtest::Text(capture, IDC_CAP_Y), "60");
    if (r.ending == Ending::Key) {
      vtest::Press(r.key);
    } else {
      vtest::ReleaseCapturedButton(r.ending == Ending::RightRelease ? vtest::Button::Right : vtest::Button::Left, 100,
                                   30);
    }
  });
  vtest::Click(dlg.get(), IDC_SCREENCOLOR);
  vtest::OnNextModal(nullptr);
  const COLORREF c = ShotPixel(200, 60);
  const ColorSlot shot{GetRValue(c), GetGValue(c), GetBValue(c)};
  EXPECT_EQ(g_colors[0], r.taken ? shot : kInitialColors[0]);
  EXPECT_EQ(portal->Log().find("PickColor"), std::string::npos);
  EXPECT_EQ(vtest::FrozenDesktop().windows, 0);
  EXPECT_TRUE(ShotsLeft().empty());
}

INSTANTIATE_TEST_SUITE_P(Portal, ScreenshotEndRowTest,
                         ::testing::Values(EndRow{"Enter", Ending::Key, vtest::Key::Enter, true},
                                           EndRow{"Space", Ending::Key, vtest::Key::Space, true},
                                           EndRow{"LeftClick", Ending::LeftRelease, vtest::Key::Enter, true},
                                           EndRow{"Escape", Ending::Key, vtest::Key::Escape, false},
                                           EndRow{"RightClick", Ending::RightRelease, vtest::Key::Enter, false}),
                         [](const ::testing::TestParamInfo<EndRow>& info) { return std::string(info.param.name); });

TEST_F(ScreenColorThroughPortalTest, AWindowSaysTheDesktopHasNotAnsweredAndItsButtonGivesUp) {
  if (!StartPortal(PortalCase{"held", Setup::Real, {"--shot-hold"}, PICKCOLOR_CANCELLED, {}})) {
    if (!skipReason.empty()) GTEST_SKIP() << skipReason;
    return;
  }
  vtest::DesktopWaitSeen during;
  bool cancelled = false;
  vtest::OnNextColorPickPending([&] {
    for (int i = 0; i < 1000 && during.text.empty(); ++i) {
      vtest::ProcessEvents();
      during = vtest::DesktopWait();
      if (during.text.empty()) usleep(5000);
    }
    cancelled = vtest::CancelDesktopWait();
  });
  auto seen = ClickScreenColor();
  vtest::OnNextColorPickPending(nullptr);
  EXPECT_EQ(during.text, "デスクトップの応答を待っています");
  EXPECT_EQ(during.button, "キャンセル");
  EXPECT_TRUE(cancelled);
  EXPECT_TRUE(vtest::DesktopWait().text.empty()) << "the window stays after the wait";
  // Given up as Esc gives up: nothing changes, nothing more is asked.
  EXPECT_EQ(seen->shown, 0);
  EXPECT_EQ(g_colors[0], kInitialColors[0]);
  EXPECT_NE(portal->Log().find("Screenshot"), std::string::npos);
  EXPECT_EQ(portal->Log().find("PickColor"), std::string::npos);
  EXPECT_TRUE(dlg->IsWindowVisible());
  // And the desktop is told: the request is closed, which takes down any
  // question it put to the user.
  for (int i = 0; i < 500 && portal->Log().find("Close") == std::string::npos; ++i) {
    vtest::ProcessEvents();
    usleep(10000);
  }
  EXPECT_NE(portal->Log().find("Close"), std::string::npos) << "the portal's request was not closed: " << portal->Log();
}

// ---------------------------------------------------------------------------
// A desktop larger than the toolkit decodes by default (128 MB): 9000 x 5000
// pixels, 45 megapixels, on a screen of 4500 x 2500 logical pixels (CTest
// runs this test alone on such a screen).

using LargeDesktopTest = ShotsFixture;

TEST_F(LargeDesktopTest, AScreenshotOf9000x5000IsShownAndPicked) {
  if (!Start({"--shot", "9000x5000"})) {
    if (!skipReason.empty()) GTEST_SKIP() << skipReason;
    return;
  }
  vtest::FrozenDesktopSeen frozen;
  std::string x, y;
  // Passes of the event loop once the screenshot's file was read and
  // removed, before the frozen desktop holds its image: while the image is
  // decoded the program answers the compositor's pings (and repaints). The
  // backend takes a while to write so large a file, so it is seen.
  // (Counted from the last file's going: a screenshot that came after the
  // waiting window showed is taken again.)
  bool fileSeen = false, frozenSeen = false;
  int passesWhileDecoding = 0;
  vtest::OnEveryPass([&] {
    const bool file = !ShotsLeft().empty();
    fileSeen = fileSeen || file;
    frozenSeen = frozenSeen || vtest::FrozenDesktop().width > 0;
    if (file) {
      passesWhileDecoding = 0;
    } else if (fileSeen && !frozenSeen) {
      ++passesWhileDecoding;
    }
  });
  vtest::OnNextModal([&] {
    CDialog* capture = vtest::InnermostDialog();
    if (capture == nullptr || capture == dlg.get()) return;
    frozen = vtest::FrozenDesktop();
    vtest::MovePointerTo(4001, 2207);
    vtest::FireTimer(capture, IDT_CAPTURE);
    x = vtest::Text(capture, IDC_CAP_X);
    y = vtest::Text(capture, IDC_CAP_Y);
    vtest::Press(vtest::Key::Enter);
  });
  ::testing::internal::CaptureStderr();
  vtest::Click(dlg.get(), IDC_SCREENCOLOR);
  vtest::OnNextModal(nullptr);
  vtest::OnEveryPass(nullptr);
  const std::string said = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(said.find("refused"), std::string::npos) << said;
  EXPECT_EQ(portal->Log().find("PickColor"), std::string::npos) << portal->Log();
  EXPECT_TRUE(fileSeen);
  EXPECT_GT(passesWhileDecoding, 0) << "the program ran no events while it decoded the screenshot";
  EXPECT_EQ(frozen.width, 9000);
  EXPECT_EQ(frozen.height, 5000);
  EXPECT_EQ(x, "8002");
  EXPECT_EQ(y, "4414");
  const COLORREF c = ShotPixel(8002, 4414);
  EXPECT_EQ(g_colors[0], (ColorSlot{GetRValue(c), GetGValue(c), GetBValue(c)}));
  EXPECT_EQ(vtest::FrozenDesktop().width, 0);
  EXPECT_TRUE(ShotsLeft().empty());
}

// ---------------------------------------------------------------------------
// While a pick is under way (the desktop answers the screenshot 3 s late,
// then the frozen desktop draws its first frame), the main dialog takes
// nothing: the pick takes Esc, and 画面の色 cannot start a second pick.

namespace {

bool CaptureUp(const CDialog* main) {
  const CDialog* d = vtest::InnermostDialog();
  return d != nullptr && d != main;
}

size_t Count(const std::string& text, const std::string& what) {
  size_t n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

}  // namespace

TEST_F(ShotsFixture, SpaceOnScreenColorDuringThePickStartsNoSecondPick) {
  if (!Start({"--shot", "800x800", "--shot-delay", "3000"})) {
    if (!skipReason.empty()) GTEST_SKIP() << skipReason;
    return;
  }
  int captures = 0, pressed = 0;
  vtest::OnNextModal([&] {
    ++captures;
    vtest::Press(vtest::Key::Escape);
  });
  vtest::OnEveryPass([&] {
    if (captures == 0 && !CaptureUp(dlg.get()) && portal->Log().find("Screenshot") != std::string::npos) {
      ++pressed;
      vtest::PressOn(dlg.get(), IDC_SCREENCOLOR, vtest::Key::Space);
    }
  });
  vtest::Click(dlg.get(), IDC_SCREENCOLOR);
  vtest::OnEveryPass(nullptr);
  vtest::OnNextModal(nullptr);
  EXPECT_GT(pressed, 0);
  const std::string log = portal->Log();
  // One pick: its screenshot, and the same taken again once the waiting
  // window that stood meanwhile is gone.
  EXPECT_EQ(Count(log, "Screenshot"), 2u) << log;
  EXPECT_EQ(Count(log, "PickColor"), 0u) << log;
  EXPECT_EQ(captures, 1);
  EXPECT_EQ(g_colors[0], kInitialColors[0]);
  EXPECT_EQ(vtest::FrozenDesktop().windows, 0);
  EXPECT_TRUE(dlg->IsWindowVisible());
}

// A screenshot the desktop took while the program's waiting window stood
// on the screen holds that window, gone once the frozen desktop appears:
// the screenshot is taken again once the window is gone, the first file
// removed too. One answered before the window came is taken once.
namespace {

struct RetakeRow {
  const char* name;
  const char* delayMs;  // the desktop's answer, this late
  size_t shots;         // screenshots asked for
};

void PrintTo(const RetakeRow& r, std::ostream* os) { *os << r.name; }

class ScreenshotRetakeTest : public ShotsFixture, public ::testing::WithParamInterface<RetakeRow> {};

}  // namespace

TEST_P(ScreenshotRetakeTest, OnlyAScreenshotTakenWhileTheWaitingWindowStoodIsTakenAgain) {
  const RetakeRow& r = GetParam();
  if (!Start({"--shot", "800x800", "--shot-delay", r.delayMs})) {
    if (!skipReason.empty()) GTEST_SKIP() << skipReason;
    return;
  }
  bool waitSeen = false;
  std::vector<bool> waitingAtAsk;
  vtest::OnEveryPass([&] {
    waitSeen = waitSeen || !vtest::DesktopWait().text.empty();
    const size_t asked = Count(portal->Log(), "Screenshot");
    // Whether the waiting window was on the screen when each was asked.
    while (waitingAtAsk.size() < asked) waitingAtAsk.push_back(!vtest::DesktopWait().text.empty());
  });
  int captures = 0;
  vtest::OnNextModal([&] {
    ++captures;
    vtest::Press(vtest::Key::Escape);
  });
  vtest::Click(dlg.get(), IDC_SCREENCOLOR);
  vtest::OnEveryPass(nullptr);
  vtest::OnNextModal(nullptr);
  const std::string log = portal->Log();
  EXPECT_EQ(Count(log, "Screenshot"), r.shots) << log;
  EXPECT_EQ(waitSeen, r.shots > 1);
  EXPECT_EQ(waitingAtAsk, std::vector<bool>(r.shots, false));
  EXPECT_EQ(captures, 1);
  EXPECT_EQ(log.find("PickColor"), std::string::npos) << log;
  EXPECT_TRUE(ShotsLeft().empty());
}

INSTANTIATE_TEST_SUITE_P(Portal, ScreenshotRetakeTest,
                         ::testing::Values(RetakeRow{"AnsweredAtOnce", "1", 1}, RetakeRow{"AnsweredLate", "1600", 2}),
                         [](const ::testing::TestParamInfo<RetakeRow>& info) { return std::string(info.param.name); });

TEST_F(ShotsFixture, EscOnceTheScreenshotCameEndsThePickNotTheDialog) {
  if (!Start({"--shot", "800x800", "--shot-delay", "3000"})) {
    if (!skipReason.empty()) GTEST_SKIP() << skipReason;
    return;
  }
  int captures = 0, pressed = 0;
  vtest::OnNextModal([&] {
    ++captures;
    vtest::Press(vtest::Key::Escape);
  });
  // Esc as soon as the frozen desktop is on the screen, before the capture
  // window comes.
  vtest::OnEveryPass([&] {
    if (captures == 0 && !CaptureUp(dlg.get()) && vtest::FrozenDesktop().windows > 0) {
      ++pressed;
      vtest::PressOn(dlg.get(), IDC_HEX_PALETTE1, vtest::Key::Escape);
    }
  });
  vtest::Click(dlg.get(), IDC_SCREENCOLOR);
  vtest::OnEveryPass(nullptr);
  vtest::OnNextModal(nullptr);
  EXPECT_GT(pressed, 0);
  EXPECT_EQ(captures, 0) << "the capture window came after Esc";
  EXPECT_TRUE(dlg->IsWindowVisible()) << "Esc ended the dialog";
  EXPECT_EQ(g_colors[0], kInitialColors[0]);
  EXPECT_EQ(vtest::FrozenDesktop().windows, 0);
  EXPECT_EQ(portal->Log().find("PickColor"), std::string::npos) << portal->Log();
  EXPECT_TRUE(ShotsLeft().empty());
}
