// End-to-end: the built program on a private X server with a window manager,
// driven with xdotool as a user would, read back from screenshots, window
// properties and the clipboard. Every test starts a fresh program and ends
// it with Esc, expecting exit status 0.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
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
using e2e::Screenshot;
using e2e::Seconds;
using testing::AssertionFailure;
using testing::AssertionResult;
using testing::AssertionSuccess;

// Generous bounds: the suite may share the machine with other builds.
const Seconds kWait(30);

using e2e::Du;

// The controls, by what they are; their places come from the templates.
Du Preview(int palette) { return e2e::MainControl(IDC_PREVIEW1 + palette); }
// By slot: palette 1..3 backgrounds, then their text colors.
Du Radio(int slot) { return e2e::MainControl(IDC_RADIO_PALETTE1 + slot); }
Du Hex(int slot) { return e2e::MainControl(IDC_HEX_PALETTE1 + slot); }
// Red, green, blue, hue, saturation, value.
Du Strip(int k) { return e2e::MainControl(IDC_STRIP_RED + k); }
Du ScrollBar(int k) {
  static const int ids[6] = {IDC_SB_RED, IDC_SB_GREEN, IDC_SB_BLUE, IDC_SB_HUE, IDC_SB_SAT, IDC_SB_VAL};
  return e2e::MainControl(ids[k]);
}
Du Number(int k) {
  static const int ids[6] = {IDC_NUM_RED, IDC_NUM_GREEN, IDC_NUM_BLUE, IDC_NUM_HUE, IDC_NUM_SAT, IDC_NUM_VAL};
  return e2e::MainControl(ids[k]);
}
Du ShowTextBox() { return e2e::MainControl(IDC_SHOWTEXT); }
Du TopMostBox() { return e2e::MainControl(IDC_TOPMOST); }
Du CopyButton() { return e2e::MainControl(IDC_COPY); }
Du ScreenColorButton() { return e2e::MainControl(IDC_SCREENCOLOR); }
Du MidColorButton() { return e2e::MainControl(IDC_MIDCOLOR); }
Du CaptureSwatch() { return e2e::CaptureControl(IDC_SAMPLE); }

enum { RED, GREEN, BLUE, HUE, SAT, VAL };

constexpr Rgb kWhite{255, 255, 255};
constexpr Rgb kBlack{0, 0, 0};
constexpr Rgb kBlue{0, 0, 255};
constexpr Rgb kRedColor{255, 0, 0};

// Win32 MulDiv for the non-negative values here: rounds to nearest.
int MulDiv(int a, int b, int c) { return (a * b + c / 2) / c; }

// Dialog base units of IPAPGothic at 9 pt on a 96 dpi screen (12 pixels),
// measured with FreeType through ImageMagick: the average width of the 52
// Latin letters and the cell height, as a dialog manager derives them.
AssertionResult TemplateFontBaseUnits(const e2e::XSession& x, int* cx, int* cy) {
  const e2e::RunResult family = x.Tool({"fc-match", "-f", "%{family}", "IPAPGothic"});
  if (family.out.find("IPAPGothic") == std::string::npos)
    return AssertionFailure() << "IPAPGothic is not installed (fc-match gives \"" << family.out << "\")";
  const std::string file = x.Tool({"fc-match", "-f", "%{file}", "IPAPGothic"}).out;
  const e2e::RunResult m =
      x.Tool({"convert", "-debug", "annotate", "xc:", "-font", file, "-pointsize", "12", "-density", "72", "-annotate",
              "0", "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz", "null:"});
  const std::string text = m.out + m.err;
  auto number = [&](const std::string& key, double* v) {
    const size_t at = text.find("; " + key + ": ");
    return at != std::string::npos && std::sscanf(text.c_str() + at + key.size() + 4, "%lf", v) == 1;
  };
  double width = 0, ascent = 0, descent = 0;
  if (!number("width", &width) || !number("ascent", &ascent) || !number("descent", &descent))
    return AssertionFailure() << "no font metrics from ImageMagick: " << text;
  *cx = (int(width) / 26 + 1) / 2;
  *cy = int(std::lround(ascent) + std::lround(-descent));
  return AssertionSuccess();
}

AssertionResult Eventually(const std::function<AssertionResult()>& check, Seconds timeout = kWait) {
  return e2e::Eventually(check, timeout);
}

