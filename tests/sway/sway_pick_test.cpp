// End-to-end: screen colors on a real wlroots desktop. sway headless with
// xdg-desktop-portal's wlr backend, whose screenshot the program shows
// frozen and picks from; the program on sway's XWayland and natively, at
// scale factors 1 and 2, on one output and on two. The background names its
// own coordinates, so every pick says which device pixel it read; the pick
// is read back through the program's copy button and the clipboard.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "res/resource.h"
#include "tests/e2e/eventually.h"
#include "tests/e2e/template_rects.h"
#include "tests/sway/sway_desktop.h"

namespace {

using e2e::Rect;
using e2e::Rgb;
using e2e::Seconds;
using testing::AssertionFailure;
using testing::AssertionResult;
using testing::AssertionSuccess;

const Seconds kWait(15);
// Where xdg-desktop-portal-wlr has grim write every screenshot.
constexpr const char* kPortalShot = "/tmp/out.png";

std::string Hex(const Rgb& c) {
  char text[16];
  std::snprintf(text, sizeof text, "#%02X%02X%02X", c.r, c.g, c.b);
  return text;
}

AssertionResult Eventually(const std::function<AssertionResult()>& check, Seconds timeout = kWait) {
  return e2e::Eventually(check, timeout);
}

AssertionResult Ok(const std::string& failed) {
  return failed.empty() ? AssertionSuccess() : AssertionFailure() << failed;
}

struct Session {
  const char* name;
  int scale;
  std::vector<sway::Output> outputs;
  bool native;  // QT_QPA_PLATFORM=wayland; else the default, XWayland
};

void PrintTo(const Session& s, std::ostream* os) { *os << s.name; }

// The desktop alone: what the suite relies on, checked without the program.
class SwayDesktopTest : public testing::Test {
 protected:
  void SetUp() override {
    if (std::string missing = sway::Desktop::Missing(); !missing.empty()) GTEST_SKIP() << missing;
    std::remove(kPortalShot);
  }
  void TearDown() override {
    if (HasFailure()) std::printf("%s\n", desktop_.Logs().c_str());
    desktop_.Shutdown();
  }
  sway::Desktop desktop_;
};

TEST_F(SwayDesktopTest, ThePortalsScreenshotHoldsTheBackgroundsDevicePixels) {
  ASSERT_EQ(desktop_.Start({{800, 600}, {640, 480}}, 2), "");
  EXPECT_EQ(desktop_.width(), 1440);
  EXPECT_EQ(desktop_.height(), 600);
  const e2e::RunResult r = e2e::Run({PORTAL_SCREENSHOT_EXE, "screenshot"}, desktop_.ClientEnv(), Seconds(30));
  ASSERT_EQ(r.status, 0) << r.err;
  unsigned response = 99;
  char uri[512] = "";
  ASSERT_EQ(std::sscanf(r.out.c_str(), "%u %511s", &response, uri), 2) << r.out;
  EXPECT_EQ(response, 0u);
  EXPECT_EQ(std::string(uri), std::string("file://") + kPortalShot);
  const e2e::RunResult size = e2e::Run({"identify", "-format", "%w %h", kPortalShot}, desktop_.ClientEnv(), kWait);
  EXPECT_EQ(size.out, "1440 600");
  const e2e::RunResult rgb = e2e::Run({"convert", kPortalShot, "-depth", "8", "rgb:-"}, desktop_.ClientEnv(), kWait);
  std::remove(kPortalShot);
  const e2e::Screenshot shot(1440, 600, rgb.out);
  // Both outputs, odd and even pixels, the corners of each; the pointer
  // stands at the desktop's middle, away from these.
  for (const auto& [x, y] :
       std::vector<std::pair<int, int>>{{0, 0}, {799, 599}, {800, 0}, {1439, 479}, {801, 333}, {123, 457}}) {
    EXPECT_EQ(shot.At(x, y), sway::Pattern(x, y)) << x << ", " << y;
  }
}

TEST_F(SwayDesktopTest, TheVirtualPointerMovesTheCursorByDevicePixels) {
  ASSERT_EQ(desktop_.Start({{1024, 768}}, 1), "");
  // The headless output has no cursor plane: the cursor is drawn into what
  // grim reads, over the background where the pointer stands.
  auto cursorAt = [&](int x, int y) -> AssertionResult {
    const e2e::Screenshot s = desktop_.Shoot();
    int changed = 0;
    for (int dy = 0; dy < 16; ++dy)
      for (int dx = 0; dx < 16; ++dx) changed += s.At(x + dx, y + dy) != sway::Pattern(x + dx, y + dy);
    if (changed < 10) return AssertionFailure() << "only " << changed << " pixels drawn over at " << x << ", " << y;
    return AssertionSuccess();
  };
  ASSERT_EQ(desktop_.MovePointer(301, 203), "");
  EXPECT_TRUE(Eventually([&] { return cursorAt(301, 203); }));
  ASSERT_EQ(desktop_.MovePointer(700, 500), "");
  EXPECT_TRUE(Eventually([&] { return cursorAt(700, 500); }));
  EXPECT_FALSE(cursorAt(301, 203));
}

// The program in the session: picks through the portal's screenshot.
class SwayPickTest : public testing::TestWithParam<Session> {
 protected:
  void SetUp() override {
    if (std::string missing = sway::Desktop::Missing(); !missing.empty()) GTEST_SKIP() << missing;
    std::remove(kPortalShot);
    ASSERT_EQ(desktop_.Start(GetParam().outputs, GetParam().scale), "");
    std::vector<std::string> env = desktop_.ClientEnv();
    if (GetParam().native) env.push_back("QT_QPA_PLATFORM=wayland");
    // The program says how each pick went, for a failure's message.
    env.push_back("VELORIN_TRACE_PICK=1");
    log_ = desktop_.dir() + "/velorin.log";
    program_ = e2e::Spawn({VELORIN_EXE}, env, log_);
    std::string shell;
    ASSERT_TRUE(Eventually([&]() -> AssertionResult {
      for (const sway::View& v : desktop_.Views()) {
        if (v.pid == program_ && v.name == "\"Velorin\"" && v.rect.x == 0 && v.rect.y == 0) {
          main_ = v.rect;
          shell = v.shell;
          return AssertionSuccess();
        }
      }
      return AssertionFailure() << "no main dialog at the top left; the program printed\n" << e2e::ReadFile(log_);
    }));
    EXPECT_EQ(shell, GetParam().native ? "xdg_shell" : "xwayland");
    // Logical pixels a dialog unit.
    cx_ = main_.w * 4.0 / e2e::MainDialog().w;
    cy_ = main_.h * 8.0 / e2e::MainDialog().h;
  }

