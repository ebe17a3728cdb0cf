// Previews, strips and the magnifier at a scale factor (QT_SCALE_FACTOR,
// set by the test's registration): drawn at the screen's own resolution,
// each device pixel showing what scale 1 shows at the corresponding logical
// position, the sample text smoothed and finer than the logical grid.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "dialog_fixture.h"
#include "platform/session/screen.h"
#include "strip_model.h"
#include "ui/capture/capture_dlg.h"

namespace {

double ScaleFactor() {
  const char* f = std::getenv("QT_SCALE_FACTOR");
  return f != nullptr && *f != '\0' ? std::atof(f) : 1.0;
}

// Where logical coordinate v begins on the device.
int Edge(int v) { return int(std::floor(v * ScaleFactor() + 0.5)); }

// The logical pixel that device coordinate d lies in.
int LogicalOf(int d) {
  int v = int(d / ScaleFactor());
  while (Edge(v + 1) <= d) ++v;
  while (v > 0 && Edge(v) > d) --v;
  return v;
}

class ScaledRenderTest : public MainDialogTest {
 protected:
  // The surface is as large as the control at the scale factor.
  void ExpectDeviceSized(CDialog* dialog, int id) {
    const SIZE logical = vtest::ClientSize(dialog, id);
    const SIZE device = vtest::DeviceSize(dialog, id);
    EXPECT_EQ(device.cx, Edge(logical.cx)) << "control " << id;
    EXPECT_EQ(device.cy, Edge(logical.cy)) << "control " << id;
    EXPECT_EQ(vtest::DeviceEdge(dialog, id, 7), Edge(7));
  }
};

}  // namespace

TEST_F(ScaledRenderTest, PreviewTextIsDrawnAtTheScreensResolution) {
  ExpectDeviceSized(dlg.get(), IDC_PREVIEW1);
  const SIZE size = vtest::DeviceSize(dlg.get(), IDC_PREVIEW1);
  const COLORREF white = RGB(255, 255, 255), black = RGB(0, 0, 0);
  // Where the text's dark runs begin: at scale 1 (or a logical image
  // enlarged) only on logical pixel edges; at the device's resolution also
  // between them. The text is smoothed in grey between its black stems and
  // the white background, as the desktop's fontconfig asks.
  std::vector<bool> edge(size_t(size.cx) + 1, false);
  for (int v = 0; Edge(v) <= size.cx; ++v) edge[size_t(Edge(v))] = true;
  auto dark = [](COLORREF c) { return GetRValue(c) < 64; };
  int darkest = 255, between = 0, smoothed = 0, other = 0;
  for (int y = 0; y < size.cy; ++y) {
    for (int x = 0; x < size.cx; ++x) {
      const COLORREF c = vtest::DevicePixel(dlg.get(), IDC_PREVIEW1, x, y);
      if (GetRValue(c) != GetGValue(c) || GetGValue(c) != GetBValue(c)) {
        ++other;
      } else if (c != white) {
        darkest = std::min(darkest, int(GetRValue(c)));
        smoothed += c != black;
      }
      if (dark(c) && x > 0 && !dark(vtest::DevicePixel(dlg.get(), IDC_PREVIEW1, x - 1, y)) && !edge[size_t(x)]) {
        ++between;
      }
    }
  }
  // A stem thinner than a device pixel (the 12-pixel font at scale 1)
  // comes within a few steps of black.
  EXPECT_LE(darkest, 8) << "the stems in the text color";
  EXPECT_GT(smoothed, 0) << "antialiased edges";
  EXPECT_EQ(other, 0) << "only blends of the text color and the background";
  if (ScaleFactor() > 1.0) {
    EXPECT_GT(between, 0);
  }
  // The corners stay background and read as such through the logical API.
  EXPECT_EQ(vtest::DevicePixel(dlg.get(), IDC_PREVIEW1, size.cx - 1, size.cy - 1), white);
  const SIZE logical = vtest::ClientSize(dlg.get(), IDC_PREVIEW1);
  EXPECT_EQ(PixelAt(IDC_PREVIEW1, logical.cx - 1, logical.cy - 1), ToRgb(white));
  EXPECT_EQ(PixelAt(IDC_PREVIEW1, 1, 1), ToRgb(white));
}

TEST_F(ScaledRenderTest, StripColorsMatchScaleOneAtCorrespondingPositions) {
  g_colors[0] = ColorSlot{40, 150, 220};
  dlg->DrawStrips(0);
  for (int k = 0; k < 6; ++k) {
    const int id = IDC_STRIP_RED + k;
    ExpectDeviceSized(dlg.get(), id);
    const SIZE logical = vtest::ClientSize(dlg.get(), id);
    const SIZE device = vtest::DeviceSize(dlg.get(), id);
    int wrong = 0;
    std::string first;
    for (int y = 0; y < device.cy; ++y) {
      for (int x = 0; x < device.cx; ++x) {
        const COLORREF want = StripColumn(k, g_colors[0], LogicalOf(x), logical.cx);
        const COLORREF got = vtest::DevicePixel(dlg.get(), id, x, y);
        if (got != want && wrong++ == 0) first = std::to_string(x) + ", " + std::to_string(y);
      }
    }
    EXPECT_EQ(wrong, 0) << "strip " << k << ", first at device (" << first << ")";
  }
}

namespace {

COLORREF ScreenPixel(int x, int y) { return RGB(x & 0xFF, y & 0xFF, ((x >> 8) << 4) | (y >> 8)); }

}  // namespace

