// The main dialog on a rootless Xwayland under a headless weston, with
// nothing in the environment saying Wayland: the X server alone tells that
// the screen cannot be read, and the portal is asked to place its picker
// over the dialog's X11 window.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <memory>

#include "../dialog_fixture.h"
#include "platform/session/screen_access.h"
#include "platform/session/topmost_support.h"
#include "platform/testing/desktop_testing.h"
#include "tests/wayland/session_globals.h"

namespace {

class XWaylandDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!g_sessionProblem.empty()) GTEST_SKIP() << "no XWayland session: " << g_sessionProblem;
    std::copy(std::begin(kInitialColors), std::end(kInitialColors), std::begin(g_colors));
    g_curSlot = 0;
  }
};

}  // namespace

TEST_F(XWaylandDialogTest, TheServerTellsThatTheScreenCannotBeRead) {
  EXPECT_EQ(vtest::WindowSystemName(), "xcb");
  const DisplaySessionFacts facts = CurrentDisplaySessionFacts();
  EXPECT_EQ(facts.sessionType, "");
  EXPECT_EQ(facts.waylandDisplay, "");
  ASSERT_FALSE(facts.outputNames.empty());
  EXPECT_EQ(facts.outputNames[0], "XWAYLAND0");
  EXPECT_FALSE(IsScreenReadable());
  // X11 still keeps windows on top.
  EXPECT_TRUE(AfxCanKeepWindowsOnTop());
}

TEST_F(XWaylandDialogTest, ThePickerIsPlacedOverTheDialogsX11Window) {
  if (!g_busProblem.empty()) GTEST_SKIP() << "no private session bus: " << g_busProblem;
  if (std::string missing = portal::Portal::RealPortalMissing(); !missing.empty()) GTEST_SKIP() << missing;
  portal::Portal portal(*g_bus);
  ASSERT_EQ(portal.StartReal({"--response", "0", "--color", "1,0.5,0"}), "");
  CMainDlg dlg;
  ASSERT_TRUE(dlg.CreateModeless());
  EXPECT_TRUE(vtest::ControlEnabled(&dlg, IDC_TOPMOST));
  auto seen = vtest::AnswerNextMessageBox();
  vtest::Click(&dlg, IDC_SCREENCOLOR);
  vtest::OnNextModal(nullptr);
  EXPECT_EQ(seen->shown, 0);
  EXPECT_EQ(g_colors[0], (ColorSlot{255, 128, 0}));
  char parent[64];
  std::snprintf(parent, sizeof parent, "PickColor parent=x11:%llx\n", vtest::NativeWindowId(&dlg));
  EXPECT_NE(portal.Log().find(parent), std::string::npos) << portal.Log() << " wanted " << parent;
  dlg.DestroyWindow();
}