  void TearDown() override {
    if (program_ > 0) {
      // Esc to the main dialog ends the program; a capture still open
      // takes the first.
      int status = 0;
      bool ended = false;
      for (int i = 0; i < 3 && !ended; ++i) {
        desktop_.Keys({"-k", "Escape"});
        ended = e2e::WaitExit(program_, Seconds(5), &status);
      }
      if (!ended) {
        ADD_FAILURE() << "Esc did not end the program";
        e2e::Stop(program_);
      } else {
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "wait status " << status;
      }
      program_ = -1;
    }
    if (HasFailure()) {
      std::printf("--- program output ---\n%s--- session ---\n%s\n", e2e::ReadFile(log_).c_str(),
                  desktop_.Logs().c_str());
    }
    desktop_.Shutdown();
  }

  // The centre of a main-dialog control, in device pixels of the desktop.
  std::pair<int, int> Centre(const e2e::Du& d) const {
    const double x = main_.x + (d.x + d.w / 2.0) * cx_ / 4;
    const double y = main_.y + (d.y + d.h / 2.0) * cy_ / 8;
    return {int(x * GetParam().scale), int(y * GetParam().scale)};
  }

  // The pointer onto device pixel (x, y), from a pixel beside it, so that
  // the frozen desktop under it sees it move.
  AssertionResult PointAt(int x, int y) {
    const int fromX = x >= 3 ? x - 3 : x + 3, fromY = y >= 3 ? y - 3 : y + 3;
    if (AssertionResult moved = Ok(desktop_.MovePointer(fromX, fromY)); !moved) return moved;
    return Ok(desktop_.MovePointer(x, y));
  }

  AssertionResult ClickControl(int id) {
    const auto [x, y] = Centre(e2e::MainControl(id));
    if (AssertionResult moved = PointAt(x, y); !moved) return moved;
    return Ok(desktop_.Click());
  }

