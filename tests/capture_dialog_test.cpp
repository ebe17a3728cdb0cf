// The capture window over a supplied screen image, on its own and run from
// the main dialog's screen-color button. Timers are held: each test runs the
// ticks it wants.
#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "color/hsv.h"
#include "dialog_fixture.h"
#include "param_name.h"
#include "platform/session/input.h"
#include "platform/session/monitor.h"
#include "platform/session/screen.h"
#include "tests/reset_colors.h"
#include "tests/template_controls.h"
#include "ui/capture/capture_dlg.h"

namespace {

constexpr int kScreenW = 1920;
constexpr int kScreenH = 1080;

// Every pixel of the test screen differs from its neighbours and from every
// other pixel, so a block taken from the wrong place shows.
COLORREF ScreenPixel(int x, int y) { return RGB(x & 0xFF, y & 0xFF, ((x >> 8) << 4) | (y >> 8)); }

const ImageScreen& TestScreen() {
  static const ImageScreen screen(kScreenW, kScreenH, ScreenPixel);
  return screen;
}

// A screen the desktop cannot read: it gives no pixels at all, and when
// `empty` it has no size either.
class UnreadableScreen : public ScreenSource {
 public:
  explicit UnreadableScreen(bool empty) : m_empty(empty) {}
  RECT Bounds() const override { return m_empty ? RECT{0, 0, 0, 0} : RECT{0, 0, kScreenW, kScreenH}; }
  void Read(const RECT&, std::vector<COLORREF>& out) const override { out.clear(); }
  bool Pointer(POINT* at) const override {
    *at = m_pointer;
    return true;
  }
  bool MovePointer(POINT to) const override {
    m_pointer = to;
    return true;
  }

 private:
  bool m_empty;
  mutable POINT m_pointer{0, 0};
};

COLORREF Black() { return RGB(0, 0, 0); }
constexpr COLORREF kDarkGreen = RGB(0, 128, 0);
constexpr COLORREF kBrightGreen = RGB(0, 255, 0);

std::string Hex(COLORREF c) {
  char text[16];
  std::snprintf(text, sizeof text, "#%02X%02X%02X", GetRValue(c), GetGValue(c), GetBValue(c));
  return text;
}

// What the magnifier must show at (px, py): the screen pixel of its block,
// or the marker's color on the border of the cursor's block.
COLORREF ExpectedZoomPixel(const std::function<COLORREF(int, int)>& screen, POINT cursor, POINT centre, int px,
                           int py) {
  const int l = 12 * (cursor.x - centre.x + 8), t = 12 * (cursor.y - centre.y + 8);
  const int r = l + 11, b = t + 11;
  if (px == l && py >= t + 1 && py <= b) return kDarkGreen;
  if (py == t && px >= l && px <= r - 1) return kDarkGreen;
  if (px == r && py >= t && py <= b - 1) return kBrightGreen;
  if (py == b && px >= l + 1 && px <= r) return kBrightGreen;
  return screen(centre.x - 8 + px / 12, centre.y - 8 + py / 12);
}

class CaptureDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetColorSlots();
    vtest::HoldTimers(true);
    vtest::SetScreen(&TestScreen());
    vtest::SetCursor(500, 500);
    cap = std::make_unique<CCaptureDlg>();
    ASSERT_TRUE(cap->CreateModeless());
    vtest::Activate(cap.get());
  }
  void TearDown() override {
    cap.reset();
    vtest::ProcessEvents();
    vtest::ResetHooks();
  }
  std::string Text(int id) const { return vtest::Text(cap.get(), id); }
  void Tick(int x, int y) {
    vtest::SetCursor(x, y);
    ASSERT_TRUE(vtest::FireTimer(cap.get(), IDT_CAPTURE));
  }

  std::unique_ptr<CCaptureDlg> cap;
};

}  // namespace

TEST_F(CaptureDialogTest, IsACaptionlessFramedPopupWithFifteenStatics) {
  const auto expected = TemplateControls(g_captureDialogTemplate);
  EXPECT_EQ(expected.size(), 15u);
  EXPECT_EQ(vtest::Controls(cap.get()), expected);
  for (const auto& [id, cls] : expected) EXPECT_EQ(cls, "Static") << "control " << id;
  EXPECT_EQ(vtest::ControlTexts(cap.get()), TemplateTexts(g_captureDialogTemplate));
  EXPECT_EQ(vtest::WindowTitle(cap.get()), "");
  // Without a title, a screen reader hears the window by its command's name.
  EXPECT_EQ(vtest::Accessible(cap.get(), 0).name, "画面の色");

  // No caption, but a frame of its own around the client area.
  RECT outer, client;
  cap->GetWindowRect(&outer);
  cap->GetClientRect(&client);
  EXPECT_EQ((outer.right - outer.left) - client.right, 6);
  EXPECT_EQ((outer.bottom - outer.top) - client.bottom, 6);
  RECT zoom;
  cap->GetDlgItem(IDC_ZOOM)->GetWindowRect(&zoom);
  EXPECT_GT(zoom.left, outer.left + 3);
  EXPECT_GT(zoom.top, outer.top + 3);

  EXPECT_STREQ(cap->GetRuntimeClass()->m_lpszClassName, "CCaptureDlg");
  EXPECT_EQ(cap->GetRuntimeClass()->m_pBaseClass, RUNTIME_CLASS(CDialog));
  EXPECT_TRUE(cap->IsKindOf(RUNTIME_CLASS(CWnd)));
  CMainDlg main;
  EXPECT_FALSE(main.IsKindOf(RUNTIME_CLASS(CCaptureDlg)));
}