// Pixels of a preview box's client area that differ from `bg`, how many of
// them the antialiased text covers mostly (within a quarter of the way from
// `text` to `bg` in every channel), and how near the nearest comes to `text`
// (its largest channel difference): stems thinner than a pixel come within
// a few steps.
struct Ink {
  int count = 0;
  int strong = 0;
  int nearest = 256;
  int left = 1 << 20, top = 1 << 20, right = -1, bottom = -1;  // bounding box, client coordinates
};

Ink InkOf(const Screenshot& s, const Rect& client, Rgb bg, Rgb text) {
  Ink ink;
  for (int y = 0; y < client.h; ++y) {
    for (int x = 0; x < client.w; ++x) {
      const Rgb c = s.At(client.x + x, client.y + y);
      if (c == bg) continue;
      ++ink.count;
      const int dr = std::abs(c.r - text.r), dg = std::abs(c.g - text.g), db = std::abs(c.b - text.b);
      if (4 * dr <= std::abs(bg.r - text.r) && 4 * dg <= std::abs(bg.g - text.g) && 4 * db <= std::abs(bg.b - text.b))
        ++ink.strong;
      ink.nearest = std::min(ink.nearest, std::max({dr, dg, db}));
      ink.left = std::min(ink.left, x);
      ink.top = std::min(ink.top, y);
      ink.right = std::max(ink.right, x);
      ink.bottom = std::max(ink.bottom, y);
    }
  }
  return ink;
}

std::string Describe(const std::vector<Rgb>& pixels) {
  std::map<std::tuple<int, int, int>, int> counts;
  for (const Rgb& c : pixels) ++counts[{c.r, c.g, c.b}];
  std::ostringstream os;
  int shown = 0;
  for (const auto& [c, n] : counts) {
    if (shown++ == 6) {
      os << " ...";
      break;
    }
    os << " (" << std::get<0>(c) << "," << std::get<1>(c) << "," << std::get<2>(c) << ")x" << n;
  }
  return os.str();
}

class VelorinE2E : public testing::Test {
 protected:
  void SetUp() override {
    const std::string error = x_.Start();
    ASSERT_EQ(error, "");
    ASSERT_EQ(app_.Launch(x_, VELORIN_EXE, x_.env(), kWait), "");
    window_ = app_.window();
    e2e::WindowGeometry g;
    ASSERT_TRUE(x_.Geometry(window_, &g));
    ASSERT_TRUE(g.viewable);
    client_ = g.client;
    // The client area is the template's size in dialog units; from it
    // size follow the base units that place every control.
    cx_ = int(std::lround(client_.w * 4.0 / e2e::MainDialog().w));
    cy_ = int(std::lround(client_.h * 8.0 / e2e::MainDialog().h));
    ASSERT_GT(cx_, 0);
    ASSERT_GT(cy_, 0);
    // Painted and settled: preview 1 of a fresh program is white, and the
    // window looks the same in two screenshots in a row.
    std::vector<Rgb> previous;
    ASSERT_TRUE(Eventually([&] {
      const Screenshot s = Shot();
      std::vector<Rgb> now = s.Crop(client_);
      const bool settled = now == previous;
      previous = std::move(now);
      if (s.At(Client(Preview(0)).x, Client(Preview(0)).y) != kWhite)
        return AssertionFailure() << "preview 1 not painted";
      return settled ? AssertionSuccess() : AssertionFailure() << "window still changing";
    }));
  }

  void TearDown() override {
    app_.Finish(kWait);
    x_.Shutdown();
  }

  bool EndWithEscape(int* status) { return app_.EndWithEscape(kWait, status); }

  bool AppRunning() { return app_.Running(); }

  // A control's rectangle on the screen; `origin` is the client corner of
  // the dialog it belongs to.
  Rect OnScreen(const Du& d, const Rect& origin) const {
    return {origin.x + MulDiv(d.x, cx_, 4), origin.y + MulDiv(d.y, cy_, 8), MulDiv(d.w, cx_, 4), MulDiv(d.h, cy_, 8)};
  }
  Rect Ctl(const Du& d) const { return OnScreen(d, client_); }
  // Inside the one-pixel sunken edge of a preview box or strip.
  Rect Client(const Du& d) const { return Ctl(d).Inset(1); }

  Screenshot Shot() const { return x_.Shoot(); }

