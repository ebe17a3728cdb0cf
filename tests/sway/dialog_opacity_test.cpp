// End-to-end: the main dialog, native on Wayland, covers every device pixel
// of its window with its own paint at whole and fractional scale factors.
// A pixel the program leaves unpainted stays transparent in the window's
// buffer, and the compositor shows the desktop through it: here a solid
// color the dialog never draws, counted inside the dialog's rectangle.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "res/resource.h"
#include "tests/e2e/eventually.h"
#include "tests/e2e/template_rects.h"
#include "tests/sway/sway_desktop.h"

namespace {

using e2e::Rgb;
using e2e::Seconds;
using testing::AssertionFailure;
using testing::AssertionResult;
using testing::AssertionSuccess;

// Neither 0 nor 255 in any channel, and three channels apart: no gray, no
// strip of a white, blue, black or red slot, no preview or text of them.
constexpr const char* kBackgroundHex = "#13FD37";
const Rgb kBackground{0x13, 0xFD, 0x37};

struct Scale {
  const char* name;
  int output;                // sway's scale factor for the output
  const char* toolkitScale;  // QT_SCALE_FACTOR, or null
  sway::Output size;         // room for the capture window right of the main dialog
};

void PrintTo(const Scale& s, std::ostream* os) { *os << s.name; }

class DialogOpacityTest : public testing::TestWithParam<Scale> {
 protected:
  void SetUp() override {
    if (std::string missing = sway::Desktop::Missing(); !missing.empty()) GTEST_SKIP() << missing;
    ASSERT_EQ(desktop_.Start({GetParam().size}, GetParam().output), "");
    const e2e::RunResult bg = desktop_.Msg({"output", "*", "bg", kBackgroundHex, "solid_color"});
    ASSERT_EQ(bg.status, 0) << bg.out << bg.err;
    ASSERT_TRUE(e2e::Eventually(
        [&]() -> AssertionResult {
          const e2e::Screenshot s = desktop_.Shoot();
          if (s.valid() && s.At(desktop_.width() - 1, desktop_.height() - 1) == kBackground) return AssertionSuccess();
          return AssertionFailure() << "the solid background did not appear";
        },
        Seconds(15)));
  }

  void TearDown() override {
    if (program_ > 0) {
      desktop_.Keys({"-k", "Escape"});
      int status = 0;
      if (!e2e::WaitExit(program_, Seconds(10), &status)) e2e::Stop(program_);
    }
    if (HasFailure()) std::printf("--- program ---\n%s--- session ---\n%s\n", e2e::ReadFile(log_).c_str(),
                                  desktop_.Logs().c_str());
    desktop_.Shutdown();
  }

  // The main dialog's rectangle in device pixels of the desktop, once sway
  // has placed it at the top left.
  AssertionResult StartProgram(e2e::Rect* device) {
    std::vector<std::string> env = desktop_.ClientEnv();
    env.push_back("QT_QPA_PLATFORM=wayland");
    if (GetParam().toolkitScale != nullptr) env.push_back(std::string("QT_SCALE_FACTOR=") + GetParam().toolkitScale);
    log_ = desktop_.dir() + "/velorin.log";
    program_ = e2e::Spawn({VELORIN_EXE}, env, log_);
    return e2e::Eventually(
        [&]() -> AssertionResult {
          for (const sway::View& v : desktop_.Views()) {
            if (v.pid != program_ || v.name != "\"Velorin\"" || v.rect.x != 0 || v.rect.y != 0) continue;
            const int s = desktop_.scale();
            *device = {0, 0, v.rect.w * s, v.rect.h * s};
            return AssertionSuccess();
          }
          return AssertionFailure() << "no main dialog at the top left";
        },
        Seconds(20));
  }

  // The centre of a main-dialog control, in device pixels of the desktop.
  std::pair<int, int> Centre(const e2e::Rect& dialog, int id) const {
    const e2e::Du c = e2e::MainControl(id), d = e2e::MainDialog();
    return {(2 * c.x + c.w) * dialog.w / (2 * d.w), (2 * c.y + c.h) * dialog.h / (2 * d.h)};
  }

  // The pointer onto device pixel (x, y) from beside it, so that a window
  // under it sees it move.
  void PointAt(int x, int y) {
    desktop_.MovePointer(x + 3, y + 3);
    desktop_.MovePointer(x, y);
  }

  // The capture is up: a window of the program's besides the main dialog,
  // or one over the whole output.
  bool CaptureShown() const {
    int windows = 0;
    for (const sway::View& v : desktop_.Views()) {
      if (v.pid == program_ && (v.fullscreen || ++windows > 1)) return true;
    }
    return false;
  }

