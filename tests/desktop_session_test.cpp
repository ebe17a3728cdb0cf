// What the program decides from the desktop session it runs in: whether it
// can read the screen, which window system it starts on, and what the
// always-on-top check box offers where windows cannot be kept on top.
#include <string>

#include "dialog_fixture.h"
#include "platform/services/control_state.h"
#include "platform/session/screen.h"
#include "platform/session/screen_access.h"
#include "platform/session/startup_platform.h"
#include "platform/session/topmost_support.h"
#include "platform/testing/desktop_testing.h"

// One sign of Wayland is enough to make the screen unreadable: a Wayland platform name, the
// session type, a set Wayland display, or an output whose name begins with XWAYLAND. The last row
// but one pins the match to the beginning of the name, since NOT-XWAYLAND stays readable.
TEST(ScreenAccessTest, ReadableOnlyOutsideWayland) {
  struct Row {
    const char* name;
    DisplaySessionFacts facts;
    bool readable;
  };
  // Facts stand in the order platform name, session type, Wayland display, output names. Signs may
  // contradict each other: with session type x11 and display wayland-1, the display wins and the
  // answer is false.
  const Row rows[] = {
      {"an X11 session", {"xcb", "x11", "", {"HDMI-1", "eDP-1"}}, true},
      {"an X server without a session manager", {"xcb", "", "", {"screen"}}, true},
      {"natively on Wayland", {"wayland", "wayland", "wayland-0", {"HDMI-A-1"}}, false},
      {"the Wayland platform with EGL", {"wayland-egl", "", "", {}}, false},
      {"XWayland under GNOME", {"xcb", "wayland", "wayland-0", {"XWAYLAND0"}}, false},
      {"XWayland seen only by its outputs", {"xcb", "", "", {"XWAYLAND0", "XWAYLAND1"}}, false},
      {"a second XWayland output", {"xcb", "", "", {"HDMI-1", "XWAYLAND1"}}, false},
      {"the session type alone", {"xcb", "wayland", "", {"screen"}}, false},
      {"a Wayland display alone", {"xcb", "x11", "wayland-1", {"screen"}}, false},
      {"an output that merely contains the word", {"xcb", "x11", "", {"NOT-XWAYLAND"}}, true},
      {"a tty session", {"xcb", "tty", "", {"screen"}}, true},
  };
  for (const Row& r : rows) EXPECT_EQ(ScreenReadableIn(r.facts), r.readable) << r.name;
}

// Pins the kind and its five abilities together. XWayland differs from X11 only in that the screen
// cannot be read, native Wayland denies all five, offscreen lacks shared window ids and the
// pointer grab, and another platform lacks only the shared ids.
TEST(WindowSystemTest, OneAnswerForWhatTheWindowSystemLetsTheProgramDo) {
  using K = WindowSystemKind;
  struct Row {
    const char* name;
    DisplaySessionFacts facts;
    K kind;
    bool readsScreen, placesWindows, keepsOnTop, sharesWindowIds, grabsPointer;
  };
  const Row rows[] = {
      {"an X11 session", {"xcb", "x11", "", {"HDMI-1"}}, K::X11, true, true, true, true, true},
      {"XWayland by its outputs", {"xcb", "", "", {"XWAYLAND0"}}, K::XWayland, false, true, true, true, true},
      {"XWayland by the session", {"xcb", "wayland", "wayland-0", {"screen"}}, K::XWayland, false, true, true, true, true},
      {"natively on Wayland", {"wayland", "wayland", "wayland-0", {"HDMI-A-1"}}, K::Wayland, false, false, false, false, false},
      {"Wayland with EGL", {"wayland-egl", "", "", {}}, K::Wayland, false, false, false, false, false},
      {"offscreen", {"offscreen", "", "", {"offscreen"}}, K::Offscreen, true, true, true, false, false},
      {"another platform", {"eglfs", "", "", {}}, K::Other, true, true, true, false, true},
  };
  for (const Row& r : rows) {
    const WindowSystem w = WindowSystemOf(r.facts);
    // Compared as ints so that a failure prints plain numbers.
    EXPECT_EQ(int(w.kind), int(r.kind)) << r.name;
    EXPECT_EQ(w.readsScreen, r.readsScreen) << r.name;
    EXPECT_EQ(w.placesWindows, r.placesWindows) << r.name;
    EXPECT_EQ(w.keepsOnTop, r.keepsOnTop) << r.name;
    EXPECT_EQ(w.sharesWindowIds, r.sharesWindowIds) << r.name;
    EXPECT_EQ(w.grabsPointer, r.grabsPointer) << r.name;
  }
}