TEST_F(CaptureDialogTest, RunsItsTimerAndHoldsTheMouseUntilItEnds) {
  enum class End { Enter, Escape, LeftRelease, RightRelease };
  struct Row {
    const char* name;
    End end;
    bool stores;
  };
  const Row rows[] = {
      {"Enter confirms", End::Enter, true},
      {"a left release anywhere confirms", End::LeftRelease, true},
      {"Esc cancels", End::Escape, false},
      {"a right release anywhere cancels", End::RightRelease, false},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    ResetColorSlots();
    g_curSlot = 2;
    cap = std::make_unique<CCaptureDlg>();
    ASSERT_TRUE(cap->CreateModeless());
    vtest::Activate(cap.get());
    EXPECT_EQ(vtest::TimerInterval(cap.get(), IDT_CAPTURE), 50);
    EXPECT_EQ(AfxPlatformState().liveTimers, 1);
    EXPECT_EQ(::GetCapture(), cap.get());
    // Right button presses are the application's: no system menu.
    EXPECT_TRUE(vtest::ChooseFromSystemMenu(cap.get(), 1).empty());

    Tick(300, 200);
    // A frame of pointer motion runs when the window ends.
    ASSERT_TRUE(vtest::MoveCapturedPointer(300, 200));
    EXPECT_EQ(AfxPlatformState().liveTimers, 2);
    switch (r.end) {
      case End::Enter: vtest::Press(vtest::Key::Enter); break;
      case End::Escape: vtest::Press(vtest::Key::Escape); break;
      case End::LeftRelease: EXPECT_TRUE(vtest::ReleaseCapturedButton(vtest::Button::Left, 5000, -300)); break;
      case End::RightRelease: EXPECT_TRUE(vtest::ReleaseCapturedButton(vtest::Button::Right, 5000, -300)); break;
    }
    EXPECT_EQ(vtest::TimerInterval(cap.get(), IDT_CAPTURE), -1);
    EXPECT_EQ(vtest::TimerInterval(cap.get(), IDT_CAPTURE_FRAME), -1);
    EXPECT_EQ(AfxPlatformState().liveTimers, 0);
    EXPECT_EQ(::GetCapture(), nullptr);
    EXPECT_FALSE(cap->IsWindowVisible());
    const ColorSlot want = r.stores ? ColorSlot{GetRValue(ScreenPixel(300, 200)), GetGValue(ScreenPixel(300, 200)),
                                                GetBValue(ScreenPixel(300, 200))}
                                    : kInitialColors[2];
    EXPECT_EQ(g_colors[2], want);
    for (int slot : {0, 1, 3, 4, 5}) EXPECT_EQ(g_colors[slot], kInitialColors[slot]) << "slot " << slot;
  }
}

