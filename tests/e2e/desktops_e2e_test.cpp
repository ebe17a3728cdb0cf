// End-to-end: screen colors on X desktops as people have them. Two RandR
// monitors in an L (the primary on the right, away from the origin, with
// gaps above the left one and below the right one), scale factors, virtual
// desktops, a window manager replaced while a capture runs. The desktop
// background names its own coordinates: every pixel's color is a function of
// where it is, so every pick says which pixel it read.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "res/resource.h"
#include "tests/e2e/eventually.h"
#include "tests/e2e/program.h"
#include "tests/e2e/template_rects.h"
#include "tests/e2e/x_session.h"

namespace {

using e2e::Rect;
using e2e::Rgb;
using e2e::Seconds;
using testing::AssertionFailure;
using testing::AssertionResult;
using testing::AssertionSuccess;

const Seconds kWait(15);

constexpr int kScreenW = 2400;
constexpr int kScreenH = 1200;
constexpr Rect kLeft{0, 100, 1280, 1024};
constexpr Rect kPrimary{1280, 0, 1120, 900};

// Unique for every pixel of a screen up to 4096 x 4096.
Rgb Pattern(int x, int y) { return {x & 0xFF, y & 0xFF, ((x >> 8) << 4) | (y >> 8)}; }

bool Inside(const Rect& r, int x, int y) { return x >= r.x && y >= r.y && x < r.x + r.w && y < r.y + r.h; }

// What a pick at (x, y) must read: the pattern on a monitor, black between.
Rgb Expected(int x, int y) { return Inside(kLeft, x, y) || Inside(kPrimary, x, y) ? Pattern(x, y) : Rgb{0, 0, 0}; }

// The monitor the capture window stands on for a pointer at (x, y): the one
// that holds it, and for the points in the gaps that the tests use, the
// nearest one, worked out by hand.
struct GapPoint {
  int x, y;
  Rect monitor;
};
constexpr GapPoint kGapPoints[] = {
    {2000, 1000, kPrimary},  // 100 below the primary, 720 right of the left monitor
    {100, 50, kLeft},        // 50 above the left monitor, 1180 left of the primary
};

AssertionResult MonitorFor(int x, int y, Rect* monitor) {
  for (const Rect& m : {kLeft, kPrimary}) {
    if (Inside(m, x, y)) {
      *monitor = m;
      return AssertionSuccess();
    }
  }
  for (const GapPoint& g : kGapPoints) {
    if (g.x == x && g.y == y) {
      *monitor = g.monitor;
      return AssertionSuccess();
    }
  }
  return AssertionFailure() << "(" << x << ", " << y << ") is in a gap the table does not name";
}

// Where the capture window stands, in the rule's own terms: wholly on the
// monitor under the pointer (at its left or top edge on an axis where it is
// larger than the monitor), never over the pointer's pixel, and where it
// fits in half the monitor's width, centred on the middle of the half
// without the pointer (a pointer on the middle counts as right) and
// centred from top to bottom. Logical pixels between (the toolkit places
// windows in them) round by up to a device pixel or two.
AssertionResult PlacedByTheRule(const Rect& w, int x, int y, const Rect& m) {
  constexpr int kSlack = 2;
  auto along = [&](int at, int size, int low, int extent) {
    return size > extent ? std::abs(at - low) <= kSlack : at >= low - kSlack && at + size <= low + extent + kSlack;
  };
  if (!along(w.x, w.w, m.x, m.w) || !along(w.y, w.h, m.y, m.h))
    return AssertionFailure() << "capture window (" << w.x << ", " << w.y << ", " << w.w << " x " << w.h
                              << ") not on the monitor at (" << m.x << ", " << m.y << ")";
  if (x >= w.x && x < w.x + w.w && y >= w.y && y < w.y + w.h)
    return AssertionFailure() << "capture window (" << w.x << ", " << w.y << ", " << w.w << " x " << w.h
                              << ") covers the pointer";
  if (w.w <= m.w / 2 && w.h <= m.h) {
    const int middle = x - m.x < m.w / 2 ? m.x + 3 * (m.w / 4) : m.x + m.w / 4;
    const int centreX = w.x + w.w / 2, centreY = w.y + w.h / 2;
    if (std::abs(centreX - middle) > kSlack || std::abs(centreY - (m.y + m.h / 2)) > kSlack)
      return AssertionFailure() << "capture window centred at (" << centreX << ", " << centreY << "), want ("
                                << middle << ", " << m.y + m.h / 2 << ")";
  }
  return AssertionSuccess();
}

std::string Hex(const Rgb& c) {
  char text[16];
  std::snprintf(text, sizeof text, "#%02X%02X%02X", c.r, c.g, c.b);
  return text;
}

using e2e::Du;

Du CopyButton() { return e2e::MainControl(IDC_COPY); }
Du ScreenColorButton() { return e2e::MainControl(IDC_SCREENCOLOR); }
Du TopMostBox() { return e2e::MainControl(IDC_TOPMOST); }

struct Scaling {
  const char* name;
  std::vector<std::string> env;
  double largest;  // the largest factor on any monitor
  std::string wm = "openbox";
  // The factors of the left monitor and the primary where they differ.
  double leftFactor = 0, primaryFactor = 0;
};

void PrintTo(const Scaling& s, std::ostream* os) { *os << s.name; }

AssertionResult Eventually(const std::function<AssertionResult()>& check, Seconds timeout = kWait) {
  return e2e::Eventually(check, timeout);
}

class DesktopsE2E : public testing::TestWithParam<Scaling> {
 public:
  // Arrow keys, Shift and Space: a pick that lands on an exact device
  // pixel; with `placed`, the capture window stands where the rule says.
  void NudgeAndPick(bool placed = true);