  void ClickAt(int x, int y, int button = 1) {
    ASSERT_EQ(
        x_.Tool({"xdotool", "mousemove", std::to_string(x), std::to_string(y), "click", std::to_string(button)}).status,
        0);
  }
  void Click(const Du& d) { ClickAt(Ctl(d).CenterX(), Ctl(d).CenterY()); }
  // Check boxes and radio buttons: on the indicator at their left.
  void ClickIndicator(const Du& d) { ClickAt(Ctl(d).x + 6, Ctl(d).CenterY()); }
  void Key(const std::string& keys) { ASSERT_EQ(x_.Tool({"xdotool", "key", keys}).status, 0); }
  // The screen as a PNG under SCREENS_DIR in the build tree, for a person
  // to look at.
  void KeepScreen(const std::string& name) const {
    x_.Tool({"mkdir", "-p", SCREENS_DIR});
    x_.Tool({"import", "-window", "root", std::string(SCREENS_DIR) + "/" + name});
  }

  std::string Clipboard() const { return x_.Tool({"xclip", "-o", "-selection", "clipboard"}, Seconds(5)).out; }

  // Preview `p` shows `bg` everywhere but for text in `text` starting near
  // (10, 10) of its client area, one line high.
  AssertionResult PreviewShows(const Screenshot& s, int p, Rgb bg, Rgb text) const {
    const Rect client = Client(Preview(p));
    const Ink ink = InkOf(s, client, bg, text);
    const Rgb corner = s.At(client.x, client.y);
    AssertionResult r = AssertionFailure();
    r << "preview " << p + 1 << ":";
    if (corner != bg) return r << " corner " << testing::PrintToString(corner) << ", not the background";
    if (ink.strong < 20 || ink.nearest > 8)
      return r << " only " << ink.strong << " pixels mostly in the text color, the nearest " << ink.nearest
               << " away; colors:" << Describe(s.Crop(client));
    if (ink.left < 10 || ink.left > 13 || ink.top < 10 || ink.top > 16)
      return r << " text starts at (" << ink.left << ", " << ink.top << ")";
    if (ink.bottom > 10 + cy_ + 2 || ink.right < 60)
      return r << " text reaches (" << ink.right << ", " << ink.bottom << ")";
    return AssertionSuccess();
  }

  AssertionResult PreviewFlat(const Screenshot& s, int p, Rgb bg) const {
    const Ink ink = InkOf(s, Client(Preview(p)), bg, bg);
    if (ink.count == 0) return AssertionSuccess();
    return AssertionFailure() << "preview " << p + 1 << " has " << ink.count << " pixels that are not "
                              << testing::PrintToString(bg);
  }

  // Every pixel of strip k: the column pair starting at even x shows
  // `color(t)` with t = 255 * x / (W - 1).
  AssertionResult StripShows(const Screenshot& s, int k, const std::function<Rgb(int)>& color) const {
    const Rect c = Client(Strip(k));
    for (int x = 0; x < c.w; ++x) {
      const Rgb want = color(255 * (x - x % 2) / (c.w - 1));
      for (int y = 0; y < c.h; ++y) {
        const Rgb got = s.At(c.x + x, c.y + y);
        if (got != want)
          return AssertionFailure() << "strip " << k << " at (" << x << ", " << y << ") of " << c.w << " x " << c.h
                                    << ": " << testing::PrintToString(got) << ", want " << testing::PrintToString(want);
      }
    }
    return AssertionSuccess();
  }

  // The number labels hold texts: equal texts give equal pixels.
  bool SameNumber(const Screenshot& s, int a, int b) const {
    const Rect ra = Ctl(Number(a));
    const Rect rb = Ctl(Number(b));
    return ra.w == rb.w && ra.h == rb.h && s.Crop(ra) == s.Crop(rb);
  }

  // Whether the window manager keeps the dialog above others, and that it
  // is shown.
  AssertionResult AboveIs(bool want) const {
    const std::string state = x_.Tool({"xprop", "-id", window_, "_NET_WM_STATE"}).out;
    const bool is = state.find("_NET_WM_STATE_ABOVE") != std::string::npos;
    if (is != want) return AssertionFailure() << state;
    e2e::WindowGeometry g;
    if (!x_.Geometry(window_, &g) || !g.viewable) return AssertionFailure() << "window not shown";
    return AssertionSuccess();
  }