TEST_F(CaptureDialogTest, ArrowKeysNudgeThePointerByOneOrTenPixels) {
  struct Row {
    const char* name;
    vtest::Key key;
    POINT after;
  };
  const Row rows[] = {
      {"left: one pixel", vtest::Key::Left, {499, 500}},
      {"right: one pixel", vtest::Key::Right, {501, 500}},
      {"up: one pixel", vtest::Key::Up, {500, 499}},
      {"down: one pixel", vtest::Key::Down, {500, 501}},
      {"Shift+left: ten pixels", vtest::Key::ShiftLeft, {490, 500}},
      {"Shift+right: ten pixels", vtest::Key::ShiftRight, {510, 500}},
      {"Shift+up: ten pixels", vtest::Key::ShiftUp, {500, 490}},
      {"Shift+down: ten pixels", vtest::Key::ShiftDown, {500, 510}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    vtest::SetCursor(500, 500);
    vtest::Press(r.key);
    POINT now;
    ::GetCursorPos(&now);
    EXPECT_EQ(now.x, r.after.x);
    EXPECT_EQ(now.y, r.after.y);
    // The window stays open and the next tick reads the new pixel.
    EXPECT_EQ(vtest::TimerInterval(cap.get(), IDT_CAPTURE), 50);
    ASSERT_TRUE(vtest::FireTimer(cap.get(), IDT_CAPTURE));
    EXPECT_EQ(Text(IDC_CAP_X), std::to_string(r.after.x));
    EXPECT_EQ(Text(IDC_CAP_HEX), Hex(ScreenPixel(r.after.x, r.after.y)));
  }
  EXPECT_EQ(g_colors[0], kInitialColors[0]);
}

namespace {

struct ConfirmKeyRow {
  const char* name;
  vtest::Key confirm;
  bool tickBetween;  // a tick after the nudges, before the key
};

void PrintTo(const ConfirmKeyRow& r, std::ostream* os) { *os << r.name; }

class CaptureConfirmKeyTest : public CaptureDialogTest, public ::testing::WithParamInterface<ConfirmKeyRow> {};

}  // namespace

TEST_P(CaptureConfirmKeyTest, EnterAndSpaceTakeThePixelUnderThePointerAfterTheNudgesBeforeThem) {
  const ConfirmKeyRow& r = GetParam();
  Tick(500, 500);
  // Faster than the timer: no tick between the arrows and the key.
  for (vtest::Key k : {vtest::Key::Right, vtest::Key::ShiftDown, vtest::Key::Down}) vtest::Press(k);
  if (r.tickBetween) {
    ASSERT_TRUE(vtest::FireTimer(cap.get(), IDT_CAPTURE));
  }
  vtest::Press(r.confirm);
  EXPECT_EQ(vtest::TimerInterval(cap.get(), IDT_CAPTURE), -1);
  EXPECT_EQ(::GetCapture(), nullptr);
  EXPECT_FALSE(cap->IsWindowVisible());
  const COLORREF c = ScreenPixel(501, 511);
  EXPECT_EQ(g_colors[0], (ColorSlot{GetRValue(c), GetGValue(c), GetBValue(c)}));
}

INSTANTIATE_TEST_SUITE_P(Keys, CaptureConfirmKeyTest,
                         ::testing::Values(ConfirmKeyRow{"Enter right after the nudges", vtest::Key::Enter, false},
                                           ConfirmKeyRow{"Space right after the nudges", vtest::Key::Space, false},
                                           ConfirmKeyRow{"Enter after a tick", vtest::Key::Enter, true}),
                         [](const ::testing::TestParamInfo<ConfirmKeyRow>& info) {
                           return ParamName(info.param.name);
                         });

TEST_F(CaptureDialogTest, TheWindowStandsOnTheMonitorUnderThePointer) {
  // A primary monitor on the right, away from the origin, and a lower one on
  // the left, with gaps above the left one and below the right one.
  ImageScreen screen(2400, 1200, ScreenPixel);
  const RECT primary{1280, 0, 2400, 900}, left{0, 100, 1280, 1124};
  screen.SetMonitors({primary, left});
  vtest::SetScreen(&screen);
  RECT before;
  cap->GetWindowRect(&before);
  const int w = before.right - before.left, h = before.bottom - before.top;
  struct Row {
    const char* name;
    POINT cursor;
    POINT topLeft;
    bool black;  // the pixel under the pointer is in no monitor
  };
  const Row rows[] = {
      {"primary, left half", {1501, 801}, {1280 + 840 - w / 2, (900 - h) / 2}, false},
      {"primary, its last pixel", {2399, 899}, {1280 + 280 - w / 2, (900 - h) / 2}, false},
      {"left monitor, its first pixel", {0, 100}, {960 - w / 2, 100 + (1024 - h) / 2}, false},
      {"left monitor, its last pixel", {1279, 1123}, {320 - w / 2, 100 + (1024 - h) / 2}, false},
      {"gap below the primary: its nearest monitor", {2000, 1000}, {1280 + 280 - w / 2, (900 - h) / 2}, true},
      {"gap above the left monitor", {100, 50}, {960 - w / 2, 100 + (1024 - h) / 2}, true},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    Tick(r.cursor.x, r.cursor.y);
    RECT now;
    cap->GetWindowRect(&now);
    EXPECT_EQ(now.left, r.topLeft.x);
    EXPECT_EQ(now.top, r.topLeft.y);
    EXPECT_EQ(Text(IDC_CAP_HEX), r.black ? "#000000" : Hex(ScreenPixel(r.cursor.x, r.cursor.y)));
  }
  // The magnifier across the edge of the left monitor: the monitor's pixels,
  // then black in the gap below it, then the primary's pixels to the right.
  Tick(1279, 1123);
  const POINT c{1279, 1123};
  EXPECT_EQ(vtest::Pixel(cap.get(), IDC_ZOOM, 12 * 7 + 5, 12 * 7 + 5), ScreenPixel(c.x - 1, c.y - 1));
  EXPECT_EQ(vtest::Pixel(cap.get(), IDC_ZOOM, 12 * 8 + 5, 12 * 9 + 5), Black());
  EXPECT_EQ(vtest::Pixel(cap.get(), IDC_ZOOM, 12 * 9 + 5, 12 * 7 + 5), Black());
  Tick(1279, 850);
  EXPECT_EQ(vtest::Pixel(cap.get(), IDC_ZOOM, 12 * 9 + 5, 12 * 8 + 5), ScreenPixel(1280, 850));
  vtest::SetScreen(&TestScreen());
}

TEST_F(CaptureDialogTest, ATickShowsThePixelItsValuesAndTheMagnifiedSquare) {
  struct Row {
    const char* name;
    POINT cursor;
    POINT centre;
  };
  const Row rows[] = {
      {"well inside", {500, 500}, {500, 500}},
      {"top-left corner", {0, 0}, {8, 8}},
      {"near the left edge: the labels show the cursor, not the centre", {7, 9}, {8, 9}},
      {"bottom-right corner", {1919, 1079}, {1911, 1071}},
      {"off the screen: black, negative position, marker outside the image", {-30, 2000}, {8, 1071}},
  };
  const SIZE zoom = vtest::ClientSize(cap.get(), IDC_ZOOM);
  const SIZE swatch = vtest::ClientSize(cap.get(), IDC_SAMPLE);
  ASSERT_GT(zoom.cx, 0);
  ASSERT_GT(swatch.cx, 1);
  auto screen = [](int x, int y) {
    return x >= 0 && y >= 0 && x < kScreenW && y < kScreenH ? ScreenPixel(x, y) : Black();
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    const int dcs = AfxPlatformState().liveDCs, pens = AfxPlatformState().livePens;
    Tick(r.cursor.x, r.cursor.y);
    EXPECT_EQ(AfxPlatformState().liveDCs, dcs);
    EXPECT_EQ(AfxPlatformState().livePens, pens);

    const COLORREF c = screen(r.cursor.x, r.cursor.y);
    EXPECT_EQ(Text(IDC_CAP_RED), std::to_string(GetRValue(c)));
    EXPECT_EQ(Text(IDC_CAP_GREEN), std::to_string(GetGValue(c)));
    EXPECT_EQ(Text(IDC_CAP_BLUE), std::to_string(GetBValue(c)));
    EXPECT_EQ(Text(IDC_CAP_X), std::to_string(r.cursor.x));
    EXPECT_EQ(Text(IDC_CAP_Y), std::to_string(r.cursor.y));
    EXPECT_EQ(Text(IDC_CAP_HEX), Hex(c));

    int wrongSwatch = 0;
    for (int y = 0; y < swatch.cy; ++y) {
      for (int x = 0; x < swatch.cx; ++x) wrongSwatch += vtest::Pixel(cap.get(), IDC_SAMPLE, x, y) != c;
    }
    EXPECT_EQ(wrongSwatch, 0);

    int wrongZoom = 0;
    std::string first;
    for (int y = 0; y < std::min<int>(zoom.cy, 204); ++y) {
      for (int x = 0; x < std::min<int>(zoom.cx, 204); ++x) {
        const COLORREF want = ExpectedZoomPixel(screen, r.cursor, r.centre, x, y);
        const COLORREF got = vtest::Pixel(cap.get(), IDC_ZOOM, x, y);
        if (got != want && wrongZoom++ == 0) {
          first = "(" + std::to_string(x) + ", " + std::to_string(y) + "): " + Hex(got) + " instead of " + Hex(want);
        }
      }
    }
    EXPECT_EQ(wrongZoom, 0) << "first at " << first;
  }
}

// The screen of the tests, counting what a tick asks of it: on an X server
// each pointer question and each read is a round trip.
class CountingScreen : public ImageScreen {
 public:
  CountingScreen() : ImageScreen(kScreenW, kScreenH, ScreenPixel) {}
  void Read(const RECT& rect, std::vector<COLORREF>& out) const override {
    reads.push_back(rect);
    ImageScreen::Read(rect, out);
  }
  bool Pointer(POINT* at) const override {
    ++pointers;
    return ImageScreen::Pointer(at);
  }
  mutable std::vector<RECT> reads;
  mutable int pointers = 0;
};

TEST_F(CaptureDialogTest, ATickAsksForThePointerOnceAndReadsOneSquare) {
  struct Row {
    const char* name;
    POINT cursor;
    RECT square;
  };
  const Row rows[] = {
      {"well inside", {500, 400}, {492, 392, 509, 409}},
      {"in a corner: the cursor off the square's middle", {2, 3}, {0, 0, 17, 17}},
      {"off the screen: its pixel lies outside the square", {-40, 300}, {0, 292, 17, 309}},
  };
  CountingScreen screen;
  vtest::SetScreen(&screen);
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    screen.reads.clear();
    screen.pointers = 0;
    Tick(r.cursor.x, r.cursor.y);
    EXPECT_EQ(screen.pointers, 1);
    ASSERT_GE(screen.reads.size(), 1u);
    EXPECT_EQ(screen.reads[0].left, r.square.left);
    EXPECT_EQ(screen.reads[0].top, r.square.top);
    EXPECT_EQ(screen.reads[0].right, r.square.right);
    EXPECT_EQ(screen.reads[0].bottom, r.square.bottom);
    const bool onScreen = r.cursor.x >= 0 && r.cursor.y >= 0;
    // On the screen the swatch's pixel comes from the same read.
    EXPECT_EQ(screen.reads.size(), onScreen ? 1u : 2u);
    const COLORREF want = onScreen ? ScreenPixel(r.cursor.x, r.cursor.y) : Black();
    EXPECT_EQ(Text(IDC_CAP_HEX), Hex(want));
  }
}

