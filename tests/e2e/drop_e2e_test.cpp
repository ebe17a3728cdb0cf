// Drops from another X client: a small program of the test's own drags a
// color (application/x-color) or text over the real program, driven by
// xdotool. A color sets the slot it lands on; text that is no color is
// refused and changes nothing.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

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

const Seconds kWait(20);

class DropE2E : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(x_.Start(), "");
    ASSERT_EQ(app_.Launch(x_, VELORIN_EXE, x_.env(), kWait), "");
    e2e::WindowGeometry g;
    ASSERT_TRUE(x_.Geometry(app_.window(), &g));
    client_ = g.client;
    cx_ = int(std::lround(client_.w * 4.0 / e2e::MainDialog().w));
    cy_ = int(std::lround(client_.h * 8.0 / e2e::MainDialog().h));
  }
  void TearDown() override {
    e2e::Stop(helper_);
    app_.Finish(kWait);
    x_.Shutdown();
  }

  Rect Ctl(int id) const {
    const e2e::Du d = e2e::MainControl(id);
    return {client_.x + (d.x * cx_ + 2) / 4, client_.y + (d.y * cy_ + 4) / 8, (d.w * cx_ + 2) / 4,
            (d.h * cy_ + 4) / 8};
  }
  AssertionResult Pixel(const Rect& r, Rgb want) const {
    const Rgb got = x_.Shoot().At(r.CenterX(), r.CenterY());
    if (got == want) return AssertionSuccess();
    return AssertionFailure() << "(" << r.CenterX() << ", " << r.CenterY() << ") shows "
                              << testing::PrintToString(got);
  }

  // Starts the helper with `mode` and `payload`, drags from its window to
  // the middle of `target` step by step, and answers what the helper said.
  std::string DragOnto(const std::string& mode, const std::string& payload, const Rect& target) {
    const std::string log = x_.dir() + "/drag_helper.log";
    std::remove(log.c_str());
    std::vector<std::string> env = x_.env();
    env.push_back("QT_QPA_PLATFORM=xcb");
    helper_ = e2e::Spawn({DRAG_HELPER, mode, payload}, env, log);
    const std::string id = x_.Tool({"xdotool", "search", "--sync", "--onlyvisible", "--name", "^drag-helper$"}, kWait)
                               .out.substr(0, std::string::npos);
    const std::string window = id.substr(0, id.find('\n'));
    if (window.empty()) return "no helper window";
    // Out of the dialog's way, in the top left corner.
    x_.Tool({"xdotool", "windowmove", "--sync", window, "0", "0"});
    e2e::WindowGeometry g;
    if (!x_.Geometry(window, &g)) return "no helper geometry";
    const int sx = g.client.x + g.client.w / 2, sy = g.client.y + g.client.h / 2;
    x_.Tool({"xdotool", "mousemove", "--sync", std::to_string(sx), std::to_string(sy), "mousedown", "1"});
    // Enough motion for the drag to start, then along the way to the target:
    // the drag protocol follows the pointer's moves.
    for (int step = 1; step <= 10; ++step) {
      const int x = sx + (target.CenterX() - sx) * step / 10, y = sy + (target.CenterY() - sy) * step / 10;
      x_.Tool({"xdotool", "mousemove", "--sync", std::to_string(x), std::to_string(y)});
      x_.Tool({"sleep", "0.05"});
    }
    x_.Tool({"xdotool", "mousemove", "--sync", std::to_string(target.CenterX() + 1), std::to_string(target.CenterY())});
    x_.Tool({"sleep", "0.2"});
    x_.Tool({"xdotool", "mouseup", "1"});
    int status = 0;
    e2e::WaitExit(helper_, kWait, &status);
    helper_ = -1;
    std::string said = e2e::ReadFile(log);
    while (!said.empty() && said.back() == '\n') said.pop_back();
    return said;
  }

  e2e::XSession x_;
  e2e::Program app_;
  pid_t helper_ = -1;
  Rect client_;
  int cx_ = 0;
  int cy_ = 0;
};

TEST_F(DropE2E, AColorFromAnotherProgramSetsTheSlotItLandsOn) {
  const Rect preview3 = Ctl(IDC_PREVIEW3).Inset(4);
  ASSERT_TRUE(e2e::Eventually([&] { return Pixel(preview3, Rgb{0, 0, 0}); }, kWait));
  EXPECT_EQ(DragOnto("color", "336699", preview3), "taken");
  // The preview's background corner, clear of the sample text.
  const Rect corner{preview3.x + 1, preview3.y + 1, 1, 1};
  EXPECT_TRUE(e2e::Eventually([&] { return Pixel(corner, Rgb{51, 102, 153}); }, kWait));
}

TEST_F(DropE2E, TextThatIsAColorIsTakenAndOtherTextRefused) {
  const Rect preview2 = Ctl(IDC_PREVIEW2).Inset(4);
  const Rect corner{preview2.x + 1, preview2.y + 1, 1, 1};
  ASSERT_TRUE(e2e::Eventually([&] { return Pixel(corner, Rgb{0, 0, 255}); }, kWait));
  EXPECT_EQ(DragOnto("text", "no color at all", preview2), "refused");
  EXPECT_TRUE(Pixel(corner, Rgb{0, 0, 255}));
  EXPECT_EQ(DragOnto("text", "rgb(200, 100, 50)", preview2), "taken");
  EXPECT_TRUE(e2e::Eventually([&] { return Pixel(corner, Rgb{200, 100, 50}); }, kWait));
}

// Text in a named charset, offered alone as GTK programs offer it, is text
// across the X server too. (A Qt program always renders application/x-color
// as eight bytes, so a wrong size is shown by the dialog suite, with the
// bytes as other toolkits could send them.)
TEST_F(DropE2E, TextInANamedCharsetOfferedAloneIsText) {
  const Rect preview3 = Ctl(IDC_PREVIEW3).Inset(4);
  const Rect corner{preview3.x + 1, preview3.y + 1, 1, 1};
  ASSERT_TRUE(e2e::Eventually([&] { return Pixel(corner, Rgb{0, 0, 0}); }, kWait));
  EXPECT_EQ(DragOnto("text/plain;charset=utf-8", "hsl(120 100 25)", preview3), "taken");
  EXPECT_TRUE(e2e::Eventually([&] { return Pixel(corner, Rgb{0, 128, 0}); }, kWait));
}

}  // namespace
