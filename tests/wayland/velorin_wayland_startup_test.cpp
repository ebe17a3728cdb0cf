// The built program started in a Wayland session on a headless weston:
// natively where there is no XWayland, on XWayland by default where there
// is one, and on Wayland where the user asks for it. The program's Wayland
// traffic is read from WAYLAND_DEBUG, its X11 windows with xdotool.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/session/startup_platform.h"
#include "tests/wayland/wayland_session.h"

namespace {

constexpr e2e::Rgb kPalette2Blue{0, 0, 255};

// Each test gets its own compositor and starts the program itself through Start, after any
// Xwayland it needs. The tests then poll two sources: the program's log for its Wayland requests,
// and the X server for its windows.
class WaylandStartupTest : public ::testing::Test {
 protected:
  // A skip or a failed assertion here keeps the test body from running, but TearDown still runs,
  // with program at -1 and xwayland not started.
  void SetUp() override {
    if (std::string missing = wl::Compositor::Missing(); !missing.empty()) GTEST_SKIP() << missing;
    const std::string failed = compositor.Start();
    ASSERT_EQ(failed, "");
    home = compositor.dir() + "/home";
    std::filesystem::create_directories(home);
  }
  void TearDown() override {
    // The program goes first, while the displays it is connected to are still up.
    if (program > 0) e2e::Stop(program);
    xwayland.Shutdown();
    compositor.Shutdown();
  }

  std::vector<std::string> Env(const std::vector<std::string>& extra) const {
    std::vector<std::string> env = compositor.ClientEnv();
    const char* path = std::getenv("PATH");
    env.push_back("PATH=" + std::string(path ? path : "/usr/bin:/bin"));
    env.push_back("HOME=" + home);
    env.push_back("LANG=C.UTF-8");
    env.push_back("XDG_SESSION_TYPE=wayland");
    // Every Wayland request the program makes, on its standard error.
    env.push_back("WAYLAND_DEBUG=client");
    env.insert(env.end(), extra.begin(), extra.end());
    return env;
  }
  // Sets log as well as program, so Log, TitledOnWayland and Running have something to look at
  // only after this call.
  void Start(const std::vector<std::string>& extraEnv) {
    log = compositor.dir() + "/velorin.log";
    program = e2e::Spawn({VELORIN_EXE}, Env(extraEnv), log);
  }
  std::string Log() const {
    std::ifstream f(log);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
  }
  // With WAYLAND_DEBUG=client each request is written with its arguments, so this text appears
  // once the program has named its window over Wayland.
  bool TitledOnWayland() const { return Log().find("set_title(\"Velorin\")") != std::string::npos; }
  // With WNOHANG, waitpid gives 0 only while the child has not exited. The call that first finds
  // it ended also reaps it, and later ones get -1, which counts as not running too.
  bool Running() {
    int status = 0;
    return program > 0 && waitpid(program, &status, WNOHANG) == 0;
  }
  std::string XWindows() const {
    const char* path = std::getenv("PATH");
    return e2e::Run({"xdotool", "search", "--name", "^Velorin$"},
                    {"DISPLAY=" + xwayland.display(), "PATH=" + std::string(path ? path : "/usr/bin:/bin")},
                    e2e::Seconds(10))
        .out;
  }

  wl::Compositor compositor;
  wl::RootlessXwayland xwayland;
  std::string home;
  std::string log;
  pid_t program = -1;
};

}  // namespace

TEST_F(WaylandStartupTest, WithoutXWaylandItRunsNatively) {
  if (!WaylandPlatformInstalled()) GTEST_SKIP() << "the toolkit's Wayland support is not installed (qt6-wayland)";
  Start({});
  // An early exit also ends the wait, so a crash does not cost the full 30 seconds; the next check
  // tells the two outcomes apart.
  ASSERT_TRUE(e2e::WaitUntil([&] { return TitledOnWayland() || !Running(); }, e2e::Seconds(30))) << Log();
  EXPECT_TRUE(Running()) << Log();
  // The dialog is drawn: palette 2's blue preview is on the screen.
  const std::string keep = std::string(SCREENS_DIR) + "/velorin-native-wayland.png";
  std::filesystem::create_directories(SCREENS_DIR);
  e2e::Screenshot shot;
  EXPECT_TRUE(e2e::WaitUntil(
      [&] {
        // The title can be set before anything is drawn, so each poll takes a new picture.
        shot = compositor.Shoot(keep);
        return wl::HasBlock(shot, wl::Compositor::kWidth, wl::Compositor::kHeight, kPalette2Blue, 100, 40);
      },
      e2e::Seconds(30)));
}

TEST_F(WaylandStartupTest, WithXWaylandItKeepsToX11) {
  if (std::string missing = wl::RootlessXwayland::Missing(); !missing.empty()) GTEST_SKIP() << missing;
  ASSERT_EQ(xwayland.Start(compositor), "");
  Start({"DISPLAY=" + xwayland.display()});
  ASSERT_TRUE(e2e::WaitUntil([&] { return !XWindows().empty() || !Running(); }, e2e::Seconds(30))) << Log();
  EXPECT_TRUE(Running()) << Log();
  EXPECT_FALSE(TitledOnWayland());
  // A client's first requests go to wl_display, so a log without that name means no Wayland
  // connection was used.
  EXPECT_EQ(Log().find("wl_display"), std::string::npos) << "spoke Wayland itself:\n" << Log();
}

TEST_F(WaylandStartupTest, TheUsersOwnPlatformWins) {
  if (!WaylandPlatformInstalled()) GTEST_SKIP() << "the toolkit's Wayland support is not installed (qt6-wayland)";
  if (std::string missing = wl::RootlessXwayland::Missing(); !missing.empty()) GTEST_SKIP() << missing;
  ASSERT_EQ(xwayland.Start(compositor), "");
  Start({"DISPLAY=" + xwayland.display(), "QT_QPA_PLATFORM=wayland"});
  ASSERT_TRUE(e2e::WaitUntil([&] { return TitledOnWayland() || !Running(); }, e2e::Seconds(30))) << Log();
  EXPECT_TRUE(Running()) << Log();
  // Asked only after the title was seen on Wayland, so an empty answer is not just a window yet to
  // open.
  EXPECT_EQ(XWindows(), "");
}