 protected:
  void SetUp() override {
    x_.SetScreenSize(kScreenW, kScreenH);
    x_.SetWindowManager(GetParam().wm);
    ASSERT_EQ(x_.Start(), "");
    // The output's own monitor gives way to the one that takes the
    // output; the other monitor has none.
    ASSERT_EQ(x_.Tool({"xrandr", "--setmonitor", "left", "1280/340x1024/270+0+100", "none"}).status, 0);
    ASSERT_EQ(x_.Tool({"xrandr", "--setmonitor", "right", "1120/300x900/240+1280+0", "screen"}).status, 0);
    const std::string monitors = x_.Tool({"xrandr", "--listmonitors"}).out;
    ASSERT_NE(monitors.find("Monitors: 2"), std::string::npos) << monitors;
    PaintBackground();
    ASSERT_TRUE(Eventually([&] {
      const e2e::Screenshot s = x_.Shoot();
      for (const auto& [x, y] : std::vector<std::pair<int, int>>{{0, 0}, {1501, 1001}, {2399, 1199}}) {
        if (s.At(x, y) != Pattern(x, y)) return AssertionFailure() << "background not painted at " << x;
      }
      return AssertionSuccess();
    }));

    std::vector<std::string> env = x_.env();
    env.insert(env.end(), GetParam().env.begin(), GetParam().env.end());
    // twm knows no activation request; a click gives the focus there.
    ASSERT_EQ(app_.Launch(x_, VELORIN_EXE, env, kWait, GetParam().wm != "twm"), "");
    main_ = app_.window();
    MoveMain(kLeft.x + 150, kLeft.y + 200);
  }

  void TearDown() override {
    app_.Finish(kWait);
    x_.Shutdown();
  }

  void PaintBackground() {
    const std::string path = x_.dir() + "/background.ppm";
    std::ofstream out(path, std::ios::binary);
    out << "P6\n" << kScreenW << " " << kScreenH << "\n255\n";
    std::string row(size_t(kScreenW) * 3, '\0');
    for (int y = 0; y < kScreenH; ++y) {
      for (int x = 0; x < kScreenW; ++x) {
        const Rgb c = Pattern(x, y);
        row[size_t(x) * 3] = char(c.r);
        row[size_t(x) * 3 + 1] = char(c.g);
        row[size_t(x) * 3 + 2] = char(c.b);
      }
      out << row;
    }
    out.close();
    // ImageMagick sets the root window's background and exits with
    // status 1 all the same; the screenshot checks that it worked.
    x_.Tool({"display", "-window", "root", path}, Seconds(30));
  }

