// End-to-end: screen colors on a real GNOME desktop. gnome-shell headless
// with xdg-desktop-portal and GNOME's backend, whose screenshot the program
// shows frozen and picks from; the program on the Shell's XWayland and
// natively. The background names its own coordinates, so every pick says
// which pixel it read; the pick is read back through the program's copy
// button and the clipboard.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "res/resource.h"
#include "tests/e2e/eventually.h"
#include "tests/e2e/template_rects.h"
#include "tests/gnome/gnome_desktop.h"

namespace {

using e2e::Rect;
using e2e::Rgb;
using e2e::Seconds;
using testing::AssertionFailure;
using testing::AssertionResult;
using testing::AssertionSuccess;

constexpr int kWidth = 1024;
constexpr int kHeight = 768;
// The Shell answers slowly on two shared cores.
const Seconds kWait(30);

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
  bool native;  // QT_QPA_PLATFORM=wayland; else xcb on the Shell's XWayland
};

void PrintTo(const Session& s, std::ostream* os) { *os << s.name; }

TEST(GnomeDesktopTest, ThePortalsScreenshotHoldsTheBackgroundsPixelsAndLandsInHome) {
  if (std::string missing = gnome::Desktop::Missing(); !missing.empty()) GTEST_SKIP() << missing;
  gnome::Desktop desktop;
  ASSERT_EQ(desktop.Start(kWidth, kHeight, true), "");
  const e2e::RunResult r = e2e::Run({PORTAL_SCREENSHOT_EXE, "screenshot"}, desktop.ClientEnv(), Seconds(60));
  ASSERT_EQ(r.status, 0) << r.err << desktop.Logs();
  unsigned response = 99;
  char uri[512] = "";
  ASSERT_EQ(std::sscanf(r.out.c_str(), "%u %511s", &response, uri), 2) << r.out;
  EXPECT_EQ(response, 0u);
  const std::string file = desktop.home() + "/Screenshot.png";
  EXPECT_EQ(std::string(uri), "file://" + file);
  const e2e::RunResult rgb = e2e::Run({"convert", file, "-depth", "8", "rgb:-"}, desktop.ClientEnv(), kWait);
  const e2e::Screenshot shot(kWidth, kHeight, rgb.out);
  ASSERT_TRUE(shot.valid()) << rgb.err;
  // Below the top bar: the corners, odd and even pixels.
  for (const auto& [x, y] : std::vector<std::pair<int, int>>{{0, 767}, {1023, 767}, {1023, 100}, {511, 401}, {3, 700}}) {
    EXPECT_EQ(shot.At(x, y), gnome::Pattern(x, y)) << x << ", " << y;
  }
}

// The program in the session: picks through the portal's screenshot.
class GnomePickTest : public testing::TestWithParam<Session> {
 protected:
  void SetUp() override { StartDesktop(true); }