// Pointer motion samples at the pointer's pace, at most once a display
// frame (the offscreen screen runs at 60 Hz: 17 ms, rounded up). Each
// sample asks for the pointer once, so `pointers` counts the samples.
TEST_F(CaptureDialogTest, MotionSamplesAtOnceThenOnceAFrame) {
  CountingScreen screen;
  vtest::SetScreen(&screen);
  auto shows = [&](int x, int y) {
    EXPECT_EQ(Text(IDC_CAP_X), std::to_string(x));
    EXPECT_EQ(Text(IDC_CAP_Y), std::to_string(y));
    EXPECT_EQ(Text(IDC_CAP_HEX), Hex(ScreenPixel(x, y)));
    EXPECT_EQ(vtest::Pixel(cap.get(), IDC_SAMPLE, 1, 1), ScreenPixel(x, y));
  };

  // Before any tick: the first motion is shown at once and opens a frame.
  EXPECT_EQ(vtest::TimerInterval(cap.get(), IDT_CAPTURE_FRAME), -1);
  ASSERT_TRUE(vtest::MoveCapturedPointer(300, 200));
  EXPECT_EQ(screen.pointers, 1);
  shows(300, 200);
  EXPECT_EQ(vtest::TimerInterval(cap.get(), IDT_CAPTURE_FRAME), 17);

  // The rest of the frame's motion waits for its end, and comes as one
  // sample of where the pointer is then.
  for (int i = 1; i <= 20; ++i) ASSERT_TRUE(vtest::MoveCapturedPointer(300 + i, 200 + 2 * i));
  EXPECT_EQ(screen.pointers, 1);
  shows(300, 200);
  ASSERT_TRUE(vtest::FireTimer(cap.get(), IDT_CAPTURE_FRAME));
  EXPECT_EQ(screen.pointers, 2);
  shows(320, 240);

  // A frame that saw no motion samples nothing and ends; the pointer still
  // has the timer, and the next motion is shown at once again.
  vtest::SetCursor(700, 600);
  ASSERT_TRUE(vtest::FireTimer(cap.get(), IDT_CAPTURE_FRAME));
  EXPECT_EQ(screen.pointers, 2);
  shows(320, 240);
  EXPECT_EQ(vtest::TimerInterval(cap.get(), IDT_CAPTURE_FRAME), -1);
  EXPECT_EQ(AfxPlatformState().liveTimers, 1);
  ASSERT_TRUE(vtest::FireTimer(cap.get(), IDT_CAPTURE));
  EXPECT_EQ(screen.pointers, 3);
  shows(700, 600);
  ASSERT_TRUE(vtest::MoveCapturedPointer(90, 80));
  EXPECT_EQ(screen.pointers, 4);
  shows(90, 80);
  // The timer's tick keeps its period and samples within a frame too.
  EXPECT_EQ(vtest::TimerInterval(cap.get(), IDT_CAPTURE), 50);
  vtest::SetCursor(91, 80);
  ASSERT_TRUE(vtest::FireTimer(cap.get(), IDT_CAPTURE));
  EXPECT_EQ(screen.pointers, 5);
  shows(91, 80);
  vtest::SetScreen(&TestScreen());
}

TEST_F(CaptureDialogTest, AFrameLastsOneRefreshOfTheScreenRoundedUp) {
  struct Row {
    const char* name;
    int hz;
    int ms;
  };
  const Row rows[] = {
      {"60 Hz: 16.7 ms, rounded up so that no frame holds two samples", 60, 17},
      {"75 Hz", 75, 14},
      {"144 Hz", 144, 7},
      {"240 Hz", 240, 5},
      {"a rate the screen does not know: 60 Hz", 0, 17},
      {"the screen's default rate: 60 Hz", 1, 17},
  };
  int x = 100;
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    vtest::SetRefreshRate(r.hz);
    ASSERT_TRUE(vtest::MoveCapturedPointer(++x, 100));
    EXPECT_EQ(Text(IDC_CAP_X), std::to_string(x));
    EXPECT_EQ(vtest::TimerInterval(cap.get(), IDT_CAPTURE_FRAME), r.ms);
    // The frame ends without motion; the next motion opens another.
    ASSERT_TRUE(vtest::FireTimer(cap.get(), IDT_CAPTURE_FRAME));
    EXPECT_EQ(vtest::TimerInterval(cap.get(), IDT_CAPTURE_FRAME), -1);
  }
}