  // Moves the main dialog (its client area) near (x, y) and measures it.
  void MoveMain(int x, int y) {
    ASSERT_EQ(x_.Tool({"xdotool", "windowmove", "--sync", main_, std::to_string(x), std::to_string(y)}).status, 0);
    ASSERT_TRUE(Eventually([&] {
      e2e::WindowGeometry g;
      if (!x_.Geometry(main_, &g) || !g.viewable) return AssertionFailure() << "main dialog not shown";
      if (std::abs(g.client.x - x) > 40 || std::abs(g.client.y - y) > 40)
        return AssertionFailure() << "main dialog at " << g.client.x << ", " << g.client.y;
      return AssertionSuccess();
    }));
    MeasureMain();
  }

  void MeasureMain() {
    e2e::WindowGeometry g;
    ASSERT_TRUE(x_.Geometry(main_, &g));
    client_ = g.client;
    // The client area is the template's size in dialog units.
    cx_ = client_.w * 4.0 / e2e::MainDialog().w;
    cy_ = client_.h * 8.0 / e2e::MainDialog().h;
  }

  Rect Ctl(const Du& d) const {
    return {client_.x + int(std::lround(d.x * cx_ / 4)), client_.y + int(std::lround(d.y * cy_ / 8)),
            int(std::lround(d.w * cx_ / 4)), int(std::lround(d.h * cy_ / 8))};
  }

  void Tool(const std::vector<std::string>& argv) {
    std::string line;
    for (const std::string& a : argv) line += a + " ";
    ASSERT_EQ(x_.Tool(argv).status, 0) << line;
  }
  void MoveTo(int x, int y) { Tool({"xdotool", "mousemove", "--sync", std::to_string(x), std::to_string(y)}); }
  void Click(const Rect& r) {
    Tool({"xdotool", "mousemove", "--sync", std::to_string(r.CenterX()), std::to_string(r.CenterY()), "click", "1"});
  }
  void ClickIndicator(const Du& d) {
    const Rect r = Ctl(d);
    Tool({"xdotool", "mousemove", "--sync", std::to_string(r.x + int(6 * cx_ / 7)), std::to_string(r.CenterY()),
          "click", "1"});
  }

  // The window the window manager looks after besides the main dialog.
  std::string CaptureWindow() const {
    const std::string list = x_.Tool({"xprop", "-root", "_NET_CLIENT_LIST"}).out;
    for (size_t at = list.find("0x"); at != std::string::npos; at = list.find("0x", at + 1)) {
      const std::string id = std::to_string(std::stoul(list.substr(at), nullptr, 16));
      if (id != main_) return id;
    }
    return "";
  }

  AssertionResult CaptureShown(Rect* where = nullptr) const {
    const std::string id = CaptureWindow();
    e2e::WindowGeometry g;
    if (id.empty() || !x_.Geometry(id, &g) || !g.viewable) return AssertionFailure() << "no capture window";
    if (where != nullptr) *where = g.client;
    return AssertionSuccess();
  }

  AssertionResult CaptureClosed() const {
    return Eventually([&] {
      return CaptureWindow().empty() ? AssertionSuccess() : AssertionFailure() << "capture window still open";
    });
  }

  void OpenCapture() {
    Click(Ctl(ScreenColorButton()));
    ASSERT_TRUE(Eventually([&] { return CaptureShown(); }));
  }

  // Opens the capture, switches to the second desktop, where the capture
  // window must follow while the main dialog stays behind, clicks at (x, y)
  // there and comes back to the first desktop.
  void PickOnTheSecondDesktop(int x, int y) {
    OpenCapture();
    Tool({"xdotool", "set_desktop", "1"});
    ASSERT_TRUE(Eventually([&]() -> AssertionResult {
      e2e::WindowGeometry g;
      if (!x_.Geometry(main_, &g) || g.viewable) return AssertionFailure() << "still on the first desktop";
      return CaptureShown();
    }));
    MoveTo(x, y);
    ASSERT_TRUE(Eventually([&] { return TickedAt(x, y); }));
    Tool({"xdotool", "click", "1"});
    ASSERT_TRUE(CaptureClosed());
    Tool({"xdotool", "set_desktop", "0"});
  }