TEST(ScreenAccessTest, TheScreenSaysWhetherItCanBeRead) {
  // The suite runs offscreen; whatever the machine's session, the screen
  // the program sees decides.
  ImageScreen screen(4, 4, [](int, int) { return RGB(1, 2, 3); });
  vtest::SetScreen(&screen);
  EXPECT_TRUE(IsScreenReadable());
  screen.SetReadable(false);
  EXPECT_FALSE(IsScreenReadable());
  // The screen is a local, so the hook has to let go of it before the test returns. The checks
  // above are EXPECTs, which do not return early, so this line is reached even when one fails.
  vtest::SetScreen(nullptr);
}

TEST(ScreenAccessTest, TheFactsComeFromTheEnvironmentAndTheToolkit) {
  // The 1 overwrites a value the machine's own session may have set, so the result does not depend
  // on where the suite runs.
  setenv("XDG_SESSION_TYPE", "wayland", 1);
  setenv("WAYLAND_DISPLAY", "velorin-test-socket", 1);
  const DisplaySessionFacts facts = CurrentDisplaySessionFacts();
  // Unset before the first check, so that no outcome leaves them behind for later tests in this
  // process.
  unsetenv("XDG_SESSION_TYPE");
  unsetenv("WAYLAND_DISPLAY");
  EXPECT_EQ(facts.platformName, "offscreen");
  EXPECT_EQ(facts.sessionType, "wayland");
  EXPECT_EQ(facts.waylandDisplay, "velorin-test-socket");
  EXPECT_EQ(facts.outputNames, vtest::ScreenNames());
  // The platform is offscreen, yet the two Wayland variables alone make these facts unreadable.
  EXPECT_FALSE(ScreenReadableIn(facts));
}

// The environment holds the platform the user asked for, the X display, the Wayland display, the
// session type and whether the X server answers. A user's choice or a session without Wayland
// signs gives "". Otherwise xcb is chosen if an X display is named and answers, then wayland if a
// Wayland display is named, then "". So :0 with wayland-0 gives xcb, but wayland once :0 does not
// answer.
TEST(StartupPlatformTest, XWaylandByDefaultAndTheUsersChoiceWins) {
  struct Row {
    const char* name;
    StartupEnvironment env;
    const char* platform;  // "" leaves the toolkit's own choice
  };
  const Row rows[] = {
      {"X11 session", {"", ":0", "", "x11", true}, ""},
      {"GNOME on Wayland with XWayland", {"", ":0", "wayland-0", "wayland", true}, "xcb"},
      {"Wayland display without a session type", {"", ":1", "wayland-0", "", true}, "xcb"},
      {"session type without a Wayland display", {"", ":0", "", "wayland", true}, "xcb"},
      {"the user asked for Wayland", {"wayland", ":0", "wayland-0", "wayland", true}, ""},
      {"the user asked for X11", {"xcb", ":0", "wayland-0", "wayland", true}, ""},
      {"Wayland without XWayland", {"", "", "wayland-0", "wayland", true}, "wayland"},
      {"XWayland not answering", {"", ":0", "wayland-0", "wayland", false}, "wayland"},
      {"no display at all", {"", "", "", "", true}, ""},
      {"session type wayland and nothing to connect to", {"", "", "", "wayland", true}, ""},
  };
  for (const Row& r : rows) EXPECT_EQ(ChooseStartupPlatform(r.env), r.platform) << r.name;
}