TEST_F(CaptureDialogTest, EveryTickMovesTheWindowToTheOtherHalf) {
  RECT before;
  cap->GetWindowRect(&before);
  const int w = before.right - before.left, h = before.bottom - before.top;
  struct Row {
    const char* name;
    int cursorX;
    int centreX;
  };
  const Row rows[] = {
      {"cursor on the left: right half", 100, 3 * (kScreenW / 4)},
      {"cursor at the middle: left half", kScreenW / 2, kScreenW / 4},
      {"cursor on the left again", kScreenW / 2 - 1, 3 * (kScreenW / 4)},
  };
  for (const Row& r : rows) {
    Tick(r.cursorX, 400);
    RECT now;
    cap->GetWindowRect(&now);
    EXPECT_EQ(now.left, r.centreX - w / 2) << r.name;
    EXPECT_EQ(now.top, (kScreenH - h) / 2) << r.name;
    EXPECT_EQ(now.right - now.left, w) << r.name;
    EXPECT_EQ(now.bottom - now.top, h) << r.name;
  }
}

TEST_F(CaptureDialogTest, AnyTimerMessageRunsAFullTick) {
  vtest::SetCursor(10, 20);
  cap->Dispatch(WM_TIMER, 7, 0);
  EXPECT_EQ(Text(IDC_CAP_X), "10");
  EXPECT_EQ(Text(IDC_CAP_HEX), Hex(ScreenPixel(10, 20)));
}

TEST_F(CaptureDialogTest, AScreenThatCannotBeReadShowsBlackAndNeverFails) {
  struct Row {
    const char* name;
    bool empty;
  };
  const Row rows[] = {
      {"pixels cannot be read", false},
      {"no screen at all", true},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    UnreadableScreen screen(r.empty);
    vtest::SetScreen(&screen);
    Tick(600, 300);
    EXPECT_EQ(Text(IDC_CAP_HEX), "#000000");
    EXPECT_EQ(Text(IDC_CAP_RED), "0");
    EXPECT_EQ(Text(IDC_CAP_X), "600");
    const SIZE zoom = vtest::ClientSize(cap.get(), IDC_ZOOM);
    const int last = std::min<int>(std::min<int>(zoom.cx, zoom.cy), 204) - 1;
    EXPECT_EQ(vtest::Pixel(cap.get(), IDC_SAMPLE, 1, 1), Black());
    EXPECT_EQ(vtest::Pixel(cap.get(), IDC_ZOOM, 0, 0), Black());
    EXPECT_EQ(vtest::Pixel(cap.get(), IDC_ZOOM, last, last), Black());
    EXPECT_EQ(AfxPlatformState().liveDCs, 0);
    vtest::Press(vtest::Key::Enter);
    EXPECT_EQ(g_colors[0], (ColorSlot{0, 0, 0}));
    vtest::SetScreen(&TestScreen());
    cap = std::make_unique<CCaptureDlg>();
    ASSERT_TRUE(cap->CreateModeless());
    vtest::Activate(cap.get());
  }
}

// ---------------------------------------------------------------------------
// The screen-color button of the main dialog.

namespace {

class ScreenColorTest : public MainDialogTest {
 protected:
  void SetUp() override {
    vtest::HoldTimers(true);
    vtest::SetScreen(&TestScreen());
    vtest::SetCursor(500, 500);
    MainDialogTest::SetUp();
  }
  void TearDown() override {
    MainDialogTest::TearDown();
    vtest::ResetHooks();
  }

  // Clicks the button and runs `inside` in the capture window; the window
  // is cancelled afterwards if `inside` left it open.
  void Capture(const std::function<void(CDialog*)>& inside) {
    vtest::OnNextModal([&] {
      CDialog* capture = vtest::InnermostDialog();
      ASSERT_NE(capture, nullptr);
      inside(capture);
      if (vtest::TimerInterval(capture, IDT_CAPTURE) != -1) capture->EndDialog(IDCANCEL);
    });
    vtest::Click(dlg.get(), IDC_SCREENCOLOR);
  }

  std::vector<COLORREF> Pixels(int id) const {
    std::vector<COLORREF> out;
    const SIZE s = vtest::ClientSize(dlg.get(), id);
    for (int y = 0; y < s.cy; ++y) {
      for (int x = 0; x < s.cx; ++x) out.push_back(vtest::Pixel(dlg.get(), id, x, y));
    }
    return out;
  }
  std::vector<COLORREF> StripPixels() const {
    std::vector<COLORREF> out;
    for (int id = IDC_STRIP_RED; id <= IDC_STRIP_VAL; ++id) {
      std::vector<COLORREF> p = Pixels(id);
      out.insert(out.end(), p.begin(), p.end());
    }
    return out;
  }
};

ColorSlot SlotOf(COLORREF c) { return ColorSlot{GetRValue(c), GetGValue(c), GetBValue(c)}; }

}  // namespace

namespace {

enum class Step { TickAtA, TickAtB, MoveToB, Enter, Escape, LeftRelease, RightRelease };
constexpr POINT kA{1200, 50}, kB{40, 900};

struct ConfirmRow {
  const char* name;
  std::vector<Step> steps;
  bool topMostChecked;
  bool stores;
  COLORREF color;
};

void PrintTo(const ConfirmRow& r, std::ostream* os) { *os << r.name; }

const ConfirmRow kConfirmRows[] = {
    {"a left release before the first tick stores black", {Step::LeftRelease}, false, true, Black()},
    {"Enter before the first tick takes the pixel under the pointer",
     {Step::Enter},
     false,
     true,
     ScreenPixel(500, 500)},
    {"a left release stores the last tick, not where the mouse went since",
     {Step::TickAtA, Step::MoveToB, Step::LeftRelease},
     false,
     true,
     ScreenPixel(kA.x, kA.y)},
    {"Enter after two ticks stores the second",
     {Step::TickAtA, Step::TickAtB, Step::Enter},
     true,
     true,
     ScreenPixel(kB.x, kB.y)},
    {"Enter takes where the pointer is at the key",
     {Step::TickAtA, Step::MoveToB, Step::Enter},
     false,
     true,
     ScreenPixel(kB.x, kB.y)},
    {"a right release leaves the slot", {Step::TickAtA, Step::RightRelease}, false, false, 0},
    {"Esc leaves the slot", {Step::TickAtA, Step::Escape}, true, false, 0},
};

class ScreenColorConfirmTest : public ScreenColorTest, public ::testing::WithParamInterface<ConfirmRow> {};

}  // namespace