  // The capture window has ticked with the pointer at (x, y): it stands in
  // the other half of the monitor under the pointer (the nearest one in a
  // gap) and its swatch, the largest patch of one color in it, shows what
  // the pick must read.
  // With `placed` false only the pixel is checked, not where the window
  // stands.
  AssertionResult TickedAt(int x, int y, bool placed = true) const {
    Rect w;
    if (AssertionResult shown = CaptureShown(&w); !shown) return shown;
    Rect m{};
    if (AssertionResult named = MonitorFor(x, y, &m); !named) return named;
    if (placed) {
      if (AssertionResult ruled = PlacedByTheRule(w, x, y, m); !ruled) return ruled;
    }
    const Rgb want = Expected(x, y);
    int same = 0;
    for (const Rgb& c : x_.Shoot().Crop(w)) same += c == want;
    // The swatch is some 70 x 75 logical pixels at the factor of the
    // monitor the window stands on; the magnifier shows a pixel as 12 x 12.
    const double f = FactorOn(m);
    const int swatch = int(2500 * f * f / 2);
    if (same < swatch) return AssertionFailure() << same << " pixels of " << Hex(want) << " in the capture window";
    return AssertionSuccess();
  }

  double FactorOn(const Rect& monitor) const {
    if (GetParam().leftFactor == 0) return GetParam().largest;
    return monitor.x == kLeft.x ? GetParam().leftFactor : GetParam().primaryFactor;
  }

  AssertionResult CopiedCode(const std::string& want) {
    Click(Ctl(CopyButton()));
    return Eventually([&] {
      const std::string got = x_.Tool({"xclip", "-o", "-selection", "clipboard"}, Seconds(5)).out;
      return got == want ? AssertionSuccess() : AssertionFailure() << "clipboard holds \"" << got << "\"";
    });
  }

  // A capture (opened unless it is) with the pointer put on (x, y), taken
  // with a left click.
  AssertionResult PickAt(int x, int y, bool open = true) {
    if (open) OpenCapture();
    if (HasFatalFailure()) return AssertionFailure() << "capture did not open";
    MoveTo(x, y);
    if (AssertionResult ticked = Eventually([&] { return TickedAt(x, y); }); !ticked) return ticked;
    Tool({"xdotool", "click", "1"});
    if (AssertionResult closed = CaptureClosed(); !closed) return closed;
    return CopiedCode(Hex(Expected(x, y)));
  }