  void StartDesktop(bool allowScreenshots) {
    if (std::string missing = gnome::Desktop::Missing(); !missing.empty()) GTEST_SKIP() << missing;
    ASSERT_EQ(desktop_.Start(kWidth, kHeight, allowScreenshots), "");
    std::vector<std::string> env = desktop_.ClientEnv();
    // Natively the toolkit draws no title bar of its own, so that the
    // window's area is its content, as on XWayland without the Shell's frame.
    env.push_back(GetParam().native ? "QT_QPA_PLATFORM=wayland" : "QT_QPA_PLATFORM=xcb");
    env.push_back("QT_WAYLAND_DISABLE_WINDOWDECORATION=1");
    // The program says how each pick went, for a failure's message.
    env.push_back("VELORIN_TRACE_PICK=1");
    log_ = desktop_.dir() + "/velorin.log";
    program_ = e2e::Spawn({VELORIN_EXE}, env, log_);
    ASSERT_TRUE(Eventually([&]() -> AssertionResult {
      for (const gnome::Window& w : desktop_.Windows()) {
        if (w.pid == program_ && w.title == "Velorin" && w.x11 == !GetParam().native) return AssertionSuccess();
      }
      return AssertionFailure() << "no main dialog; the program printed\n" << e2e::ReadFile(log_);
    }));
    // Into the top left corner of the work area (below the top bar), away
    // from the picks; asked again until the Shell, which places a new
    // window once it is mapped, has it there.
    const std::string pid = std::to_string(program_);
    ASSERT_TRUE(Eventually([&]() -> AssertionResult {
      const e2e::RunResult top = desktop_.Eval(
          "(() => {\n"
          "  const area = Main.layoutManager.getWorkAreaForMonitor(0);\n"
          "  global.get_window_actors().map(a => a.meta_window).filter(w => w.get_pid() === " + pid +
          " && !w.is_override_redirect()).forEach(w => w.move_frame(true, area.x, area.y));\n"
          "  return area.y;\n"
          "})()");
      const gnome::Window* main = MainDialog();
      if (top.status != 0 || main == nullptr || main->frame.x != 0 || main->frame.y != std::atoi(top.out.c_str()))
        return AssertionFailure() << "not moved " << top.err;
      main_ = main->client;
      return AssertionSuccess();
    }));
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
        desktop_.Key("Escape");
        ended = e2e::WaitExit(program_, Seconds(10), &status);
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

  const gnome::Window* MainDialog() {
    windows_ = desktop_.Windows();
    for (const gnome::Window& w : windows_) {
      if (w.pid == program_ && w.title == "Velorin" && !w.overrideRedirect) return &w;
    }
    return nullptr;
  }

  // The centre of a main-dialog control on the screen.
  std::pair<int, int> Centre(const e2e::Du& d) const {
    return {int(main_.x + (d.x + d.w / 2.0) * cx_ / 4), int(main_.y + (d.y + d.h / 2.0) * cy_ / 8)};
  }

  // The pointer onto pixel (x, y), from a pixel beside it, so that the
  // frozen desktop under it sees it move.
  AssertionResult PointAt(int x, int y) {
    if (AssertionResult moved = Ok(desktop_.MovePointer(x >= 3 ? x - 3 : x + 3, y >= 3 ? y - 3 : y + 3)); !moved)
      return moved;
    return Ok(desktop_.MovePointer(x, y));
  }

  AssertionResult ClickControl(int id) {
    const auto [x, y] = Centre(e2e::MainControl(id));
    if (AssertionResult moved = PointAt(x, y); !moved) return moved;
    return Ok(desktop_.Click());
  }

  // The program's windows that cover the whole monitor: the frozen desktop.
  bool CaptureShown() const {
    for (const gnome::Window& w : desktop_.Windows()) {
      if (w.pid == program_ && w.client.x <= 0 && w.client.y <= 0 && w.client.w >= kWidth && w.client.h >= kHeight)
        return true;
    }
    return false;
  }

  // The windows of the program besides its main dialog.
  std::vector<gnome::Window> OtherWindows() const {
    std::vector<gnome::Window> others;
    for (const gnome::Window& w : desktop_.Windows()) {
      if (w.pid == program_ && !(w.title == "Velorin" && !w.overrideRedirect)) others.push_back(w);
    }
    return others;
  }

  AssertionResult NoPortalFile() const {
    const std::vector<std::string> files = desktop_.PortalFiles();
    if (!files.empty()) return AssertionFailure() << files.front() << " left behind";
    return AssertionSuccess();
  }

  AssertionResult CaptureOpened() {
    return Eventually([&] {
      if (!CaptureShown()) return AssertionFailure() << "no capture";
      // The picture of the user's desktop is gone once it is read.
      return NoPortalFile();
    });
  }

  AssertionResult OpenCapture() {
    if (AssertionResult clicked = ClickControl(IDC_SCREENCOLOR); !clicked) return clicked;
    return CaptureOpened();
  }

  // The capture shows pixel (x, y) of the frozen desktop: its swatch and
  // magnifier hold a patch of that pixel's color, which the background has
  // nowhere else.
  AssertionResult Showing(int x, int y, const std::string& keepAs = "") const {
    const Rgb want = gnome::Pattern(x, y);
    std::filesystem::create_directories(SCREENS_DIR);
    const e2e::Screenshot shot = desktop_.Shoot(
        keepAs.empty() ? std::string(SCREENS_DIR) + "/last-" + GetParam().name + ".png" : keepAs);
    int same = 0;
    for (const Rgb& c : shot.Crop({0, 0, kWidth, kHeight})) same += c == want;
    // The swatch alone is some 70 x 75 pixels.
    if (same < 1500) return AssertionFailure() << same << " pixels of " << Hex(want) << " on the screen";
    return AssertionSuccess();
  }

  AssertionResult CaptureClosed() const {
    return Eventually([&] {
      const std::vector<gnome::Window> others = OtherWindows();
      if (!others.empty()) return AssertionFailure() << "capture still open: \"" << others.front().title << "\"";
      return NoPortalFile();
    });
  }

  AssertionResult CopiedCode(const std::string& want) {
    if (AssertionResult clicked = ClickControl(IDC_COPY); !clicked) return clicked;
    return Eventually([&] {
      // The Shell hands a native program's clipboard to its X clients too.
      const e2e::RunResult r = e2e::Run({"xclip", "-o", "-selection", "clipboard", "-t", "UTF8_STRING"}, desktop_.ClientEnv(), Seconds(5));
      if (r.out == want) return AssertionSuccess();
      const e2e::RunResult targets =
          e2e::Run({"xclip", "-o", "-selection", "clipboard", "-t", "TARGETS"}, desktop_.ClientEnv(), Seconds(5));
      return AssertionFailure() << "clipboard holds \"" << r.out << "\" " << r.err << " in " << targets.out;
    });
  }

  // A capture with the pointer put on pixel (x, y), taken with a click.
  AssertionResult PickAt(int x, int y) {
    if (AssertionResult open = OpenCapture(); !open) return open;
    if (AssertionResult moved = PointAt(x, y); !moved) return moved;
    if (AssertionResult shown = Eventually([&] { return Showing(x, y); }); !shown) return shown;
    if (AssertionResult clicked = Ok(desktop_.Click()); !clicked) return clicked;
    if (AssertionResult closed = CaptureClosed(); !closed) return closed;
    return CopiedCode(Hex(gnome::Pattern(x, y)));
  }

  gnome::Desktop desktop_;
  std::vector<gnome::Window> windows_;
  pid_t program_ = -1;
  std::string log_;
  Rect main_;
  double cx_ = 0, cy_ = 0;
};

TEST_P(GnomePickTest, ArrowKeysNudgeTheSampleByPixelsAndEnterTakesIt) {
  const int x = kWidth - 301, y = kHeight - 200;
  ASSERT_TRUE(OpenCapture());
  ASSERT_TRUE(PointAt(x, y));
  ASSERT_TRUE(Eventually([&] { return Showing(x, y); }));
  // Right and down by one, by ten with Shift, back left by one.
  for (const auto& [key, shift] : std::vector<std::pair<const char*, bool>>{
           {"Right", false}, {"Down", false}, {"Right", true}, {"Down", true}, {"Left", false}}) {
    ASSERT_TRUE(Ok(desktop_.Key(key, shift)));
  }
  const std::string keep = std::string(SCREENS_DIR) + "/magnifier-" + GetParam().name + ".png";
  ASSERT_TRUE(Eventually([&] { return Showing(x + 10, y + 11, keep); }));
  ASSERT_TRUE(Ok(desktop_.Key("Return")));
  ASSERT_TRUE(CaptureClosed());
  EXPECT_TRUE(CopiedCode(Hex(gnome::Pattern(x + 10, y + 11))));
}

// Two captures in a row, each taken with a click: the second starts from
// what the first left behind.
TEST_P(GnomePickTest, ClicksTakeTheExactPixelTwiceInARow) {
  ASSERT_TRUE(PickAt(kWidth - 1, kHeight - 1));
  ASSERT_TRUE(PickAt(kWidth / 2 + 1, kHeight - 51));
}

TEST_P(GnomePickTest, EscapeLeavesTheSlotAsItWas) {
  const int x = kWidth - 100, y = kHeight - 100;
  ASSERT_TRUE(PickAt(x, y));
  ASSERT_TRUE(OpenCapture());
  ASSERT_TRUE(PointAt(kWidth / 2, kHeight - 30));
  ASSERT_TRUE(Eventually([&] { return Showing(kWidth / 2, kHeight - 30); }));
  ASSERT_TRUE(Ok(desktop_.Key("Escape")));
  ASSERT_TRUE(CaptureClosed());
  EXPECT_TRUE(CopiedCode(Hex(gnome::Pattern(x, y))));
}

// The capture's first sample is where the pointer stands, also when the
// pick is started from the keyboard with the pointer outside the program.
// On XWayland the X server does not know where the pointer is while it is
// over no X window: the frozen desktop starts where the server last saw it
// (here where the right click was) and moves to the pointer a moment later,
// when the Shell gives the frozen desktop the pointer and the server passes
// on where it entered; the user sees that before moving the mouse.
TEST_P(GnomePickTest, TheFirstSampleIsWhereThePointerStands) {
  // A first pick leaves the keyboard focus on 画面の色.
  ASSERT_TRUE(PickAt(kWidth - 50, kHeight - 60));
  ASSERT_TRUE(ClickControl(IDC_SCREENCOLOR));
  ASSERT_TRUE(CaptureOpened());
  ASSERT_TRUE(PointAt(kWidth - 300, kHeight - 300));
  ASSERT_TRUE(Ok(desktop_.Click(3)));
  ASSERT_TRUE(CaptureClosed());
  const int x = kWidth - 201, y = kHeight - 151;
  ASSERT_TRUE(PointAt(x, y));
  ASSERT_TRUE(Ok(desktop_.Key("space")));
  ASSERT_TRUE(CaptureOpened());
  EXPECT_TRUE(Eventually([&] { return Showing(x, y); }));
  ASSERT_TRUE(Ok(desktop_.Click()));
  ASSERT_TRUE(CaptureClosed());
  EXPECT_TRUE(CopiedCode(Hex(gnome::Pattern(x, y))));
}

// Captures leave no notice in the Shell (a window asking for the focus
// without the right to it is announced as "ready") and no warning.
TEST_P(GnomePickTest, CapturesRaiseNoNotificationAndNoWarning) {
  ASSERT_TRUE(PickAt(kWidth - 10, kHeight - 20));
  ASSERT_TRUE(PickAt(kWidth - 30, kHeight - 40));
  for (const std::string& source : desktop_.NotificationSources()) {
    EXPECT_EQ(source.find("elorin"), std::string::npos) << "notification from " << source;
  }
  EXPECT_EQ(e2e::ReadFile(log_).find("supports grabbing"), std::string::npos) << e2e::ReadFile(log_);
}

// The first capture without a stored permission: the Shell asks, and the
// user allows with a click on its question.
class GnomeQuestionTest : public GnomePickTest {
 protected:
  void SetUp() override { StartDesktop(false); }