TEST_P(ScreenColorConfirmTest, ConfirmingStoresTheLatestTickAndCancellingNothing) {
  const POINT a = kA, b = kB;
  const ConfirmRow& r = GetParam();
  if (r.topMostChecked) vtest::Click(dlg.get(), IDC_TOPMOST);
  const std::string hexBefore = Text(IDC_HEX_PALETTE1);
  bool topMostDuring = false, mainBlocked = false;
  Capture([&](CDialog* capture) {
    topMostDuring = dlg->IsTopMost();
    mainBlocked = !vtest::IsEnabledForInput(dlg.get());
    for (Step s : r.steps) {
      switch (s) {
        case Step::TickAtA:
          vtest::SetCursor(a.x, a.y);
          vtest::FireTimer(capture, IDT_CAPTURE);
          break;
        case Step::TickAtB:
          vtest::SetCursor(b.x, b.y);
          vtest::FireTimer(capture, IDT_CAPTURE);
          break;
        case Step::MoveToB: vtest::SetCursor(b.x, b.y); break;
        case Step::Enter: vtest::Press(vtest::Key::Enter); break;
        case Step::Escape: vtest::Press(vtest::Key::Escape); break;
        case Step::LeftRelease: vtest::ReleaseCapturedButton(vtest::Button::Left, b.x, b.y); break;
        case Step::RightRelease: vtest::ReleaseCapturedButton(vtest::Button::Right, b.x, b.y); break;
      }
    }
    // Nothing of the main dialog changes while the capture runs.
    EXPECT_EQ(Text(IDC_HEX_PALETTE1), hexBefore);
  });
  EXPECT_TRUE(topMostDuring);
  EXPECT_TRUE(mainBlocked);
  EXPECT_EQ(vtest::InnermostDialog(), nullptr);
  EXPECT_EQ(::GetCapture(), nullptr);
  EXPECT_EQ(AfxPlatformState().liveTimers, 0);
  EXPECT_EQ(AfxPlatformState().liveDCs, 0);
  EXPECT_EQ(AfxPlatformState().livePens, 0);
  EXPECT_EQ(dlg->IsTopMost(), r.topMostChecked);

  const ColorSlot want = r.stores ? SlotOf(r.color) : kInitialColors[0];
  EXPECT_EQ(g_colors[0], want);
  for (int slot = 1; slot < 6; ++slot) EXPECT_EQ(g_colors[slot], kInitialColors[slot]) << "slot " << slot;
  EXPECT_EQ(Text(IDC_HEX_PALETTE1), r.stores ? Hex(r.color) : hexBefore);
  EXPECT_EQ(PixelAt(IDC_PREVIEW1, 1, 1), ToRgb(RGB(want.red, want.green, want.blue)));
  int h, s, v;
  RgbToHsv(want.red, want.green, want.blue, &h, &s, &v);
  const int bars[] = {IDC_SB_RED, IDC_SB_GREEN, IDC_SB_BLUE, IDC_SB_HUE, IDC_SB_SAT, IDC_SB_VAL};
  const int labels[] = {IDC_NUM_RED, IDC_NUM_GREEN, IDC_NUM_BLUE, IDC_NUM_HUE, IDC_NUM_SAT, IDC_NUM_VAL};
  const int values[] = {want.red, want.green, want.blue, h, s, v};
  for (int k = 0; k < 6; ++k) {
    EXPECT_EQ(vtest::ScrollPos(dlg.get(), bars[k]), values[k]) << "bar " << k;
    EXPECT_EQ(Text(labels[k]), std::to_string(values[k])) << "label " << k;
  }
}

INSTANTIATE_TEST_SUITE_P(Rows, ScreenColorConfirmTest, ::testing::ValuesIn(kConfirmRows),
                         [](const ::testing::TestParamInfo<ConfirmRow>& info) { return ParamName(info.param.name); });

TEST_F(ScreenColorTest, ACapturedTextColorShowsInItsPaletteAndKeepsTheSelection) {
  vtest::Click(dlg.get(), IDC_RADIO_TEXT2);
  ASSERT_EQ(g_curSlot, SLOT_TEXT2);
  const std::vector<COLORREF> stripsBefore = StripPixels();
  const POINT at{700, 321};
  const COLORREF c = ScreenPixel(at.x, at.y);
  Capture([&](CDialog* capture) {
    vtest::SetCursor(at.x, at.y);
    vtest::FireTimer(capture, IDT_CAPTURE);
    vtest::Press(vtest::Key::Enter);
  });
  EXPECT_EQ(g_colors[SLOT_TEXT2], SlotOf(c));
  EXPECT_EQ(g_curSlot, SLOT_TEXT2);
  EXPECT_TRUE(vtest::Checked(dlg.get(), IDC_RADIO_TEXT2));
  EXPECT_FALSE(vtest::Checked(dlg.get(), IDC_RADIO_PALETTE1));
  EXPECT_EQ(Text(IDC_HEX_TEXT2), Hex(c));
  EXPECT_EQ(Text(IDC_HEX_PALETTE2), "#0000FF");
  for (int slot : {0, 1, 2, 3, 5}) EXPECT_EQ(g_colors[slot], kInitialColors[slot]) << "slot " << slot;

  // Palette 2's preview draws its text in the new color, none in the old.
  const std::vector<COLORREF> preview = Pixels(IDC_PREVIEW2);
  EXPECT_LE(NearestTo(IDC_PREVIEW2, c), 8);
  EXPECT_EQ(std::count(preview.begin(), preview.end(), RGB(255, 0, 0)), 0);
  EXPECT_EQ(PixelAt(IDC_PREVIEW2, 1, 1), ToRgb(RGB(0, 0, 255)));

  // The strips were redrawn for the new color: drawing them again changes
  // nothing, and they differ from before.
  const std::vector<COLORREF> stripsAfter = StripPixels();
  EXPECT_NE(stripsAfter, stripsBefore);
  dlg->DrawStrips(SLOT_TEXT2);
  EXPECT_EQ(StripPixels(), stripsAfter);
}