  e2e::XSession x_;
  e2e::Program app_;
  std::string main_;
  Rect client_;
  double cx_ = 0;
  double cy_ = 0;
};

const Scaling kScalings[] = {
    {"Scale1", {}, 1.0},
    {"Scale1_5", {"QT_SCALE_FACTOR=1.5"}, 1.5},
    {"Scale2", {"QT_SCALE_FACTOR=2"}, 2.0},
};

TEST_P(DesktopsE2E, PicksReadTheExactPixelOnEveryMonitorAndBlackBetween) {
  struct Target {
    const char* name;
    int x, y;
  };
  // The main dialog stands on the other monitor while these are picked.
  const Target primary[] = {
      {"odd pixel", 1501, 801},
      {"first pixel", 1280, 0},
      {"last column, first row", 2399, 0},
      {"last pixel", 2399, 899},
      {"first column, last row", 1280, 899},
      {"gap below", 2000, 1000},
  };
  const Target left[] = {
      {"first pixel", 0, 100},    {"last column, first row", 1279, 100},
      {"last pixel", 1279, 1123}, {"first column, last row", 0, 1123},
      {"odd pixel", 641, 1001},   {"gap above", 100, 50},
  };
  for (const Target& t : primary) {
    SCOPED_TRACE(std::string("primary monitor, ") + t.name);
    EXPECT_TRUE(PickAt(t.x, t.y));
    if (HasFatalFailure()) return;
  }
  MoveMain(kPrimary.x + 40, kPrimary.y + 40);
  for (const Target& t : left) {
    SCOPED_TRACE(std::string("left monitor, ") + t.name);
    EXPECT_TRUE(PickAt(t.x, t.y));
    if (HasFatalFailure()) return;
  }
}

TEST_P(DesktopsE2E, ArrowKeysNudgeThePointerByDevicePixels) { NudgeAndPick(); }

INSTANTIATE_TEST_SUITE_P(Scalings, DesktopsE2E, testing::ValuesIn(kScalings),
                         [](const testing::TestParamInfo<Scaling>& info) { return std::string(info.param.name); });

// Monitors of different scale factors, named by monitor: the pointer, the
// pixels and where the capture window stands are as on one factor, and the
// window keeps one logical size, its device size that size at the factor
// of the monitor it stands on, however often it moves between them.
using MixedScalesE2E = DesktopsE2E;

TEST_P(MixedScalesE2E, PicksReadTheExactPixelOnEveryMonitorAndBlackBetween) {
  // Each pick also checks where the window stands.
  const struct {
    const char* name;
    int x, y;
  } targets[] = {
      {"primary, odd pixel", 1501, 801},
      {"primary, last pixel", 2399, 899},
      {"primary, first pixel", 1280, 0},
      {"gap below", 2000, 1000},
      {"left, last pixel", 1279, 1123},
      {"left, first pixel", 0, 100},
      {"gap above", 100, 50},
      {"primary, last column", 2399, 0},
  };
  MoveMain(kLeft.x + 40, kLeft.y + 600);
  for (const auto& t : targets) {
    SCOPED_TRACE(t.name);
    EXPECT_TRUE(PickAt(t.x, t.y));
    if (HasFatalFailure()) return;
  }
}

TEST_P(MixedScalesE2E, TheCaptureWindowKeepsItsLogicalSizeOnEveryMonitor) {
  OpenCapture();
  // Near the primary's top: at factor 3 the window is wider than the
  // primary and keeps off the pointer only above or below it.
  const double ratio = GetParam().primaryFactor / GetParam().leftFactor;
  Rect first[2];
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    const struct { int x, y; } at[2] = {{60, 1000 + 40 * round}, {1800 + 50 * round, 60 + 30 * round}};
    Rect seen[2];
    for (int i = 0; i < 2; ++i) {
      MoveTo(at[i].x, at[i].y);
      ASSERT_TRUE(Eventually([&] { return TickedAt(at[i].x, at[i].y); }));
      ASSERT_TRUE(CaptureShown(&seen[i]));
    }
    // The primary's size is the left one's at the primary's factor, within
    // the rounding of a logical size to device pixels.
    EXPECT_NEAR(seen[1].w, seen[0].w * ratio, ratio + 1) << seen[0].w << " on the left";
    EXPECT_NEAR(seen[1].h, seen[0].h * ratio, ratio + 1) << seen[0].h << " on the left";
    if (round == 0) {
      first[0] = seen[0];
      first[1] = seen[1];
    }
    // Moving back and forth neither grows nor shrinks it.
    for (int i = 0; i < 2; ++i) {
      EXPECT_EQ(seen[i].w, first[i].w);
      EXPECT_EQ(seen[i].h, first[i].h);
    }
  }
  Tool({"xdotool", "key", "Escape"});
  ASSERT_TRUE(CaptureClosed());
}

TEST_P(MixedScalesE2E, ArrowKeysNudgeThePointerByDevicePixels) { NudgeAndPick(); }

Scaling PerMonitor(const char* name, double left, double primary) {
  std::ostringstream env;
  env << "QT_SCREEN_SCALE_FACTORS=left=" << left << ";right=" << primary;
  return Scaling{name, {env.str()}, std::max(left, primary), "openbox", left, primary};
}

INSTANTIATE_TEST_SUITE_P(Scalings, MixedScalesE2E,
                         testing::Values(PerMonitor("PerMonitor1And2", 1, 2), PerMonitor("PerMonitor2And1_5", 2, 1.5),
                                         PerMonitor("PerMonitor1_25And3", 1.25, 3)),
                         [](const testing::TestParamInfo<Scaling>& info) { return std::string(info.param.name); });

void DesktopsE2E::NudgeAndPick(bool placed) {
  OpenCapture();
  MoveTo(1500, 800);
  // Right and down by one, by ten with Shift, back left by one.
  for (const char* key : {"Right", "Down", "shift+Right", "shift+Down", "Left"}) {
    Tool({"xdotool", "key", key});
  }
  ASSERT_TRUE(Eventually([&]() -> AssertionResult {
    const std::string at = x_.Tool({"xdotool", "getmouselocation"}).out;
    if (at.find("x:1510 y:811 ") == std::string::npos) return AssertionFailure() << at;
    return AssertionSuccess();
  }));
  ASSERT_TRUE(Eventually([&] { return TickedAt(1510, 811, placed); }));
  // Space takes it, as Enter and a left click do.
  Tool({"xdotool", "key", "space"});
  ASSERT_TRUE(CaptureClosed());
  EXPECT_TRUE(CopiedCode(Hex(Pattern(1510, 811))));
}