namespace {

// Says that this window system cannot keep windows always in front. The tooltip has to match it
// exactly.
constexpr char kNoTopMostTip[] = "このウィンドウシステムでは、ウィンドウを常に手前に表示できません。";

// The fixture's ResetHooks gives the window system's own answer back.
class TopMostSupportTest : public MainDialogTest {
 protected:
  // A main dialog made anew while the window system says `supported`.
  void Reopen(bool supported) {
    // The old dialog goes and its pending events run before the answer changes, so only the new
    // dialog is created under the new answer.
    dlg.reset();
    vtest::ProcessEvents();
    // 1 and 0 force the answer, while -1 gives back the platform's own.
    vtest::SetKeepOnTopSupport(supported ? 1 : 0);
    dlg = std::make_unique<CMainDlg>();
    ASSERT_TRUE(dlg->CreateModeless());
    vtest::Activate(dlg.get());
  }
};

}  // namespace

TEST_F(TopMostSupportTest, TheCheckBoxShowsWhatTheWindowSystemCanDo) {
  // The offscreen platform, like X11, keeps windows on top.
  vtest::SetKeepOnTopSupport(-1);
  EXPECT_TRUE(AfxCanKeepWindowsOnTop());

  Reopen(true);
  EXPECT_TRUE(vtest::ControlEnabled(dlg.get(), IDC_TOPMOST));
  EXPECT_EQ(vtest::ToolTip(dlg.get(), IDC_TOPMOST), "");
  vtest::Click(dlg.get(), IDC_TOPMOST);
  EXPECT_TRUE(vtest::Checked(dlg.get(), IDC_TOPMOST));
  EXPECT_TRUE(vtest::IsAboveOthers(dlg.get()));

  // A new dialog starts unchecked, so the check set above must not carry over, or the later checks
  // for an unchecked box would fail.
  Reopen(false);
  EXPECT_FALSE(vtest::ControlEnabled(dlg.get(), IDC_TOPMOST));
  // The same state asked through the window handle, which has to agree with the dialog's view.
  EXPECT_FALSE(IsWindowEnabled(dlg->GetDlgItem(IDC_TOPMOST)->GetSafeHwnd()));
  EXPECT_EQ(vtest::ToolTip(dlg.get(), IDC_TOPMOST), kNoTopMostTip);
  // A click on the disabled box changes nothing.
  vtest::Click(dlg.get(), IDC_TOPMOST);
  EXPECT_FALSE(vtest::Checked(dlg.get(), IDC_TOPMOST));
  EXPECT_FALSE(vtest::IsAboveOthers(dlg.get()));
  // The other controls are untouched.
  EXPECT_TRUE(vtest::ControlEnabled(dlg.get(), IDC_SHOWTEXT));
  EXPECT_TRUE(vtest::ControlEnabled(dlg.get(), IDC_SCREENCOLOR));
}

// EnableWindow returns whether the window was disabled before the call, not whether the call
// succeeded, so FALSE is the answer for a window that was enabled.
TEST(ControlStateTest, EnableWindowReportsThePreviousStateAndNullIsHarmless) {
  EXPECT_FALSE(EnableWindow(nullptr, TRUE));
  EXPECT_FALSE(IsWindowEnabled(nullptr));
  // Nothing to compare here: the test only needs the call to return.
  SetWindowToolTip(nullptr, "x");
  CMainDlg dlg;
  ASSERT_TRUE(dlg.CreateModeless());
  HWND box = dlg.GetDlgItem(IDC_COPY)->GetSafeHwnd();
  // The button starts enabled, so the first disabling returns FALSE. The second finds it disabled
  // and returns TRUE, and so does the enabling after it.
  EXPECT_FALSE(EnableWindow(box, FALSE)) << "was enabled";
  EXPECT_TRUE(EnableWindow(box, FALSE)) << "was disabled";
  EXPECT_TRUE(EnableWindow(box, TRUE));
  EXPECT_TRUE(IsWindowEnabled(box));
  SetWindowToolTip(box, "tip");
  EXPECT_EQ(vtest::ToolTip(&dlg, IDC_COPY), "tip");
  // A null text removes the tooltip, which then reads as empty.
  SetWindowToolTip(box, nullptr);
  EXPECT_EQ(vtest::ToolTip(&dlg, IDC_COPY), "");
  dlg.DestroyWindow();
}