  // The top-level windows the window manager looks after, as xdotool
  // names them.
  std::vector<std::string> ManagedWindows() const {
    const std::string list = x_.Tool({"xprop", "-root", "_NET_CLIENT_LIST"}).out;
    std::vector<std::string> ids;
    for (size_t at = list.find("0x"); at != std::string::npos; at = list.find("0x", at + 1))
      ids.push_back(std::to_string(std::stoul(list.substr(at), nullptr, 16)));
    return ids;
  }
  // A top-level window other than the main dialog.
  std::string OtherWindow() const {
    for (const std::string& id : ManagedWindows())
      if (id != window_) return id;
    return "";
  }

  e2e::XSession x_;
  e2e::Program app_;
  std::string window_;
  Rect client_;
  int cx_ = 0;
  int cy_ = 0;
};

TEST_F(VelorinE2E, WindowIsTheTemplateSizeInItsFontAndEscEndsWithStatusZero) {
  const e2e::RunResult name = x_.Tool({"xprop", "-id", window_, "-notype", "_NET_WM_NAME", "WM_NAME"});
  EXPECT_NE(name.out.find("_NET_WM_NAME = \"Velorin\""), std::string::npos) << name.out;
  EXPECT_NE(name.out.find("WM_NAME = \"Velorin\""), std::string::npos) << name.out;

  int cx = 0, cy = 0;
  ASSERT_TRUE(TemplateFontBaseUnits(x_, &cx, &cy));
  EXPECT_EQ(client_.w, MulDiv(311, cx, 4)) << "base units " << cx << " x " << cy;
  EXPECT_EQ(client_.h, MulDiv(286, cy, 8)) << "base units " << cx << " x " << cy;

  int status = 0;
  ASSERT_TRUE(EndWithEscape(&status)) << "Esc did not end the program";
  EXPECT_TRUE(WIFEXITED(status)) << "wait status " << status;
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

TEST_F(VelorinE2E, JapaneseTextsAreDrawnAsGlyphsNotBoxes) {
  const Screenshot s = Shot();

  // Missing glyphs all draw as the same box, so "パレット2" and "テキスト2"
  // would look alike; drawn, they differ and show real ink.
  Rect palette2Rect = Ctl(Radio(1));
  Rect text2Rect = Ctl(Radio(4));
  palette2Rect.w = text2Rect.w = std::min(palette2Rect.w, text2Rect.w);
  const std::vector<Rgb> palette2 = s.Crop(palette2Rect);
  const std::vector<Rgb> text2 = s.Crop(text2Rect);
  auto dark = [](const std::vector<Rgb>& px) {
    return std::count_if(px.begin(), px.end(), [](Rgb c) { return c.r + c.g + c.b < 300; });
  };
  EXPECT_GT(dark(palette2), 40);
  EXPECT_GT(dark(text2), 40);
  EXPECT_TRUE(palette2 != text2) << "the two radio captions are drawn the same";

  // The sample text "text テキスト" in preview 1: its last four separate
  // shapes are the katakana, all different from each other.
  const Rect c = Client(Preview(0));
  std::vector<std::pair<int, int>> runs;  // [first, last] ink columns
  for (int x = 0; x < c.w; ++x) {
    bool ink = false;
    // Antialiased edges of neighbouring glyphs can touch; their bodies do not.
    for (int y = 0; y < c.h; ++y) ink = ink || s.At(c.x + x, c.y + y).r < 128;
    if (!ink) continue;
    if (!runs.empty() && runs.back().second == x - 1)
      runs.back().second = x;
    else
      runs.push_back({x, x});
  }
  ASSERT_GE(runs.size(), 6u) << "too few shapes in the sample text";
  std::vector<std::vector<Rgb>> kana;
  for (size_t i = runs.size() - 4; i < runs.size(); ++i) {
    const auto [first, last] = runs[i];
    kana.push_back(s.Crop({c.x + first, c.y, last - first + 1, c.h}));
    EXPECT_GE(last - first + 1, 3) << "katakana " << i << " too narrow";
  }
  for (size_t i = 0; i < kana.size(); ++i)
    for (size_t j = i + 1; j < kana.size(); ++j)
      EXPECT_TRUE(kana[i] != kana[j]) << "katakana " << i << " and " << j << " look the same";
}

TEST_F(VelorinE2E, PreviewsAndStripsShowTheStartColors) {
  EXPECT_TRUE(Eventually([&]() -> AssertionResult {
    const Screenshot s = Shot();
    if (AssertionResult r = PreviewShows(s, 0, kWhite, kBlack); !r) return r;
    if (AssertionResult r = PreviewShows(s, 1, kBlue, kRedColor); !r) return r;
    return PreviewShows(s, 2, kBlack, kWhite);
  }));

  // Slot 0 is white: hue 0, saturation 0, value 255.
  const Screenshot s = Shot();
  EXPECT_TRUE(StripShows(s, RED, [](int t) { return Rgb{t, 255, 255}; }));
  EXPECT_TRUE(StripShows(s, GREEN, [](int t) { return Rgb{255, t, 255}; }));
  EXPECT_TRUE(StripShows(s, BLUE, [](int t) { return Rgb{255, 255, t}; }));
  EXPECT_TRUE(StripShows(s, HUE, [](int) { return kWhite; }));
  EXPECT_TRUE(StripShows(s, SAT, [](int t) { return Rgb{255, 255 - t, 255 - t}; }));
  EXPECT_TRUE(StripShows(s, VAL, [](int t) { return Rgb{t, t, t}; }));
}

TEST_F(VelorinE2E, ShowTextCheckBoxHidesAndRestoresTextAndEnterKeepsWindowOpen) {
  auto allFlat = [&]() -> AssertionResult {
    const Screenshot s = Shot();
    if (AssertionResult r = PreviewFlat(s, 0, kWhite); !r) return r;
    if (AssertionResult r = PreviewFlat(s, 1, kBlue); !r) return r;
    return PreviewFlat(s, 2, kBlack);
  };
  auto allText = [&]() -> AssertionResult {
    const Screenshot s = Shot();
    if (AssertionResult r = PreviewShows(s, 0, kWhite, kBlack); !r) return r;
    if (AssertionResult r = PreviewShows(s, 1, kBlue, kRedColor); !r) return r;
    return PreviewShows(s, 2, kBlack, kWhite);
  };

  // Enter on the focused radio button; the click after it is handled only
  // once Enter has been, so the window answering proves Enter kept it open.
  Key("Return");
  ClickIndicator(ShowTextBox());
  EXPECT_TRUE(Eventually(allFlat));
  ClickIndicator(ShowTextBox());
  EXPECT_TRUE(Eventually(allText));

  // Enter in a hex box.
  Click(Hex(0));
  Key("Return");
  ClickIndicator(ShowTextBox());
  EXPECT_TRUE(Eventually(allFlat));
  EXPECT_TRUE(AppRunning());
  e2e::WindowGeometry g;
  ASSERT_TRUE(x_.Geometry(window_, &g));
  EXPECT_TRUE(g.viewable);
}

TEST_F(VelorinE2E, ScrollBarArrowsStepByOneAndTroughByEight) {
  const Rect red = Ctl(ScrollBar(RED));
  const Rect green = Ctl(ScrollBar(GREEN));
  // Slot 0, white: red, green and blue all read 255.
  ASSERT_TRUE(SameNumber(Shot(), RED, GREEN));

  auto preview1 = [&](Rgb bg) { return [=, this] { return PreviewShows(Shot(), 0, bg, kBlack); }; };
  ClickAt(red.x + 5, red.CenterY());
  EXPECT_TRUE(Eventually(preview1({254, 255, 255})));
  EXPECT_TRUE(Eventually([&] {
    return SameNumber(Shot(), RED, GREEN) ? AssertionFailure() << "red label still reads as green's 255"
                                          : AssertionSuccess();
  }));

  ClickAt(green.x + 5, green.CenterY());
  EXPECT_TRUE(Eventually(preview1({254, 254, 255})));
  EXPECT_TRUE(Eventually([&] {
    return SameNumber(Shot(), RED, GREEN) ? AssertionSuccess() : AssertionFailure() << "254 and 254 differ";
  }));
  EXPECT_TRUE(Eventually([&] { return StripShows(Shot(), RED, [](int t) { return Rgb{t, 254, 255}; }); }));

  // The trough between the left arrow and the thumb (at 254, far right).
  ClickAt(red.x + red.w / 3, red.CenterY());
  EXPECT_TRUE(Eventually(preview1({246, 254, 255})));
  ClickAt(red.x + red.w - 5, red.CenterY());
  EXPECT_TRUE(Eventually(preview1({247, 254, 255})));
  Click(CopyButton());
  EXPECT_TRUE(Eventually([&] {
    const std::string text = Clipboard();
    return text == "#F7FEFF" ? AssertionSuccess() : AssertionFailure() << "clipboard: " << text;
  }));
}

TEST_F(VelorinE2E, DraggingTheHueThumbRecolorsText2) {
  ClickIndicator(Radio(4));
  // Slot 4 is red; its strips replace slot 0's.
  ASSERT_TRUE(Eventually([&] { return StripShows(Shot(), RED, [](int t) { return Rgb{t, 0, 0}; }); }));
  const Screenshot before = Shot();

  const Rect hue = Ctl(ScrollBar(HUE));
  const int y = hue.CenterY();
  // Hue 0: the thumb sits right after the left arrow.
  ASSERT_EQ(
      x_.Tool({"xdotool", "mousemove", std::to_string(hue.x + 22), std::to_string(y), "mousedown", "1", "mousemove",
               std::to_string(hue.x + 50), std::to_string(y), "mousemove", std::to_string(hue.x + 80),
               std::to_string(y), "mousemove", std::to_string(hue.x + hue.w / 2), std::to_string(y), "mouseup", "1"})
          .status,
      0);

  // Preview 2's text takes a new color; nothing red remains in it.
  EXPECT_TRUE(Eventually([&]() -> AssertionResult {
    const Screenshot s = Shot();
    const Rect c = Client(Preview(1));
    std::map<std::tuple<int, int, int>, int> counts;
    for (const Rgb& px : s.Crop(c))
      if (px != kBlue) ++counts[{px.r, px.g, px.b}];
    if (counts.count({255, 0, 0})) return AssertionFailure() << "red text remains:" << Describe(s.Crop(c));
    int ink = 0;
    for (const auto& [color, n] : counts) ink += n;
    if (ink < 40) return AssertionFailure() << "no text:" << Describe(s.Crop(c));
    return AssertionSuccess();
  }));
  EXPECT_TRUE(Eventually([&] {
    return before.Crop(Ctl(Number(HUE))) != Shot().Crop(Ctl(Number(HUE))) ? AssertionSuccess()
                                                                          : AssertionFailure() << "hue label unchanged";
  }));
  const Screenshot after = Shot();
  KeepScreen("keyboard_scroll_bar_focus.png");
  EXPECT_TRUE(PreviewShows(after, 0, kWhite, kBlack));
  EXPECT_TRUE(PreviewShows(after, 2, kBlack, kWhite));
}

TEST_F(VelorinE2E, TypingACodeIntoAHexBoxRecolorsThePreview) {
  Click(Hex(0));
  Key("ctrl+a");
  ASSERT_EQ(x_.Tool({"xdotool", "type", "--delay", "30", "#FF8000"}).status, 0);
  EXPECT_TRUE(Eventually([&] { return PreviewShows(Shot(), 0, {255, 128, 0}, kBlack); }));
  EXPECT_TRUE(Eventually([&] { return StripShows(Shot(), RED, [](int t) { return Rgb{t, 128, 0}; }); }));
  Click(CopyButton());
  EXPECT_TRUE(Eventually([&] {
    const std::string text = Clipboard();
    return text == "#FF8000" ? AssertionSuccess() : AssertionFailure() << "clipboard: " << text;
  }));
}

// The keyboard alone: Tab reaches the radio buttons, the hex boxes and the
// bars in template order, a hex box reached by Tab is typed over, and the
// focused value bar steps with the arrow keys; every view follows.
TEST_F(VelorinE2E, KeyboardAloneSetsText2AndNudgesItsValue) {
  const Rect contrast2 = Ctl(e2e::MainControl(IDC_CONTRAST2));
  const Screenshot start = Shot();
  // The focus starts on パレット1, marked before any key: its mark goes when
  // the focus moves on. Three stops on is テキスト2.
  Key("Tab");
  const Rect radio1 = Ctl(Radio(0));
  EXPECT_TRUE(Eventually([&] {
    return Shot().Crop(radio1) != start.Crop(radio1) ? AssertionSuccess()
                                                     : AssertionFailure() << "no focus mark on パレット1 at the start";
  }));
  Key("Tab");
  Key("Tab");
  Key("space");
  ASSERT_TRUE(Eventually([&] { return StripShows(Shot(), RED, [](int t) { return Rgb{t, 0, 0}; }); }));

  // On through パレット3, テキスト3, the red bar and four hex boxes.
  for (int i = 0; i < 7; ++i) Key("Tab");
  ASSERT_EQ(x_.Tool({"xdotool", "type", "--delay", "30", "#1E90C8"}).status, 0);
  EXPECT_TRUE(Eventually([&] { return PreviewShows(Shot(), 1, kBlue, {0x1E, 0x90, 0xC8}); }));
  EXPECT_TRUE(Eventually([&] { return StripShows(Shot(), RED, [](int t) { return Rgb{t, 0x90, 0xC8}; }); }));
  KeepScreen("keyboard_hex_box_focus.png");

  // On through two hex boxes, the check box and five bars to the value bar.
  for (int i = 0; i < 8; ++i) Key("Tab");
  const Rect val = Ctl(ScrollBar(VAL));
  const Screenshot focused = Shot();
  Key("Left");
  Key("Left");
  Key("Left");
  // #1E90C8 is hue 142, saturation 217, value 200; at value 197 it is
  // #1E8EC5.
  const Rgb nudged{0x1E, 0x8E, 0xC5};
  EXPECT_TRUE(Eventually([&] { return PreviewShows(Shot(), 1, kBlue, nudged); }));
  EXPECT_TRUE(Eventually([&] { return StripShows(Shot(), RED, [](int t) { return Rgb{t, 0x8E, 0xC5}; }); }));
  const Screenshot after = Shot();
  KeepScreen("keyboard_scroll_bar_focus.png");
  EXPECT_TRUE(PreviewShows(after, 0, kWhite, kBlack));
  EXPECT_TRUE(PreviewShows(after, 2, kBlack, kWhite));
  EXPECT_NE(start.Crop(contrast2), after.Crop(contrast2)) << "palette 2's contrast label follows";
  EXPECT_NE(focused.Crop(Ctl(Number(VAL))), after.Crop(Ctl(Number(VAL)))) << "the value label follows";

  // The focus ring: the bar looks different once the focus moves on to コピー,
  // which Space presses.
  Key("Tab");
  EXPECT_TRUE(Eventually([&] {
    return Shot().Crop(val) != after.Crop(val) ? AssertionSuccess() : AssertionFailure() << "no focus ring on the bar";
  }));
  Key("space");
  EXPECT_TRUE(Eventually([&] {
    const std::string text = Clipboard();
    return text == "#1E8EC5" ? AssertionSuccess() : AssertionFailure() << "clipboard: " << text;
  }));
}

TEST_F(VelorinE2E, CopyPutsTheCurrentCodeOnTheClipboard) {
  // Something else owns the clipboard first.
  ASSERT_EQ(x_.Tool({"sh", "-c", "printf junk | xclip -i -selection clipboard >/dev/null 2>&1"}).status, 0);
  ASSERT_TRUE(Eventually(
      [&] { return Clipboard() == "junk" ? AssertionSuccess() : AssertionFailure() << "clipboard not prepared"; }));
  Click(CopyButton());
  EXPECT_TRUE(Eventually([&] {
    const std::string text = Clipboard();
    return text == "#FFFFFF" ? AssertionSuccess() : AssertionFailure() << "clipboard: \"" << text << "\"";
  }));
}

TEST_F(VelorinE2E, TopMostCheckBoxKeepsTheWindowAboveAFocusedOneAndClears) {
  auto above = [&](bool want) { return [=, this] { return AboveIs(want); }; };
  ASSERT_TRUE(above(false)());
  ClickIndicator(TopMostBox());
  EXPECT_TRUE(Eventually(above(true)));
  // The same window throughout, not a new one.
  EXPECT_EQ(ManagedWindows(), std::vector<std::string>{window_});

  // Another window over it takes the focus; ours stays above and visible.
  const pid_t other = e2e::Spawn({"xmessage", "-geometry", "600x400+0+0", "another window"}, x_.env());
  std::string otherId;
  ASSERT_TRUE(Eventually([&]() -> AssertionResult {
    otherId = OtherWindow();
    if (otherId.empty()) return AssertionFailure() << "no second window";
    return AssertionSuccess();
  }));
  x_.Tool({"xdotool", "windowactivate", "--sync", otherId});
  EXPECT_TRUE(Eventually([&]() -> AssertionResult {
    const std::string active = x_.Tool({"xdotool", "getactivewindow"}).out;
    if (active.find(otherId) != 0) return AssertionFailure() << "active window " << active;
    if (AssertionResult r = AboveIs(true); !r) return r;
    const Screenshot s = Shot();
    if (AssertionResult r = PreviewShows(s, 0, kWhite, kBlack); !r) return r;
    return PreviewShows(s, 1, kBlue, kRedColor);
  }));
  e2e::Stop(other);

  ClickIndicator(TopMostBox());
  EXPECT_TRUE(Eventually(above(false)));
  EXPECT_EQ(ManagedWindows(), std::vector<std::string>{window_});
}

TEST_F(VelorinE2E, MiddleColorTurnsPreview2Gray) {
  Click(MidColorButton());
  EXPECT_TRUE(Eventually([&] { return PreviewShows(Shot(), 1, {127, 127, 127}, kRedColor); }));
  const Screenshot s = Shot();
  EXPECT_TRUE(PreviewShows(s, 0, kWhite, kBlack));
  EXPECT_TRUE(PreviewShows(s, 2, kBlack, kWhite));
}

TEST_F(VelorinE2E, ScreenColorTakesThePixelUnderThePointer) {
  const int half = e2e::XSession::kWidth / 2;
  std::string capture;
  e2e::WindowGeometry g;
  auto openCapture = [&]() -> AssertionResult {
    Click(ScreenColorButton());
    return Eventually([&]() -> AssertionResult {
      capture = OtherWindow();
      if (capture.empty() || !x_.Geometry(capture, &g) || !g.viewable) return AssertionFailure() << "no capture window";
      return AssertionSuccess();
    });
  };
  // The capture window keeps to the half of the screen without the pointer.
  auto inHalf = [&](bool right) {
    return [&, right]() -> AssertionResult {
      if (!x_.Geometry(capture, &g)) return AssertionFailure() << "capture window gone";
      const bool ok = right ? g.client.x >= half : g.client.x + g.client.w <= half;
      if (!ok) return AssertionFailure() << "capture window at x " << g.client.x << ", width " << g.client.w;
      return AssertionSuccess();
    };
  };
  // Over preview 2's blue, away from its text.
  const Rect blue = Client(Preview(1));
  const int blueX = blue.x + blue.w - 15;
  const int blueY = blue.y + blue.h - 10;
  auto pointAtBlue = [&]() -> AssertionResult {
    x_.Tool({"xdotool", "mousemove", std::to_string(blueX), std::to_string(blueY)});
    return Eventually([&]() -> AssertionResult {
      if (AssertionResult r = inHalf(true)(); !r) return r;
      const Rect swatch = OnScreen(CaptureSwatch(), g.client).Inset(1);
      const Rgb c = Shot().At(swatch.CenterX(), swatch.CenterY());
      if (c != kBlue) return AssertionFailure() << "swatch shows " << testing::PrintToString(c);
      return AssertionSuccess();
    });
  };
  auto captureGone = [&]() -> AssertionResult {
    return OtherWindow().empty() ? AssertionSuccess() : AssertionFailure() << "capture window still open";
  };

  // A right click leaves the slot.
  ASSERT_TRUE(openCapture());
  EXPECT_TRUE(Eventually(inHalf(true)));
  x_.Tool({"xdotool", "mousemove", std::to_string(half + 300), "700"});
  EXPECT_TRUE(Eventually(inHalf(false)));
  ASSERT_TRUE(pointAtBlue());
  ClickAt(blueX, blueY, 3);
  ASSERT_TRUE(Eventually(captureGone));
  Click(CopyButton());
  EXPECT_TRUE(Eventually([&] {
    const std::string text = Clipboard();
    return text == "#FFFFFF" ? AssertionSuccess() : AssertionFailure() << "clipboard: " << text;
  }));
  EXPECT_TRUE(PreviewShows(Shot(), 0, kWhite, kBlack));

  // A left click takes the color into slot 0.
  ASSERT_TRUE(openCapture());
  ASSERT_TRUE(pointAtBlue());
  ClickAt(blueX, blueY, 1);
  ASSERT_TRUE(Eventually(captureGone));
  // Not above other windows: 常に手前に表示 is off.
  EXPECT_TRUE(Eventually([&] { return AboveIs(false); }));
  EXPECT_TRUE(Eventually([&] { return PreviewShows(Shot(), 0, kBlue, kBlack); }));
  EXPECT_TRUE(Eventually([&] { return StripShows(Shot(), RED, [](int t) { return Rgb{t, 0, 255}; }); }));
  Click(CopyButton());
  EXPECT_TRUE(Eventually([&] {
    const std::string text = Clipboard();
    return text == "#0000FF" ? AssertionSuccess() : AssertionFailure() << "clipboard: " << text;
  }));
}

}  // namespace