// The capture on another virtual desktop and across a window manager
// restart: at one scale, since what is checked is the window's state.
using CaptureAnywhereE2E = DesktopsE2E;

TEST_P(CaptureAnywhereE2E, FollowsTheUserToAnotherDesktop) {
  Tool({"xdotool", "set_num_desktops", "2"});
  // A click there picks there.
  ASSERT_NO_FATAL_FAILURE(PickOnTheSecondDesktop(1700, 333));
  EXPECT_TRUE(CopiedCode(Hex(Pattern(1700, 333))));

  // Esc there cancels, wherever the keyboard focus is.
  OpenCapture();
  Tool({"xdotool", "set_desktop", "1"});
  ASSERT_TRUE(Eventually([&] { return CaptureShown(); }));
  MoveTo(1900, 444);
  ASSERT_TRUE(Eventually([&] { return TickedAt(1900, 444); }));
  Tool({"xdotool", "key", "Escape"});
  ASSERT_TRUE(CaptureClosed());
  Tool({"xdotool", "set_desktop", "0"});
  EXPECT_TRUE(CopiedCode(Hex(Pattern(1700, 333))));

  // Hidden and shown again: the pointer grab is taken again.
  OpenCapture();
  const std::string capture = CaptureWindow();
  Tool({"xdotool", "windowunmap", "--sync", capture});
  Tool({"xdotool", "windowmap", "--sync", capture});
  ASSERT_TRUE(Eventually([&] { return CaptureShown(); }));
  EXPECT_TRUE(PickAt(1299, 777, false));
}

TEST_P(CaptureAnywhereE2E, AKeyRightAfterANudgeTakesTheNudgedPixel) {
  // Right and Enter in one go, and Shift+Down and Space: no tick comes
  // between the arrow and the key that takes the color.
  const struct {
    const char* keys[2];
    int x, y;
  } rows[] = {{{"Right", "Return"}, 1501, 800}, {{"shift+Down", "space"}, 1500, 810}};
  for (const auto& r : rows) {
    SCOPED_TRACE(r.keys[1]);
    OpenCapture();
    MoveTo(1500, 800);
    ASSERT_TRUE(Eventually([&] { return TickedAt(1500, 800); }));
    Tool({"xdotool", "key", "--delay", "0", r.keys[0], r.keys[1]});
    ASSERT_TRUE(CaptureClosed());
    EXPECT_TRUE(CopiedCode(Hex(Pattern(r.x, r.y))));
  }
}

TEST_P(CaptureAnywhereE2E, MonitorsChangedWhileTheProgramRunsAreSeen) {
  // The gap above the left monitor holds no pixels: black.
  OpenCapture();
  MoveTo(100, 50);
  Tool({"xdotool", "key", "Return"});
  ASSERT_TRUE(CaptureClosed());
  EXPECT_TRUE(CopiedCode("#000000"));
  // A monitor over it, added now: its pixels are the background's.
  Tool({"xrandr", "--setmonitor", "top", "1280/340x100/30+0+0", "none"});
  OpenCapture();
  MoveTo(100, 50);
  Tool({"xdotool", "key", "Return"});
  ASSERT_TRUE(CaptureClosed());
  EXPECT_TRUE(CopiedCode(Hex(Pattern(100, 50))));
}

TEST_P(CaptureAnywhereE2E, KeepsThePointerThroughAWindowManagerRestart) {
  OpenCapture();
  ASSERT_EQ(x_.StartWindowManager(true), "");
  ASSERT_TRUE(Eventually([&] { return CaptureShown(); }));
  // The new window manager adopted the window (it was unmapped for that,
  // and the server dropped the grab): a click on the desktop still picks.
  MoveTo(1777, 555);
  ASSERT_TRUE(Eventually([&] { return TickedAt(1777, 555); }));
  Tool({"xdotool", "click", "1"});
  ASSERT_TRUE(CaptureClosed());
  MeasureMain();
  EXPECT_TRUE(CopiedCode(Hex(Pattern(1777, 555))));
}

