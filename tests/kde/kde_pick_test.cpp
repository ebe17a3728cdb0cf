// End-to-end: screen colors on a real KDE Plasma desktop. KWin headless
// with xdg-desktop-portal's KDE backend, whose screenshot the program shows
// frozen and picks from; the program on KWin's XWayland and natively, on one
// output and on two at scale 2. The background names its own coordinates,
// so every pick says which device pixel it read; the pick is read back
// through the program's copy button and the clipboard.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "res/resource.h"
#include "tests/e2e/eventually.h"
#include "tests/e2e/template_rects.h"
#include "tests/kde/kde_desktop.h"

namespace {

using e2e::Rect;
using e2e::Rgb;
using e2e::Seconds;
using kde::Key;
using testing::AssertionFailure;
using testing::AssertionResult;
using testing::AssertionSuccess;

const Seconds kWait(20);

std::string Hex(const Rgb& c) {
  char text[16];
  std::snprintf(text, sizeof text, "#%02X%02X%02X", c.r, c.g, c.b);
  return text;
}

AssertionResult Ok(const std::string& failed) {
  return failed.empty() ? AssertionSuccess() : AssertionFailure() << failed;
}

size_t Count(const std::string& text, const std::string& what) {
  size_t n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

struct Session {
  const char* name;
  kde::Layout layout;
  bool native;  // QT_QPA_PLATFORM=wayland; else the default, XWayland
};

void PrintTo(const Session& s, std::ostream* os) { *os << s.name; }

class KdePickTest : public testing::TestWithParam<Session> {
 protected:
  void SetUp() override {
    if (std::string missing = kde::Desktop::Missing(); !missing.empty()) GTEST_SKIP() << missing;
    ASSERT_EQ(desktop_.Start(GetParam().layout), "");
    std::vector<std::string> env = desktop_.ClientEnv();
    if (GetParam().native) env.push_back("QT_QPA_PLATFORM=wayland");
    // The program says how each pick went: when the frozen desktop is up
    // and when the capture ends.
    env.push_back("VELORIN_TRACE_PICK=1");
    log_ = desktop_.dir() + "/velorin.log";
    program_ = e2e::Spawn({VELORIN_EXE}, env, log_);
    ASSERT_TRUE(e2e::Eventually(
        [&]() -> AssertionResult {
          for (const kde::View& v : desktop_.Views()) {
            if (v.pid == program_ && v.caption == "Velorin" && v.rect.x == 0 && v.rect.y == 0) {
              main_ = v.rect;
              return AssertionSuccess();
            }
          }
          return AssertionFailure() << "no main dialog at the top left; the program printed\n" << e2e::ReadFile(log_);
        },
        kWait));
    // KWin lists an X window once it manages it, before the window has
    // drawn, and until then gives the pointer's input to what lies under it:
    // a click on the dialog goes to the background and is lost. The dialog
    // is used once it shows on the screen, as a user would.
    ASSERT_TRUE(e2e::Eventually([&] { return MainDialogOnScreen(); }, kWait));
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
        desktop_.Keys({kde::kEscape});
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
    const std::string log = e2e::ReadFile(log_);
    // Press to frozen desktop, for the record.
    const std::regex shown("frozen desktop .* on screen ([0-9]+) ms after the press");
    for (auto it = std::sregex_iterator(log.begin(), log.end(), shown); it != std::sregex_iterator(); ++it) {
      std::printf("press to frozen desktop (%s): %s ms\n", GetParam().name, (*it)[1].str().c_str());
    }
    if (HasFailure()) std::printf("--- program output ---\n%s--- session ---\n%s\n", log.c_str(), desktop_.Logs().c_str());
    desktop_.Shutdown();
  }

  // The main dialog drawn: hardly a pixel where it stands shows the
  // background.
  AssertionResult MainDialogOnScreen() const {
    const e2e::Screenshot shot = desktop_.Shoot();
    if (!shot.valid()) return AssertionFailure() << "no screenshot";
    const int s = desktop_.scale();
    int background = 0;
    for (int y = main_.y * s; y < (main_.y + main_.h) * s; ++y) {
      for (int x = main_.x * s; x < (main_.x + main_.w) * s; ++x) background += shot.At(x, y) == e2e::Pattern(x, y);
    }
    const int all = main_.w * main_.h * s * s;
    if (background * 100 <= all) return AssertionSuccess();
    return AssertionFailure() << background << " of " << all << " pixels of the main dialog show the background";
  }

  // The centre of a main-dialog control, in device pixels of the desktop.
  std::pair<int, int> Centre(const e2e::Du& d) const {
    const double x = main_.x + (d.x + d.w / 2.0) * cx_ / 4;
    const double y = main_.y + (d.y + d.h / 2.0) * cy_ / 8;
    return {int(x * desktop_.scale()), int(y * desktop_.scale())};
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

  // The portal's pictures of the desktop left in ~/Pictures.
  std::vector<std::string> PicturesLeft() const {
    std::vector<std::string> left;
    std::error_code e;
    for (const auto& entry : std::filesystem::directory_iterator(desktop_.PicturesDir(), e))
      left.push_back(entry.path().filename().string());
    return left;
  }

  // Captures opened and ended, by what the program traced.
  size_t Opened() const { return Count(e2e::ReadFile(log_), "on screen "); }
  size_t Ended() const { return Count(e2e::ReadFile(log_), "memory after the capture"); }

  AssertionResult OpenCapture() {
    const size_t before = Opened();
    if (AssertionResult clicked = ClickControl(IDC_SCREENCOLOR); !clicked) return clicked;
    return e2e::Eventually(
        [&]() -> AssertionResult {
          if (Opened() == before) return AssertionFailure() << "no frozen desktop";
          // The picture of the user's desktop is gone once it is read.
          if (!PicturesLeft().empty()) return AssertionFailure() << PicturesLeft().front() << " kept while picking";
          return AssertionSuccess();
        },
        kWait);
  }

  // The capture shows pixel (x, y) of the frozen desktop: its swatch and
  // magnifier hold a patch of that pixel's color, which the background has
  // nowhere else. Kept as `keepAs` when given.
  AssertionResult Showing(int x, int y, const std::string& keepAs = "") const {
    const Rgb want = e2e::Pattern(x, y);
    std::filesystem::create_directories(SCREENS_DIR);
    const e2e::Screenshot shot = desktop_.Shoot(
        keepAs.empty() ? std::string(SCREENS_DIR) + "/last-" + GetParam().name + ".png" : keepAs);
    int same = 0;
    for (const Rgb& c : shot.Crop({0, 0, desktop_.width(), desktop_.height()})) same += c == want;
    // The swatch alone is some 70 x 75 logical pixels.
    const int enough = 1500 * desktop_.scale() * desktop_.scale();
    if (same < enough) return AssertionFailure() << same << " pixels of " << Hex(want) << " on the screen";
    return AssertionSuccess();
  }

  AssertionResult CaptureClosed() const {
    return e2e::Eventually(
        [&]() -> AssertionResult {
          if (Ended() < Opened()) return AssertionFailure() << "capture still open";
          // The portal's picture of the desktop goes with the capture.
          if (!PicturesLeft().empty()) return AssertionFailure() << PicturesLeft().front() << " left behind";
          return AssertionSuccess();
        },
        kWait);
  }

  AssertionResult CopiedCode(const std::string& want) {
    // The capture's end is traced a moment before its windows leave the
    // screen: コピー is clicked once KWin has given the main dialog back the
    // input.
    if (AssertionResult back = e2e::Eventually(
            [&]() -> AssertionResult {
              for (const kde::View& v : desktop_.Views()) {
                if (v.pid == program_ && v.caption == "Velorin") {
                  return v.active ? AssertionSuccess() : AssertionFailure() << "the main dialog is not active";
                }
              }
              return AssertionFailure() << "no main dialog";
            },
            kWait);
        !back) {
      return back;
    }
    if (AssertionResult clicked = ClickControl(IDC_COPY); !clicked) return clicked;
    return e2e::Eventually(
        [&]() -> AssertionResult {
          // A native program's clipboard is the compositor's; an X
          // program's is XWayland's.
          const std::vector<std::string> paste =
              GetParam().native ? std::vector<std::string>{"wl-paste", "--no-newline"}
                                : std::vector<std::string>{"xclip", "-o", "-selection", "clipboard"};
          const e2e::RunResult r = e2e::Run(paste, desktop_.ClientEnv(), Seconds(5));
          return r.out == want ? AssertionSuccess() : AssertionFailure() << "clipboard holds \"" << r.out << "\" " << r.err;
        },
        kWait);
  }

  // A capture with the pointer put on device pixel (x, y), taken with a
  // left click.
  AssertionResult PickAt(int x, int y) {
    if (AssertionResult open = OpenCapture(); !open) return open;
    if (AssertionResult moved = PointAt(x, y); !moved) return moved;
    if (AssertionResult shown = e2e::Eventually([&] { return Showing(x, y); }, kWait); !shown) return shown;
    if (AssertionResult clicked = Ok(desktop_.Click()); !clicked) return clicked;
    if (AssertionResult closed = CaptureClosed(); !closed) return closed;
    return CopiedCode(Hex(e2e::Pattern(x, y)));
  }

  // The device pixels the pointer can name: on XWayland (whose X screen is
  // the logical one) the even ones at scale 2; natively the program is
  // given a half logical pixel as the next whole one here (a pointer put at
  // device pixel 2241.25 is read as 2242), so the even ones there too. The
  // arrow keys reach the odd ones.
  int Reachable(int v) const { return v - v % desktop_.scale(); }

  kde::Desktop desktop_;
  pid_t program_ = -1;
  std::string log_;
  Rect main_;
  double cx_ = 0, cy_ = 0;
};

TEST_P(KdePickTest, PicksReadTheExactDevicePixelTwiceInARow) {
  const int w = desktop_.width(), h = desktop_.height();
  const int outputW = w / GetParam().layout.outputs;
  struct Target {
    const char* name;
    int x, y;
  };
  // The frozen main dialog covers the top left (on XWayland at scale 2
  // most of the first output's height).
  std::vector<Target> targets = {
      {"odd pixel", w - outputW / 4 + 1, h / 2 + 1},
      {"last column, last row", w - 1, h - 1},
  };
  if (GetParam().layout.outputs > 1) {
    targets.push_back({"last pixel of the first output", outputW - 1, h - 1});
    targets.push_back({"first pixel of the last output", w - outputW, 0});
  }
  for (const Target& t : targets) {
    SCOPED_TRACE(t.name);
    ASSERT_TRUE(PickAt(Reachable(t.x), Reachable(t.y)));
  }
}

TEST_P(KdePickTest, ArrowKeysMoveTheSampleByDevicePixels) {
  const int x = Reachable(desktop_.width() - 300), y = Reachable(desktop_.height() - 200);
  ASSERT_TRUE(OpenCapture());
  ASSERT_TRUE(PointAt(x, y));
  ASSERT_TRUE(e2e::Eventually([&] { return Showing(x, y); }, kWait));
  // Right and down by one, by ten with Shift, back left by one: an odd
  // device pixel, which the pointer cannot name on XWayland at scale 2.
  for (const std::vector<Key>& keys : std::vector<std::vector<Key>>{
           {kde::kRight}, {kde::kDown}, {kde::kShift, kde::kRight}, {kde::kShift, kde::kDown}, {kde::kLeft}}) {
    ASSERT_TRUE(Ok(desktop_.Keys(keys)));
  }
  const std::string keep = std::string(SCREENS_DIR) + "/magnifier-" + GetParam().name + ".png";
  ASSERT_TRUE(e2e::Eventually([&] { return Showing(x + 10, y + 11, keep); }, kWait));
  ASSERT_TRUE(Ok(desktop_.Keys({kde::kSpace})));
  ASSERT_TRUE(CaptureClosed());
  EXPECT_TRUE(CopiedCode(Hex(e2e::Pattern(x + 10, y + 11))));
  // Enter right after a nudge takes the nudged pixel.
  ASSERT_TRUE(OpenCapture());
  ASSERT_TRUE(PointAt(x, y));
  ASSERT_TRUE(e2e::Eventually([&] { return Showing(x, y); }, kWait));
  ASSERT_TRUE(Ok(desktop_.Keys({kde::kUp, kde::kEnter})));
  ASSERT_TRUE(CaptureClosed());
  EXPECT_TRUE(CopiedCode(Hex(e2e::Pattern(x, y - 1))));
}

TEST_P(KdePickTest, EscapeLeavesTheSlotAsItWas) {
  const int x = Reachable(desktop_.width() - 100), y = Reachable(desktop_.height() - 100);
  ASSERT_TRUE(PickAt(x, y));
  const int ex = Reachable(desktop_.width() / 2), ey = Reachable(desktop_.height() - 50);
  ASSERT_TRUE(OpenCapture());
  ASSERT_TRUE(PointAt(ex, ey));
  ASSERT_TRUE(e2e::Eventually([&] { return Showing(ex, ey); }, kWait));
  ASSERT_TRUE(Ok(desktop_.Keys({kde::kEscape})));
  ASSERT_TRUE(CaptureClosed());
  EXPECT_TRUE(CopiedCode(Hex(e2e::Pattern(x, y))));
}

// Without ~/Pictures KDE's portal answers the screenshot "cancelled"
// without asking anyone: the desktop's own picker (KWin's, which the portal
// asks on the bus) takes over, and no frozen desktop comes.
using KdePickerFallbackTest = KdePickTest;

TEST_P(KdePickerFallbackTest, AScreenshotCancelledByTheDesktopFallsBackToItsPicker) {
  std::filesystem::remove_all(desktop_.PicturesDir());
  const std::string calls = desktop_.dir() + "/color-picker-calls.log";
  const pid_t monitor = e2e::Spawn({"dbus-monitor", "--session", "interface='org.kde.kwin.ColorPicker'"},
                                   desktop_.ClientEnv(), calls);
  // The monitor is listening once it has printed its own greeting.
  ASSERT_TRUE(e2e::WaitUntil([&] { return !e2e::ReadFile(calls).empty(); }, kWait));
  ASSERT_TRUE(ClickControl(IDC_SCREENCOLOR));
  const bool asked = e2e::WaitUntil(
      [&] { return e2e::ReadFile(calls).find("member=pick") != std::string::npos; }, kWait);
  e2e::Stop(monitor);
  EXPECT_TRUE(asked) << "KWin's picker was not asked:\n" << e2e::ReadFile(calls);
  EXPECT_EQ(Opened(), 0u) << "a frozen desktop without a screenshot";
  // Esc ends the desktop's picker, or the program's wait for it.
  ASSERT_TRUE(Ok(desktop_.Keys({kde::kEscape})));
}

INSTANTIATE_TEST_SUITE_P(Sessions, KdePickerFallbackTest,
                         testing::Values(Session{"XWayland", {1, 1024, 768, 1}, false},
                                         Session{"Native", {1, 1024, 768, 1}, true}),
                         [](const testing::TestParamInfo<Session>& info) { return std::string(info.param.name); });

const Session kSessions[] = {
    {"XWayland", {1, 1024, 768, 1}, false},
    {"Native", {1, 1024, 768, 1}, true},
    {"XWaylandTwoOutputsScale2", {2, 640, 480, 2}, false},
    {"NativeTwoOutputsScale2", {2, 640, 480, 2}, true},
};

INSTANTIATE_TEST_SUITE_P(Sessions, KdePickTest, testing::ValuesIn(kSessions),
                         [](const testing::TestParamInfo<Session>& info) { return std::string(info.param.name); });

}  // namespace