  // The centre of the Shell's question's button of that label, or an
  // explanation of why there is none.
  AssertionResult ShellButton(const std::string& label, int* x, int* y) const {
    const e2e::RunResult r = desktop_.Eval(
        "(() => {\n"
        "  const d = Main.shellAccessDialogDBusService._accessDialog;\n"
        "  if (!d) return 'none';\n"
        "  const b = d.buttonLayout.get_children().find(c => c.label === '" + label + "');\n"
        "  if (!b) return 'buttons ' + d.buttonLayout.get_children().map(c => c.label).join(', ');\n"
        "  const [bx, by] = b.get_transformed_position(), [bw, bh] = b.get_transformed_size();\n"
        "  return Math.round(bx + bw / 2) + ' ' + Math.round(by + bh / 2);\n"
        "})()");
    if (std::sscanf(r.out.c_str(), "%d %d", x, y) != 2) return AssertionFailure() << "no button: " << r.out << r.err;
    return AssertionSuccess();
  }
};

// What stood on the screen when the frozen desktop appeared, and only that:
// the program's own waiting window, gone once the user has answered, must
// not be in the picture the user picks from.
TEST_P(GnomeQuestionTest, AllowingTheFirstCaptureShowsTheDesktopWithoutTheWaitingWindow) {
  // The Shell's own banners of its start (no screen lock here) would stand
  // where the program's windows stood, in the picture as on the screen:
  // out of the way.
  ASSERT_TRUE(Eventually([&]() -> AssertionResult {
    const e2e::RunResult r = desktop_.Eval(
        "Main.messageTray.hide();\n"
        "Main.messageTray.visible ? 'shown' : 'hidden'");
    return r.out.find("hidden") != std::string::npos ? AssertionSuccess() : AssertionFailure() << "banners " << r.out << r.err;
  }));
  ASSERT_TRUE(ClickControl(IDC_SCREENCOLOR));
  int bx = 0, by = 0;
  ASSERT_TRUE(Eventually([&] { return ShellButton("Allow", &bx, &by); }));
  // The program says that it waits for the desktop, over its main dialog.
  Rect waiting;
  ASSERT_TRUE(Eventually([&]() -> AssertionResult {
    for (const gnome::Window& w : OtherWindows()) {
      if (!w.overrideRedirect && w.client.w > 0 && w.client.h > 0 && w.client.w < main_.w) {
        waiting = w.client;
        return AssertionSuccess();
      }
    }
    return AssertionFailure() << "no waiting window";
  }));
  ASSERT_TRUE(PointAt(bx, by));
  ASSERT_TRUE(Ok(desktop_.Click()));
  ASSERT_TRUE(CaptureOpened());
  // The pointer in the left half puts the capture window (natively drawn
  // inside the frozen desktop, so the Shell does not list it) in the right
  // half, away from where the Shell put the waiting window, below the main
  // dialog.
  const int x = 40, y = kHeight - 40;
  ASSERT_TRUE(PointAt(x, y));
  ASSERT_TRUE(Eventually([&] { return Showing(x, y); }));
  // Where the waiting window stood beside the main dialog the frozen
  // desktop shows the background, except under a window of the program
  // the Shell lists (and its shadow).
  std::vector<Rect> covered = {main_};
  for (const gnome::Window& w : OtherWindows()) {
    if (w.client.w < kWidth) covered.push_back(w.frame.Inset(-12));
  }
  const e2e::Screenshot frozen = desktop_.Shoot(std::string(SCREENS_DIR) + "/allowed-" + GetParam().name + ".png");
  int compared = 0, differ = 0;
  for (int py = waiting.y; py < waiting.y + waiting.h; ++py) {
    for (int px = waiting.x; px < waiting.x + waiting.w; ++px) {
      bool under = false;
      for (const Rect& c : covered) under = under || (px >= c.x && px < c.x + c.w && py >= c.y && py < c.y + c.h);
      if (under) continue;
      ++compared;
      differ += frozen.At(px, py) != gnome::Pattern(px, py);
    }
  }
  ASSERT_GT(compared, 0) << "the waiting window stood nowhere beside the main dialog and the capture window";
  std::ostringstream windows;
  for (const gnome::Window& w : desktop_.Windows()) {
    if (w.pid == program_) windows << " \"" << w.title << "\" " << w.client.x << "," << w.client.y << " " << w.client.w << "x" << w.client.h << ";";
  }
  EXPECT_EQ(differ, 0) << differ << " of " << compared << " pixels where the waiting window stood (" << waiting.x << ","
                       << waiting.y << " " << waiting.w << "x" << waiting.h
                       << ") are not the background; the program's windows:" << windows.str();
  ASSERT_TRUE(Ok(desktop_.Click()));
  ASSERT_TRUE(CaptureClosed());
  EXPECT_TRUE(CopiedCode(Hex(gnome::Pattern(x, y))));
}

INSTANTIATE_TEST_SUITE_P(Sessions, GnomeQuestionTest, testing::Values(Session{"Native", true}),
                         [](const testing::TestParamInfo<Session>& info) { return std::string(info.param.name); });

const Session kSessions[] = {
    {"XWayland", false},
    {"Native", true},
};

INSTANTIATE_TEST_SUITE_P(Sessions, GnomePickTest, testing::ValuesIn(kSessions),
                         [](const testing::TestParamInfo<Session>& info) { return std::string(info.param.name); });

}  // namespace