// The toolkit's screens joined to the desktop's monitors: each screen keeps
// its monitor's corner and shows it at its own factor, so its logical size
// is the monitor's divided by the factor; the screens may come in any order.
TEST(MonitorModel, EachToolkitScreenShowsItsMonitor) {
  // The L of two monitors: the primary on the right, the other lower left.
  const std::vector<RECT> monitors{{1280, 0, 2400, 900}, {0, 100, 1280, 1124}};
  struct Row {
    const char* name;
    std::vector<ScaledMonitor> screens;
    std::vector<int> expected;
  };
  const Row rows[] = {
      {"left 1, right 2",
       {ToolkitScreenAt({0, 100, 1280, 1124}, 1.0), ToolkitScreenAt({1280, 0, 1840, 450}, 2.0)},
       {1, 0}},
      {"left 2, right 1.5",
       {ToolkitScreenAt({0, 100, 640, 612}, 2.0), ToolkitScreenAt({1280, 0, 2027, 600}, 1.5)},
       {1, 0}},
      // 1280 / 1.25 and 1120 / 3 are rounded by the toolkit.
      {"left 1.25, right 3",
       {ToolkitScreenAt({1280, 0, 1653, 300}, 3.0), ToolkitScreenAt({0, 100, 1024, 919}, 1.25)},
       {0, 1}},
      // One screen over the whole X screen (monitors the toolkit has not
      // taken in): it shows the monitor it overlaps most, the other none.
      {"one screen over both", {ToolkitScreenAt({0, 0, 2400, 1200}, 1.0)}, {-1, 0}},
      {"no screens", {}, {-1, -1}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    EXPECT_EQ(MatchScreensToMonitors(monitors, r.screens), r.expected);
  }
  // A screen shows one monitor at most, even where it overlaps two.
  EXPECT_EQ(MatchScreensToMonitors({{0, 0, 100, 100}, {100, 0, 200, 100}}, {ToolkitScreenAt({50, 0, 200, 100}, 1.0)}),
            (std::vector<int>{-1, 0}));
}

// The nearest monitor and the conversions between device and logical
// pixels: a rectangle's right and bottom lie one past its last pixel, a
// point in a gap goes to the nearest monitor (the first of equals), and a
// converted point or size rounds half away from zero.
TEST(MonitorModel, NearestMonitorAndConversionsCountEdgesAndGaps) {
  // A at 1 on the left, B at 2 beside it, C at 1 beyond a gap below A.
  const std::vector<ScaledMonitor> monitors{ScaledMonitorAt({0, 0, 1920, 1080}, {0, 0}, 1.0),
                                            ScaledMonitorAt({1920, 0, 4480, 1440}, {1920, 0}, 2.0),
                                            ScaledMonitorAt({0, 1181, 1920, 2261}, {0, 1181}, 1.0)};
  EXPECT_EQ(monitors[1].logical.right, 3200);
  EXPECT_EQ(monitors[1].logical.bottom, 720);
  struct Row {
    const char* name;
    POINT p;
    bool device;
    int expected;
    bool inside;
  };
  const Row rows[] = {
      {"A's last column", {1919, 500}, true, 0, true},
      {"B's first column", {1920, 500}, true, 1, true},
      {"below B's logical bottom", {3199, 720}, false, 1, false},
      {"B's last logical pixel", {3199, 719}, false, 1, true},
      {"in the gap, nearer A", {100, 1129}, true, 0, false},
      {"in the gap, as near C as A: the first", {100, 1130}, true, 0, false},
      {"in the gap, nearer C", {100, 1131}, true, 2, false},
      {"right of B, logically", {3300, 100}, false, 1, false},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    bool inside = !r.inside;
    EXPECT_EQ(NearestMonitor(monitors, r.p, r.device, &inside), r.expected);
    EXPECT_EQ(inside, r.inside);
  }
  bool inside = true;
  EXPECT_EQ(NearestMonitor({}, POINT{0, 0}, true, &inside), -1);
  EXPECT_FALSE(inside);

  const POINT device = monitors[1].ToDevice(POINT{1921, 1});
  EXPECT_EQ(device.x, 1922);
  EXPECT_EQ(device.y, 2);
  const POINT logical = monitors[1].ToLogical(POINT{1923, 3});
  EXPECT_EQ(logical.x, 1922);
  EXPECT_EQ(logical.y, 2);
  // 1366 x 768 at 1.5 is 910.67 x 512 logical; 1093 x 614 at 1.25 is
  // 1366.25 x 767.5 device. A factor of 0 counts as 1.
  EXPECT_EQ(ScaledMonitorAt({0, 0, 1366, 768}, {0, 0}, 1.5).logical.right, 911);
  const ScaledMonitor screen = ToolkitScreenAt({10, 20, 1103, 634}, 1.25);
  EXPECT_EQ(screen.device.left, 10);
  EXPECT_EQ(screen.device.right, 10 + 1366);
  EXPECT_EQ(screen.device.bottom, 20 + 768);
  EXPECT_EQ(ToolkitScreenAt({0, 0, 640, 480}, 0).device.right, 640);
}

// A screenshot laid over the monitors: one factor takes the layout's
// bounding box to the image, as screenshot tools lay outputs out (the
// logical layout at the largest factor); an image no one factor fits is
// not taken for the desktop.
namespace {

struct FitRow {
  const char* name;
  int width, height;
  std::vector<RECT> logical;
  bool fits;
  double factor;
  std::vector<RECT> device;
};

void PrintTo(const FitRow& r, std::ostream* os) { *os << r.name; }

class ScreenshotFit : public ::testing::TestWithParam<FitRow> {};

const FitRow kFitRows[] = {
    {"one monitor at 1", 1920, 1080, {{0, 0, 1920, 1080}}, true, 1.0, {{0, 0, 1920, 1080}}},
    {"one monitor at 2", 2560, 1440, {{0, 0, 1280, 720}}, true, 2.0, {{0, 0, 2560, 1440}}},
    // 1920 x 1080 at 1.5 is 1280 x 720 logical.
    {"one monitor at 1.5", 1920, 1080, {{0, 0, 1280, 720}}, true, 1.5, {{0, 0, 1920, 1080}}},
    // A factor that rounds one side: 1366 / 1.25 = 1092.8, shown as 1093.
    {"a side rounded", 1366, 768, {{0, 0, 1093, 614}}, true, 1366.0 / 1093, {{0, 0, 1366, 768}}},
    // A 2 monitor on the left (1280 x 720 logical) beside a 1 monitor:
    // everything at 2, the 1 monitor's pixels doubled.
    {"two monitors at 2 and 1",
     2 * 3200, 2 * 1080, {{0, 0, 1280, 720}, {1280, 0, 3200, 1080}}, true, 2.0,
     {{0, 0, 2560, 1440}, {2560, 0, 6400, 2160}}},
    // The primary on the right, the layout starting left of it.
    {"layout left of the primary",
     3840, 1080, {{0, 0, 1920, 1080}, {-1920, 0, 0, 1080}}, true, 1.0,
     {{1920, 0, 3840, 1080}, {0, 0, 1920, 1080}}},
    {"wrong size", 1280, 1024, {{0, 0, 1920, 1080}}, false, 0, {}},
    {"sides at different factors", 3840, 1080, {{0, 0, 1920, 1080}}, false, 0, {}},
    // Each monitor at its own factor side by side fits no one factor.
    {"each monitor at its own factor",
     2560 + 1920, 1440, {{0, 0, 1280, 720}, {1280, 0, 3200, 1080}}, false, 0, {}},
    {"no monitors", 100, 100, {}, false, 0, {}},
    {"empty image", 0, 0, {{0, 0, 1920, 1080}}, false, 0, {}},
    {"implausible factor", 19200, 10800, {{0, 0, 1920, 1080}}, false, 0, {}},
};

}  // namespace

TEST_P(ScreenshotFit, OneFactorOrNone) {
  const FitRow& r = GetParam();
  double factor = 0;
  std::vector<RECT> device;
  ASSERT_EQ(FitScreenshot(r.width, r.height, r.logical, &factor, &device), r.fits);
  if (!r.fits) return;
  EXPECT_DOUBLE_EQ(factor, r.factor);
  ASSERT_EQ(device.size(), r.device.size());
  for (size_t i = 0; i < device.size(); ++i) {
    EXPECT_EQ(device[i].left, r.device[i].left) << i;
    EXPECT_EQ(device[i].top, r.device[i].top) << i;
    EXPECT_EQ(device[i].right, r.device[i].right) << i;
    EXPECT_EQ(device[i].bottom, r.device[i].bottom) << i;
  }
}

INSTANTIATE_TEST_SUITE_P(Layouts, ScreenshotFit, ::testing::ValuesIn(kFitRows),
                         [](const ::testing::TestParamInfo<FitRow>& info) { return ParamName(info.param.name); });

// The monitor handles come from the current screen's list: a test's image
// with its monitors is the desktop. Points in a monitor name it; in a gap
// the flags decide, the nearest by straight-line distance (worked out by
// hand for the L of two monitors).
TEST(MonitorModel, HandlesNameTheCurrentScreensMonitors) {
  ImageScreen screen(2400, 1200, ScreenPixel);
  const RECT primary{1280, 0, 2400, 900}, left{0, 100, 1280, 1124};
  screen.SetMonitors({primary, left});
  vtest::SetScreen(&screen);
  struct Row {
    const char* name;
    POINT at;
    DWORD flags;
    const RECT* want;  // null: no monitor
  };
  const Row rows[] = {
      {"primary's first pixel", {1280, 0}, MONITOR_DEFAULTTONULL, &primary},
      {"primary's last pixel", {2399, 899}, MONITOR_DEFAULTTONULL, &primary},
      {"left's last pixel", {1279, 1123}, MONITOR_DEFAULTTONULL, &left},
      {"gap below the primary, none asked", {2000, 1000}, MONITOR_DEFAULTTONULL, nullptr},
      {"gap below the primary: 101 from it, 721 from the left one", {2000, 1000}, MONITOR_DEFAULTTONEAREST, &primary},
      {"gap above the left one: 50 from it, 1180 from the primary", {100, 50}, MONITOR_DEFAULTTONEAREST, &left},
      {"gap above the left one, the primary asked", {100, 50}, MONITOR_DEFAULTTOPRIMARY, &primary},
      {"far off the screen, nearest", {-500, 5000}, MONITOR_DEFAULTTONEAREST, &left},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    const HMONITOR m = ::MonitorFromPoint(r.at, r.flags);
    if (r.want == nullptr) {
      EXPECT_EQ(m, nullptr);
      continue;
    }
    MONITORINFO info{};
    info.cbSize = sizeof info;
    ASSERT_TRUE(::GetMonitorInfo(m, &info));
    EXPECT_EQ(info.rcMonitor.left, r.want->left);
    EXPECT_EQ(info.rcMonitor.top, r.want->top);
    EXPECT_EQ(info.rcMonitor.right, r.want->right);
    EXPECT_EQ(info.rcMonitor.bottom, r.want->bottom);
    EXPECT_EQ(info.dwFlags, r.want == &primary ? MONITORINFOF_PRIMARY : 0u);
  }
  // A handle of a monitor that is gone, or an info too small, is refused.
  const HMONITOR second = ::MonitorFromPoint(POINT{10, 200}, MONITOR_DEFAULTTONULL);
  screen.SetMonitors({primary});
  MONITORINFO info{};
  info.cbSize = sizeof info;
  EXPECT_FALSE(::GetMonitorInfo(second, &info));
  info.cbSize = sizeof info - 1;
  EXPECT_FALSE(::GetMonitorInfo(::MonitorFromPoint(POINT{1300, 10}, MONITOR_DEFAULTTONULL), &info));
  vtest::SetScreen(nullptr);
}