  // The program's windows on the screen. On XWayland the frozen desktop
  // (one window over every output) and the capture window stand outside
  // sway's tree: there the X server tells.
  size_t WindowsShown(bool* fullscreen) const {
    *fullscreen = false;
    if (!GetParam().native) {
      const e2e::RunResult r = e2e::Run({"xdotool", "search", "--onlyvisible", "--pid", std::to_string(program_)},
                                        desktop_.ClientEnv(), Seconds(5));
      return size_t(std::count(r.out.begin(), r.out.end(), '\n'));
    }
    size_t windows = 0;
    for (const sway::View& v : desktop_.Views()) {
      if (v.pid != program_) continue;
      ++windows;
      *fullscreen = *fullscreen || v.fullscreen;
    }
    return windows;
  }

  // The capture is up: natively the program has a window besides its main
  // dialog, or its one window covers the whole output; on XWayland the
  // capture window stands over the frozen desktop.
  bool CaptureShown() const {
    bool fullscreen = false;
    const size_t windows = WindowsShown(&fullscreen);
    return GetParam().native ? fullscreen || windows > 1 : windows > 2;
  }

  // Only the main dialog is left.
  bool CaptureGone() const {
    bool fullscreen = false;
    return WindowsShown(&fullscreen) == 1 && !fullscreen;
  }

  AssertionResult OpenCapture() {
    if (AssertionResult clicked = ClickControl(IDC_SCREENCOLOR); !clicked) return clicked;
    return Eventually([&] {
      if (!CaptureShown()) return AssertionFailure() << "no capture";
      // The picture of the user's desktop is gone once it is read.
      if (std::filesystem::exists(kPortalShot)) return AssertionFailure() << kPortalShot << " kept while picking";
      return AssertionSuccess();
    });
  }

  // The capture shows pixel (x, y) of the frozen desktop: its swatch and
  // magnifier, wherever they stand, hold a patch of that pixel's color,
  // which the background has nowhere else. Kept as `keepAs` when given.
  AssertionResult Showing(int x, int y, const std::string& keepAs = "") const {
    const Rgb want = sway::Pattern(x, y);
    // The last screen looked at stays for a failure's diagnosis.
    std::filesystem::create_directories(SCREENS_DIR);
    const e2e::Screenshot shot = desktop_.Shoot(
        keepAs.empty() ? std::string(SCREENS_DIR) + "/last-" + GetParam().name + ".png" : keepAs);
    int same = 0;
    for (const Rgb& c : shot.Crop({0, 0, desktop_.width(), desktop_.height()})) same += c == want;
    // The swatch alone is some 70 x 75 logical pixels.
    const int enough = 1500 * GetParam().scale * GetParam().scale;
    if (same < enough) return AssertionFailure() << same << " pixels of " << Hex(want) << " on the screen";
    return AssertionSuccess();
  }

  AssertionResult CaptureClosed() const {
    return Eventually([&] {
      if (!CaptureGone()) return AssertionFailure() << "capture still open";
      // The portal's picture of the desktop goes with the capture.
      if (std::filesystem::exists(kPortalShot)) return AssertionFailure() << kPortalShot << " left behind";
      return AssertionSuccess();
    });
  }

  AssertionResult CopiedCode(const std::string& want, Seconds timeout = kWait) {
    if (AssertionResult clicked = ClickControl(IDC_COPY); !clicked) return clicked;
    return Eventually([&] {
      // A native program's clipboard is the compositor's, read through
      // its data-control protocol; an X program's is XWayland's.
      const std::vector<std::string> paste =
          GetParam().native ? std::vector<std::string>{"wl-paste", "--no-newline"}
                            : std::vector<std::string>{"xclip", "-o", "-selection", "clipboard"};
      const e2e::RunResult r = e2e::Run(paste, desktop_.ClientEnv(), Seconds(5));
      return r.out == want ? AssertionSuccess() : AssertionFailure() << "clipboard holds \"" << r.out << "\" " << r.err;
    }, timeout);
  }

  // A capture with the pointer put on device pixel (x, y), taken with a
  // left click.
  AssertionResult PickAt(int x, int y) {
    if (AssertionResult open = OpenCapture(); !open) return open;
    if (AssertionResult moved = PointAt(x, y); !moved) return moved;
    if (AssertionResult shown = Eventually([&] { return Showing(x, y); }); !shown) return shown;
    if (AssertionResult clicked = Ok(desktop_.Click()); !clicked) return clicked;
    if (AssertionResult closed = CaptureClosed(); !closed) return closed;
    return CopiedCode(Hex(sway::Pattern(x, y)));
  }