  // No device pixel of `r` shows the desktop's color; a failure names how
  // many do and the first few, and keeps the screen to look at.
  AssertionResult Opaque(const e2e::Rect& r) const {
    std::filesystem::create_directories(SCREENS_DIR);
    const e2e::Screenshot shot = desktop_.Shoot(std::string(SCREENS_DIR) + "/opacity-" + GetParam().name + ".png");
    if (!shot.valid()) return AssertionFailure() << "no screenshot";
    int through = 0;
    std::ostringstream first;
    for (int y = r.y; y < r.y + r.h; ++y) {
      for (int x = r.x; x < r.x + r.w; ++x) {
        if (shot.At(x, y) != kBackground) continue;
        if (++through <= 8) first << " (" << x << ", " << y << ")";
      }
    }
    if (through == 0) return AssertionSuccess();
    return AssertionFailure() << through << " device pixels of the " << r.w << " x " << r.h << " window at ("
                              << r.x << ", " << r.y << ") show the desktop, first at" << first.str();
  }

  sway::Desktop desktop_;
  pid_t program_ = -1;
  std::string log_;
};

TEST_P(DialogOpacityTest, EveryDevicePixelOfTheMainDialogIsPainted) {
  e2e::Rect dialog;
  ASSERT_TRUE(StartProgram(&dialog));
  // Drawn within moments; a seam stays.
  EXPECT_TRUE(e2e::Eventually([&] { return Opaque(dialog); }, Seconds(10)));
}

// With the pointer over the main dialog, the capture window stands in the
// desktop's right half, where the frozen desktop is the solid color alone:
// the smallest rectangle holding every other pixel there is the window.
TEST_P(DialogOpacityTest, EveryDevicePixelOfTheCaptureWindowIsPainted) {
  e2e::Rect dialog;
  ASSERT_TRUE(StartProgram(&dialog));
  const auto [bx, by] = Centre(dialog, IDC_SCREENCOLOR);
  PointAt(bx, by);
  ASSERT_EQ(desktop_.Click(), "");
  ASSERT_TRUE(e2e::Eventually(
      [&]() -> AssertionResult { return CaptureShown() ? AssertionSuccess() : AssertionFailure() << "no capture"; },
      Seconds(20)));
  const auto [px, py] = Centre(dialog, IDC_PREVIEW1);
  PointAt(px, py);
  auto window = [&](e2e::Rect* r) -> AssertionResult {
    const e2e::Screenshot shot = desktop_.Shoot();
    if (!shot.valid()) return AssertionFailure() << "no screenshot";
    int left = desktop_.width(), top = desktop_.height(), right = -1, bottom = -1;
    for (int y = 0; y < desktop_.height(); ++y) {
      for (int x = dialog.w; x < desktop_.width(); ++x) {
        if (shot.At(x, y) == kBackground) continue;
        left = std::min(left, x);
        right = std::max(right, x);
        top = std::min(top, y);
        bottom = std::max(bottom, y);
      }
    }
    if (right - left < 100 || bottom - top < 100) return AssertionFailure() << "no capture window beside the dialog";
    *r = {left, top, right - left + 1, bottom - top + 1};
    return AssertionSuccess();
  };
  e2e::Rect capture;
  ASSERT_TRUE(e2e::Eventually([&] { return window(&capture); }, Seconds(10)));
  EXPECT_TRUE(e2e::Eventually([&] { return Opaque(capture); }, Seconds(10)));
  // A see-through outermost row or column would not be in the rectangle
  // found: its outermost device pixels are the frame's raised edge, light
  // on the top and left, dark on the bottom and right (which take the
  // corners), each a whole logical pixel wide, none the window's face.
  const e2e::Screenshot shot = desktop_.Shoot();
  const Rgb light{227, 227, 227}, dark{105, 105, 105};
  const int corner = 2 * desktop_.scale();  // device pixels a corner may take, at scale 1.5 too
  const int right = capture.x + capture.w - 1, bottom = capture.y + capture.h - 1;
  int wrong = 0;
  for (int x = capture.x; x <= right; ++x) {
    wrong += shot.At(x, bottom) != dark;
    if (x < right - corner) wrong += shot.At(x, capture.y) != light;
  }
  for (int y = capture.y; y <= bottom; ++y) {
    wrong += shot.At(right, y) != dark;
    if (y < bottom - corner) wrong += shot.At(capture.x, y) != light;
  }
  EXPECT_EQ(wrong, 0) << "device pixels on the outermost rows and columns of the capture window at (" << capture.x
                      << ", " << capture.y << ") are not its frame";
  desktop_.Keys({"-k", "Escape"});
}

const Scale kScales[] = {
    {"Scale1", 1, nullptr, {1920, 1200}},
    {"Scale1_5", 1, "1.5", {1920, 1200}},
    {"Scale2", 2, nullptr, {2560, 1600}},
};

INSTANTIATE_TEST_SUITE_P(Scales, DialogOpacityTest, testing::ValuesIn(kScales),
                         [](const testing::TestParamInfo<Scale>& info) { return std::string(info.param.name); });

}  // namespace