TEST_F(ScaledRenderTest, TheMagnifierShowsSeventeenScreenPixelsAsTwelveLogicalPixelsEach) {
  static const ImageScreen screen(1920, 1080, ScreenPixel);
  vtest::HoldTimers(true);
  vtest::SetScreen(&screen);
  {
    CCaptureDlg capture;
    ASSERT_TRUE(capture.CreateModeless());
    vtest::Activate(&capture);
    struct Row {
      const char* name;
      POINT cursor;
      POINT centre;
    };
    const Row rows[] = {
        {"well inside", {1501, 801}, {1501, 801}},
        {"by the top-left corner", {7, 9}, {8, 9}},
        {"the last pixel", {1919, 1079}, {1911, 1071}},
    };
    for (const Row& r : rows) {
      SCOPED_TRACE(r.name);
      vtest::SetCursor(r.cursor.x, r.cursor.y);
      ASSERT_TRUE(vtest::FireTimer(&capture, IDT_CAPTURE));
      EXPECT_EQ(vtest::Text(&capture, IDC_CAP_X), std::to_string(r.cursor.x));
      ExpectDeviceSized(&capture, IDC_ZOOM);
      ExpectDeviceSized(&capture, IDC_SAMPLE);
      const COLORREF picked = ScreenPixel(r.cursor.x, r.cursor.y);
      const SIZE swatch = vtest::DeviceSize(&capture, IDC_SAMPLE);
      int wrongSwatch = 0;
      for (int y = 0; y < swatch.cy; ++y) {
        for (int x = 0; x < swatch.cx; ++x) wrongSwatch += vtest::DevicePixel(&capture, IDC_SAMPLE, x, y) != picked;
      }
      EXPECT_EQ(wrongSwatch, 0);

      // The marker outlines the cursor's block, one logical pixel wide.
      const int l = 12 * (r.cursor.x - r.centre.x + 8), t = 12 * (r.cursor.y - r.centre.y + 8);
      const SIZE zoom = vtest::DeviceSize(&capture, IDC_ZOOM);
      int wrong = 0;
      std::string first;
      for (int y = 0; y < std::min(zoom.cy, Edge(204)); ++y) {
        for (int x = 0; x < std::min(zoom.cx, Edge(204)); ++x) {
          const int lx = LogicalOf(x), ly = LogicalOf(y);
          COLORREF want = ScreenPixel(r.centre.x - 8 + lx / 12, r.centre.y - 8 + ly / 12);
          const bool border = lx >= l && lx <= l + 11 && ly >= t && ly <= t + 11 &&
                              (lx == l || lx == l + 11 || ly == t || ly == t + 11);
          if (border) {
            const bool dark = (lx == l && ly > t) || (ly == t && lx < l + 11);
            want = dark ? RGB(0, 128, 0) : RGB(0, 255, 0);
          }
          const COLORREF got = vtest::DevicePixel(&capture, IDC_ZOOM, x, y);
          if (got != want && wrong++ == 0) first = std::to_string(x) + ", " + std::to_string(y);
        }
      }
      EXPECT_EQ(wrong, 0) << "first at device (" << first << ")";
    }
  }
  vtest::ResetHooks();
}

// Underline and strikeout as the desktop draws them: solid rows of whole
// device pixels in the text's color, never a line smeared over two rows in
// grey, at every scale factor.
TEST_F(ScaledRenderTest, UnderlineAndStrikeoutAreWholeDevicePixelsInTheTextColor) {
  vtest::AnswerNextFontDialog("DejaVu Sans", 15, true, true);
  vtest::Click(dlg.get(), IDC_FONT);
  vtest::Activate(dlg.get());
  ASSERT_EQ(dlg->SampleLogFont().lfUnderline, 1);
  ASSERT_EQ(dlg->SampleLogFont().lfStrikeOut, 1);
  const SIZE size = vtest::DeviceSize(dlg.get(), IDC_PREVIEW1);
  const COLORREF white = RGB(255, 255, 255), black = RGB(0, 0, 0);
  // Longest run along each row of the text color, and of anything not
  // background.
  std::vector<int> blackRun(size_t(size.cy), 0), inkRun(size_t(size.cy), 0);
  for (int y = 0; y < size.cy; ++y) {
    int b = 0, ink = 0;
    for (int x = 0; x < size.cx; ++x) {
      const COLORREF c = vtest::DevicePixel(dlg.get(), IDC_PREVIEW1, x, y);
      b = c == black ? b + 1 : 0;
      ink = c != white ? ink + 1 : 0;
      blackRun[size_t(y)] = std::max(blackRun[size_t(y)], b);
      inkRun[size_t(y)] = std::max(inkRun[size_t(y)], ink);
    }
  }
  // The lines run along the whole text, some 90 logical pixels.
  const int along = int(60 * ScaleFactor());
  int lineRows = 0, lines = 0;
  for (int y = 0; y < size.cy; ++y) {
    const bool line = blackRun[size_t(y)] >= along;
    lineRows += line;
    if (line && (y == 0 || blackRun[size_t(y - 1)] < along)) ++lines;
    // Every row that runs on does so in the text's color: no half-strength
    // row beside a line.
    if (inkRun[size_t(y)] >= along) {
      EXPECT_GE(blackRun[size_t(y)], inkRun[size_t(y)] - 1) << "row " << y << " smeared";
    }
  }
  EXPECT_EQ(lines, 2) << "an underline and a strikeout";
  EXPECT_LE(lineRows, 2 * std::max(1, int(std::ceil(1.5 * ScaleFactor())))) << "each about a pixel thick";
}
