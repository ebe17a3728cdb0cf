// End-to-end: the screen-color command on a real X server. The pointer rests
// on the desktop background, outside every window of the program, so only a
// real pointer grab brings the button releases to the capture window (the
// window manager would take them otherwise: a right click there opens its
// menu).
#include <gtest/gtest.h>
#include <sys/wait.h>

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

using e2e::Du;

Du Preview1() { return e2e::MainControl(IDC_PREVIEW1); }
Du CopyButton() { return e2e::MainControl(IDC_COPY); }
Du ScreenColorButton() { return e2e::MainControl(IDC_SCREENCOLOR); }
Du Swatch() { return e2e::CaptureControl(IDC_SAMPLE); }

constexpr int kCaptureFrame = 3;  // its frame, outside the client area

// The desktop background: a color no control of the program shows.
constexpr Rgb kDesktop{42, 127, 212};
constexpr const char* kDesktopCode = "#2A7FD4";

AssertionResult Eventually(const std::function<AssertionResult()>& check) { return e2e::Eventually(check, kWait); }

class CaptureE2E : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(x_.Start(), "");
    // ImageMagick paints the root window and exits with status 1 all the
    // same; the screenshot below checks that it worked.
    x_.Tool({"display", "-window", "root", "-size", "8x8", "xc:#2A7FD4"});
    ASSERT_EQ(app_.Launch(x_, VELORIN_EXE, x_.env(), kWait), "");
    main_ = app_.window();
    e2e::WindowGeometry g;
    ASSERT_TRUE(x_.Geometry(main_, &g));
    client_ = g.client;
    // The client area is the template's size in dialog units.
    cx_ = int(std::lround(client_.w * 4.0 / e2e::MainDialog().w));
    cy_ = int(std::lround(client_.h * 8.0 / e2e::MainDialog().h));
    ASSERT_TRUE(Eventually([&] { return Pixel(Desktop().x, Desktop().y, kDesktop); }));
  }

  void TearDown() override {
    app_.Finish(kWait);
    x_.Shutdown();
  }

  Rect OnScreen(const Du& d, int x, int y) const {
    return {x + (d.x * cx_ + 2) / 4, y + (d.y * cy_ + 4) / 8, (d.w * cx_ + 2) / 4, (d.h * cy_ + 4) / 8};
  }
  Rect Ctl(const Du& d) const { return OnScreen(d, client_.x, client_.y); }
  // A point of the desktop background below the dialog.
  Rect Desktop() const { return {client_.x + client_.w - 20, e2e::XSession::kHeight - 60, 1, 1}; }

  AssertionResult Pixel(int x, int y, Rgb want) const {
    const Rgb got = x_.Shoot().At(x, y);
    if (got == want) return AssertionSuccess();
    return AssertionFailure() << "(" << x << ", " << y << ") shows " << testing::PrintToString(got);
  }

  void Tool(const std::vector<std::string>& argv) { ASSERT_EQ(x_.Tool(argv).status, 0); }
  void MoveTo(int x, int y) { Tool({"xdotool", "mousemove", "--sync", std::to_string(x), std::to_string(y)}); }
  void Click(const Rect& r) {
    Tool({"xdotool", "mousemove", "--sync", std::to_string(r.CenterX()), std::to_string(r.CenterY()), "click", "1"});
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

  // Opens the capture window, points at the desktop background and waits
  // until the window shows that color and stands in the other half.
  AssertionResult CaptureOverDesktop() {
    Click(Ctl(ScreenColorButton()));
    MoveTo(Desktop().x, Desktop().y);
    const int half = e2e::XSession::kWidth / 2;
    const bool cursorRight = Desktop().x >= half;
    return Eventually([&]() -> AssertionResult {
      const std::string id = CaptureWindow();
      e2e::WindowGeometry g;
      if (id.empty() || !x_.Geometry(id, &g) || !g.viewable) return AssertionFailure() << "no capture window";
      const bool otherHalf = cursorRight ? g.client.x + g.client.w <= half : g.client.x >= half;
      if (!otherHalf) return AssertionFailure() << "capture window at x " << g.client.x << ", width " << g.client.w;
      const Rect swatch = OnScreen(Swatch(), g.client.x + kCaptureFrame, g.client.y + kCaptureFrame);
      return Pixel(swatch.CenterX(), swatch.CenterY(), kDesktop);
    });
  }

  AssertionResult CaptureClosed() const {
    return Eventually([&] {
      return CaptureWindow().empty() ? AssertionSuccess() : AssertionFailure() << "capture window still open";
    });
  }

  AssertionResult CopiedCode(const std::string& want) {
    Click(Ctl(CopyButton()));
    return Eventually([&] {
      const std::string got = x_.Tool({"xclip", "-o", "-selection", "clipboard"}, Seconds(5)).out;
      return got == want ? AssertionSuccess() : AssertionFailure() << "clipboard holds \"" << got << "\"";
    });
  }

  e2e::XSession x_;
  e2e::Program app_;
  std::string main_;
  Rect client_;
  int cx_ = 0;
  int cy_ = 0;
};

TEST_F(CaptureE2E, ClicksOnTheDesktopTakeItsColorOrLeaveTheSlot) {
  const Rect preview = Ctl(Preview1()).Inset(1);

  // A right click leaves palette 1's white background as it was.
  ASSERT_TRUE(CaptureOverDesktop());
  Tool({"xdotool", "click", "3"});
  ASSERT_TRUE(CaptureClosed());
  EXPECT_TRUE(CopiedCode("#FFFFFF"));
  EXPECT_TRUE(Pixel(preview.x + 1, preview.y + 1, {255, 255, 255}));

  // A left click takes the background's color into it.
  ASSERT_TRUE(CaptureOverDesktop());
  Tool({"xdotool", "click", "1"});
  ASSERT_TRUE(CaptureClosed());
  EXPECT_TRUE(Eventually([&] { return Pixel(preview.x + 1, preview.y + 1, kDesktop); }));
  EXPECT_TRUE(CopiedCode(kDesktopCode));
}

TEST_F(CaptureE2E, EachWindowIsOneXWindowBeforeDuringAndAfterACapture) {
  // The controls are drawn inside their window, not made X windows of
  // their own (each would cost the server and the window manager).
  auto visibleWindows = [&] {
    std::istringstream ids(x_.Tool({"xdotool", "search", "--onlyvisible", "--pid", std::to_string(app_.pid())}).out);
    int count = 0;
    for (std::string id; ids >> id;) ++count;
    return count;
  };
  EXPECT_EQ(visibleWindows(), 1);
  ASSERT_TRUE(CaptureOverDesktop());
  EXPECT_EQ(visibleWindows(), 2);
  Tool({"xdotool", "click", "3"});
  ASSERT_TRUE(CaptureClosed());
  EXPECT_TRUE(Eventually([&]() -> AssertionResult {
    const int count = visibleWindows();
    return count == 1 ? AssertionSuccess() : AssertionFailure() << count << " visible X windows";
  }));
}

}  // namespace
