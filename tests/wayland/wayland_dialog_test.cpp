// The main dialog natively on Wayland, on a headless weston: it shows, it
// knows it cannot read the screen or stay on top, and the screen-color
// button goes through the real desktop portal (with the fake backend).
// Screenshots of the compositor are kept under screens/ in the build tree.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <iterator>
#include <memory>

#include "../dialog_fixture.h"
#include "platform/application/winapp.h"
#include "platform/session/screen_access.h"
#include "platform/session/topmost_support.h"
#include "platform/testing/desktop_testing.h"
#include "tests/wayland/session_globals.h"

namespace {

constexpr e2e::Rgb kPalette2Blue{0, 0, 255};

std::string ResourceString(UINT id) {
  char text[512];
  return LoadString(id, text, sizeof text) > 0 ? std::string(text) : std::string("(no string)");
}

std::string ShotPath(const char* name) {
  std::error_code ignored;
  std::filesystem::create_directories(SCREENS_DIR, ignored);
  return std::string(SCREENS_DIR) + "/" + name;
}

// A screenshot once it shows a block of `color`; the toolkit keeps
// running meanwhile, so that its frames reach the compositor.
e2e::Screenshot ShootShowing(e2e::Rgb color, const char* keepAs) {
  e2e::Screenshot shot;
  for (int i = 0; i < 40; ++i) {
    vtest::ProcessEventsFor(0.2);
    shot = g_compositor->Shoot(ShotPath(keepAs));
    if (wl::HasBlock(shot, wl::Compositor::kWidth, wl::Compositor::kHeight, color, 100, 40)) break;
  }
  return shot;
}

class WaylandDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!g_sessionProblem.empty()) GTEST_SKIP() << "no Wayland session: " << g_sessionProblem;
    std::copy(std::begin(kInitialColors), std::end(kInitialColors), std::begin(g_colors));
    g_curSlot = 0;
    dlg = std::make_unique<CMainDlg>();
    ASSERT_TRUE(dlg->CreateModeless());
    ASSERT_TRUE(vtest::WaitShown(dlg.get(), 20)) << "the compositor never showed the dialog";
  }
  void TearDown() override {
    vtest::OnNextModal(nullptr);
    portal.reset();
    dlg.reset();
    vtest::ProcessEvents();
  }
  // The real portal with the fake backend answering as `args` say.
  bool StartPortal(const std::vector<std::string>& args) {
    if (!g_busProblem.empty()) {
      skipReason = "no private session bus: " + g_busProblem;
      return false;
    }
    if (std::string missing = portal::Portal::RealPortalMissing(); !missing.empty()) {
      skipReason = missing;
      return false;
    }
    portal = std::make_unique<portal::Portal>(*g_bus);
    const std::string failed = portal->StartReal(args);
    EXPECT_EQ(failed, "");
    return failed.empty();
  }

  std::unique_ptr<CMainDlg> dlg;
  std::unique_ptr<portal::Portal> portal;
  std::string skipReason;
};

}  // namespace

TEST_F(WaylandDialogTest, TheDialogShowsNativelyAndSaysWhatItCannotDo) {
  EXPECT_EQ(vtest::WindowSystemName(), "wayland");
  EXPECT_FALSE(IsScreenReadable());
  EXPECT_FALSE(AfxCanKeepWindowsOnTop());
  EXPECT_FALSE(vtest::ControlEnabled(dlg.get(), IDC_TOPMOST));
  EXPECT_EQ(vtest::ToolTip(dlg.get(), IDC_TOPMOST), ResourceString(IDS_TOPMOST_UNSUPPORTED));
  // What the compositor shows: palette 2's blue preview among the rest.
  const e2e::Screenshot shot = ShootShowing(kPalette2Blue, "wayland-main-dialog.png");
  ASSERT_TRUE(shot.valid());
  EXPECT_TRUE(wl::HasBlock(shot, wl::Compositor::kWidth, wl::Compositor::kHeight, kPalette2Blue, 100, 40));
}

TEST_F(WaylandDialogTest, ScreenColorGoesThroughThePortal) {
  if (!StartPortal({"--response", "0", "--color", "0.5,0.25,0"})) {
    if (!skipReason.empty()) GTEST_SKIP() << skipReason;
    return;
  }
  vtest::Click(dlg.get(), IDC_RADIO_PALETTE2);
  auto seen = vtest::AnswerNextMessageBox();
  vtest::Click(dlg.get(), IDC_SCREENCOLOR);
  EXPECT_EQ(seen->shown, 0);
  EXPECT_EQ(g_colors[SLOT_PALETTE2], (ColorSlot{128, 64, 0}));
  EXPECT_EQ(vtest::Text(dlg.get(), IDC_HEX_PALETTE2), "#804000");
  // No X11 window here to place the picker over.
  EXPECT_NE(portal->Log().find("PickColor parent=\n"), std::string::npos) << portal->Log();
  // The new color reaches the screen in palette 2's preview.
  const e2e::Screenshot shot = ShootShowing({128, 64, 0}, "wayland-after-pick.png");
  EXPECT_TRUE(wl::HasBlock(shot, wl::Compositor::kWidth, wl::Compositor::kHeight, {128, 64, 0}, 100, 40));
}

TEST_F(WaylandDialogTest, ARefusalIsSaidInAMessageBoxOnTheDesktop) {
  if (!StartPortal({"--response", "2"})) {
    if (!skipReason.empty()) GTEST_SKIP() << skipReason;
    return;
  }
  e2e::Screenshot before = g_compositor->Shoot();
  e2e::Screenshot during;
  auto seen = vtest::AnswerNextMessageBox([&] {
    vtest::ProcessEventsFor(0.5);
    during = g_compositor->Shoot(ShotPath("wayland-message-box.png"));
  });
  vtest::Click(dlg.get(), IDC_SCREENCOLOR);
  EXPECT_EQ(seen->shown, 1);
  EXPECT_TRUE(seen->exposed) << "the compositor never showed the message box";
  // The picker failed (as Esc in the picker of wlroots desktops reports it).
  EXPECT_EQ(seen->text, ResourceString(IDS_SCREEN_PICK_FAILED));
  EXPECT_EQ(g_colors[0], kInitialColors[0]);
  ASSERT_TRUE(during.valid());
  // The box is on the screen: the picture changed while it was up.
  int changed = 0;
  for (int y = 0; y < wl::Compositor::kHeight; ++y) {
    for (int x = 0; x < wl::Compositor::kWidth; ++x) changed += !(during.At(x, y) == before.At(x, y));
  }
  EXPECT_GT(changed, 100 * 50);
}