  // The last row of device pixels on every output.
  int Bottom() const {
    int bottom = desktop_.height();
    for (const sway::Output& o : GetParam().outputs) bottom = std::min(bottom, o.height);
    return bottom;
  }

  // The device pixels the pointer can name: every one natively, on XWayland
  // (whose X screen is the logical one) the even ones at scale 2.
  int Reachable(int v) const { return GetParam().native ? v : v - v % GetParam().scale; }

  sway::Desktop desktop_;
  pid_t program_ = -1;
  std::string log_;
  Rect main_;
  double cx_ = 0, cy_ = 0;
};

TEST_P(SwayPickTest, PicksReadTheExactDevicePixelEverywhere) {
  const int w = desktop_.width(), h = desktop_.height();
  const sway::Output& first = GetParam().outputs.front();
  const sway::Output& last = GetParam().outputs.back();
  struct Target {
    const char* name;
    int x, y;
  };
  // The frozen main dialog covers the top left.
  std::vector<Target> targets = {
      {"last pixel of the first output", first.width - 1, first.height - 1},
      {"first column, last row", 0, first.height - 1},
      {"odd pixel", 3 * w / 4 + 1, h / 2 + 1},
      {"last column, first row", w - 1, 0},
  };
  if (GetParam().outputs.size() > 1) {
    targets.push_back({"first pixel of the last output", w - last.width, 0});
    targets.push_back({"last pixel of the last output", w - 1, last.height - 1});
  }
  for (const Target& t : targets) {
    SCOPED_TRACE(t.name);
    ASSERT_TRUE(PickAt(Reachable(t.x), Reachable(t.y)));
  }
}

// Opening the capture draws it into every output's frozen view natively:
// the program must live through that, and pick on the first output. A
// second capture starts from what the first left behind.
TEST_P(SwayPickTest, TheCaptureOpensOverEveryOutputAndPicksOnTheFirst) {
  const sway::Output& first = GetParam().outputs.front();
  // Right of the frozen main dialog, on the first output's last column.
  const int x = Reachable(first.width - 1), y = Reachable(first.height / 2 + 1);
  ASSERT_TRUE(PickAt(x, y));
  ASSERT_TRUE(PickAt(x, Reachable(y - 1)));
}

TEST_P(SwayPickTest, ArrowKeysMoveTheSampleByDevicePixels) {
  const int x = Reachable(desktop_.width() - 300), y = Reachable(Bottom() - 200);
  ASSERT_TRUE(OpenCapture());
  ASSERT_TRUE(PointAt(x, y));
  ASSERT_TRUE(Eventually([&] { return Showing(x, y); }));
  // Right and down by one, by ten with Shift, back left by one: an odd
  // device pixel, which the pointer cannot name on XWayland at scale 2.
  for (const std::vector<std::string>& keys : std::vector<std::vector<std::string>>{
           {"-k", "Right"}, {"-k", "Down"}, {"-M", "shift", "-k", "Right", "-m", "shift"},
           {"-M", "shift", "-k", "Down", "-m", "shift"}, {"-k", "Left"}}) {
    ASSERT_TRUE(Ok(desktop_.Keys(keys)));
  }
  // The magnifier over the frozen desktop, kept for a person to look at.
  const std::string keep = std::string(SCREENS_DIR) + "/magnifier-" + GetParam().name + ".png";
  ASSERT_TRUE(Eventually([&] { return Showing(x + 10, y + 11, keep); }));
  // Space takes it, as Enter and a left click do.
  ASSERT_TRUE(Ok(desktop_.Keys({"-k", "space"})));
  ASSERT_TRUE(CaptureClosed());
  EXPECT_TRUE(CopiedCode(Hex(sway::Pattern(x + 10, y + 11))));
  // Enter right after a nudge takes the nudged pixel.
  ASSERT_TRUE(OpenCapture());
  ASSERT_TRUE(PointAt(x, y));
  ASSERT_TRUE(Eventually([&] { return Showing(x, y); }));
  ASSERT_TRUE(Ok(desktop_.Keys({"-k", "Up", "-k", "Return"})));
  ASSERT_TRUE(CaptureClosed());
  EXPECT_TRUE(CopiedCode(Hex(sway::Pattern(x, y - 1))));
}

TEST_P(SwayPickTest, EscapeAndARightClickLeaveTheSlotAsItWas) {
  const int x = Reachable(desktop_.width() - 100), y = Reachable(Bottom() - 100);
  ASSERT_TRUE(PickAt(x, y));
  const int ex = Reachable(desktop_.width() / 2), ey = Reachable(Bottom() - 50);
  for (const bool escape : {true, false}) {
    SCOPED_TRACE(escape ? "Esc" : "right click");
    ASSERT_TRUE(OpenCapture());
    ASSERT_TRUE(PointAt(ex, ey));
    ASSERT_TRUE(Eventually([&] { return Showing(ex, ey); }));
    ASSERT_TRUE(Ok(escape ? desktop_.Keys({"-k", "Escape"}) : desktop_.Click("right")));
    ASSERT_TRUE(CaptureClosed());
    EXPECT_TRUE(CopiedCode(Hex(sway::Pattern(x, y))));
  }
}

// Picks as a user makes them: the pointer brought from a few pixels away,
// the swatch seen to show the target, then a click. Each is exact, all over
// the desktop; every wrong one is listed.
using SwayApproachedPicksTest = SwayPickTest;

TEST_P(SwayApproachedPicksTest, FiftyPicksEachApproachedAndSeenBeforeTheClickAreAllExact) {
  const int w = desktop_.width(), h = desktop_.height(), scale = GetParam().scale;
  // The frozen main dialog, with a margin, shows no background.
  const Rect dialog{0, 0, (main_.x + main_.w) * scale + 8, (main_.y + main_.h) * scale + 8};
  std::vector<std::string> wrong;
  unsigned seed = 12345;
  auto next = [&seed](int range) {
    seed = seed * 1103515245u + 12345u;
    return int((seed >> 8) % unsigned(range));
  };
  for (int pick = 0; pick < 50; ++pick) {
    int x = 0, y = 0;
    do {
      x = Reachable(3 + next(w - 6));
      y = Reachable(3 + next(h - 6));
    } while (x < dialog.x + dialog.w && y < dialog.y + dialog.h);
    const std::string where = "pick " + std::to_string(pick) + " at " + std::to_string(x) + ", " + std::to_string(y);
    SCOPED_TRACE(where);
    ASSERT_TRUE(OpenCapture());
    ASSERT_TRUE(Ok(desktop_.MovePointer(x - 3, y - 3)));
    ASSERT_TRUE(Ok(desktop_.MovePointer(x, y)));
    if (AssertionResult shown = Eventually([&] { return Showing(x, y); }); !shown) {
      wrong.push_back(where + ": not shown, " + shown.message());
      ASSERT_TRUE(Ok(desktop_.Keys({"-k", "Escape"})));
      ASSERT_TRUE(CaptureClosed());
      continue;
    }
    ASSERT_TRUE(Ok(desktop_.Click()));
    ASSERT_TRUE(CaptureClosed());
    if (AssertionResult copied = CopiedCode(Hex(sway::Pattern(x, y)), Seconds(3)); !copied) {
      wrong.push_back(where + ": " + copied.message());
    }
  }
  std::string list;
  for (const std::string& w : wrong) list += w + "\n";
  EXPECT_TRUE(wrong.empty()) << wrong.size() << " of 50 picks wrong:\n" << list;
}

INSTANTIATE_TEST_SUITE_P(XWayland, SwayApproachedPicksTest,
                         testing::Values(Session{"Scale1", 1, {{1024, 768}}, false},
                                         Session{"Scale2", 2, {{1600, 1200}}, false}),
                         [](const testing::TestParamInfo<Session>& info) { return std::string(info.param.name); });

const Session kSessions[] = {
    {"XWayland", 1, {{1024, 768}}, false},
    {"Native", 1, {{1024, 768}}, true},
    {"XWaylandScale2", 2, {{1600, 1200}}, false},
    {"NativeScale2", 2, {{1600, 1200}}, true},
    {"XWaylandTwoOutputs", 1, {{800, 600}, {640, 480}}, false},
    {"NativeTwoOutputs", 1, {{800, 600}, {640, 480}}, true},
};

INSTANTIATE_TEST_SUITE_P(Sessions, SwayPickTest, testing::ValuesIn(kSessions),
                         [](const testing::TestParamInfo<Session>& info) { return std::string(info.param.name); });

}  // namespace