TEST_P(CaptureAnywhereE2E, AlwaysOnTopHoldsUnderAWindowManagerThatStartsLater) {
  auto above = [&]() -> AssertionResult {
    const std::string state = x_.Tool({"xprop", "-id", main_, "_NET_WM_STATE"}).out;
    if (state.find("_NET_WM_STATE_ABOVE") == std::string::npos) return AssertionFailure() << state;
    return AssertionSuccess();
  };
  x_.StopWindowManager();
  MeasureMain();
  ClickIndicator(TopMostBox());
  ASSERT_EQ(x_.StartWindowManager(), "");
  EXPECT_TRUE(Eventually(above));
  // And a window manager that replaces that one.
  ASSERT_EQ(x_.StartWindowManager(true), "");
  EXPECT_TRUE(Eventually(above));
}

INSTANTIATE_TEST_SUITE_P(Scalings, CaptureAnywhereE2E, testing::Values(kScalings[0]),
                         [](const testing::TestParamInfo<Scaling>& info) { return std::string(info.param.name); });

// Other window managers: icewm keeps a window that belongs to another on
// its owner's desktop, twm knows none of the desktop conventions.
using IcewmE2E = DesktopsE2E;
using TwmE2E = DesktopsE2E;

TEST_P(IcewmE2E, TheCaptureFollowsToAnotherDesktopAndAlwaysOnTopWorks) {
  ASSERT_NO_FATAL_FAILURE(PickOnTheSecondDesktop(1700, 333));
  // The main dialog stayed where it was.
  ASSERT_TRUE(Eventually([&]() -> AssertionResult {
    e2e::WindowGeometry g;
    if (!x_.Geometry(main_, &g) || !g.viewable) return AssertionFailure() << "main dialog not back";
    return AssertionSuccess();
  }));
  EXPECT_TRUE(CopiedCode(Hex(Pattern(1700, 333))));
  // The window manager keeps windows on top: the check box works.
  ClickIndicator(TopMostBox());
  EXPECT_TRUE(Eventually([&]() -> AssertionResult {
    const std::string state = x_.Tool({"xprop", "-id", main_, "_NET_WM_STATE"}).out;
    if (state.find("_NET_WM_STATE_ABOVE") == std::string::npos) return AssertionFailure() << state;
    return AssertionSuccess();
  }));
}

TEST_P(TwmE2E, AlwaysOnTopIsDisabledWhereTheWindowManagerCannotKeepAWindowOnTop) {
  const Rect box = Ctl(TopMostBox());
  const Rect radio = Ctl(e2e::MainControl(IDC_RADIO_PALETTE2));
  const e2e::Screenshot first = x_.Shoot();
  const std::vector<Rgb> before = first.Crop(box);
  const std::vector<Rgb> radioBefore = first.Crop(radio);
  ClickIndicator(TopMostBox());
  // Then a click that does change something: the program handles input in
  // order, so once palette 2's button shows checked, the click on the box
  // has been handled too.
  ClickIndicator(e2e::MainControl(IDC_RADIO_PALETTE2));
  e2e::Screenshot handled;
  ASSERT_TRUE(Eventually([&]() -> AssertionResult {
    handled = x_.Shoot();
    return handled.Crop(radio) != radioBefore ? AssertionSuccess() : AssertionFailure() << "palette 2 not chosen";
  }));
  // A disabled box neither checks nor greys back: it looks as before.
  EXPECT_TRUE(handled.Crop(box) == before) << "the check box changed";
  // Hovering shows why, in a tooltip window of its own.
  auto visibleWindows = [&] {
    std::istringstream ids(x_.Tool({"xdotool", "search", "--onlyvisible", "--pid", std::to_string(app_.pid())}).out);
    int count = 0;
    for (std::string id; ids >> id;) ++count;
    return count;
  };
  const int windows = visibleWindows();
  MoveTo(box.CenterX() + 3, box.CenterY());
  EXPECT_TRUE(Eventually([&]() -> AssertionResult {
    const int now = visibleWindows();
    return now > windows ? AssertionSuccess() : AssertionFailure() << now << " windows, no tooltip";
  }));
}

INSTANTIATE_TEST_SUITE_P(WindowManagers, IcewmE2E, testing::Values(Scaling{"Icewm", {}, 1.0, "icewm"}),
                         [](const testing::TestParamInfo<Scaling>& info) { return std::string(info.param.name); });
INSTANTIATE_TEST_SUITE_P(WindowManagers, TwmE2E, testing::Values(Scaling{"Twm", {}, 1.0, "twm"}),
                         [](const testing::TestParamInfo<Scaling>& info) { return std::string(info.param.name); });

}  // namespace
