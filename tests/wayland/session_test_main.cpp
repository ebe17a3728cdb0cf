// Entry of the suites that run the dialogs on a real desktop session: a
// headless weston with, for the XWayland suite, a rootless Xwayland on it;
// a private session bus for the portal. Without them the suites skip, with
// the reason.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include "platform/application/winapp.h"
#include "platform/session/startup_platform.h"
#include "platform/testing/desktop_testing.h"
#include "res/resources.h"
#include "tests/portal/portal_session.h"
#include "tests/wayland/session_globals.h"

CWinApp g_testApp;
portal::PrivateBus* g_bus = nullptr;
std::string g_busProblem;
wl::Compositor* g_compositor = nullptr;
wl::RootlessXwayland* g_xwayland = nullptr;
std::string g_sessionProblem;

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  portal::PrivateBus bus;
  wl::Compositor compositor;
  wl::RootlessXwayland xwayland;
  g_bus = &bus;
  g_compositor = &compositor;
  g_xwayland = &xwayland;
  if (GTEST_FLAG_GET(list_tests)) {
    g_sessionProblem = g_busProblem = "only listing";
  } else {
    g_sessionProblem = compositor.Start();
    if (g_sessionProblem.empty() && kOnXWayland) g_sessionProblem = xwayland.Start(compositor);
    if (g_sessionProblem.empty() && !kOnXWayland && !WaylandPlatformInstalled()) {
      g_sessionProblem = "the toolkit's Wayland support is not installed (package qt6-wayland)";
    }
    g_busProblem = bus.Start();
  }
  // Nothing of the machine's own desktop: its displays and its bus.
  unsetenv("DISPLAY");
  unsetenv("WAYLAND_DISPLAY");
  unsetenv("XDG_SESSION_TYPE");
  if (!g_sessionProblem.empty()) {
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
  } else if (kOnXWayland) {
    // Only the X server itself tells that this is XWayland.
    setenv("DISPLAY", xwayland.display().c_str(), 1);
    setenv("QT_QPA_PLATFORM", "xcb", 1);
  } else {
    setenv("WAYLAND_DISPLAY", compositor.socket().c_str(), 1);
    setenv("XDG_RUNTIME_DIR", compositor.runtimeDir().c_str(), 1);
    setenv("QT_QPA_PLATFORM", "wayland", 1);
  }
  setenv("DBUS_SESSION_BUS_ADDRESS", g_busProblem.empty() ? bus.address().c_str() : "unix:path=/nonexistent", 1);
  vtest::StartOnWindowSystem(argc, argv);
  AfxSetResourceSet(&VelorinResources());
  int status = RUN_ALL_TESTS();
  vtest::StopWindowSystem();
  bus.Stop();
  xwayland.Shutdown();
  compositor.Shutdown();
  // Every test skipped for want of a session: CTest shows the suite skipped.
  if (status == 0 && !g_sessionProblem.empty() && !GTEST_FLAG_GET(list_tests)) {
    std::fprintf(stderr, "skipped: %s\n", g_sessionProblem.c_str());
    status = 77;
  }
  return status;
}
