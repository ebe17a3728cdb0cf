// What the strips and previews show, read back pixel by pixel.
#include <array>
#include <cstdlib>
#include <cstring>
#include <map>
#include <set>
#include <vector>

#include "color/hsv.h"
#include "dialog_fixture.h"
#include "platform/dialogs/fontdialog.h"
#include "platform/window/dc.h"
#include "res/icon_design.h"
#include "res/sample_text.h"
#include "strip_model.h"
#include "ui/render/strips.h"

namespace {

Rgb ExpectedColumn(int k, const ColorSlot& c, int x, int width) { return ToRgb(StripColumn(k, c, x, width)); }

// Whether `p` is a blend of `a` and `b`: every channel between theirs, as
// antialiased text blends its color with the background.
bool Between(const Rgb& p, const Rgb& a, const Rgb& b) {
  auto in = [](int v, int x, int y) { return v >= std::min(x, y) && v <= std::max(x, y); };
  return in(p.r, a.r, b.r) && in(p.g, a.g, b.g) && in(p.b, a.b, b.b);
}

class RenderTest : public MainDialogTest {
 protected:
  // Gives all six strips a client area of width x height.
  void ResizeStrips(int width, int height) {
    for (int k = 0; k < 6; ++k) {
      CWnd* strip = dlg->GetDlgItem(IDC_STRIP_RED + k);
      strip->MoveWindow(0, 0, width + 2, height + 2, TRUE);
    }
  }
  // Every pixel of both columns of each pair, top to bottom, must be the
  // column's color.
  void ExpectStrips(const ColorSlot& c, int width, int height, const char* what) {
    for (int k = 0; k < 6; ++k) {
      for (int x = 0; x < width; x += 2) {
        const Rgb want = ExpectedColumn(k, c, x, width);
        for (int px = x; px < std::min(x + 2, width); ++px) {
          for (int y = 0; y < height; ++y) {
            ASSERT_EQ(PixelAt(IDC_STRIP_RED + k, px, y), want)
                << what << " strip " << k << " width " << width << " at (" << px << ", " << y << ")";
          }
        }
      }
    }
  }
  std::set<std::pair<int, int>> PixelsOf(int id, Rgb color) {
    std::set<std::pair<int, int>> out;
    SIZE s = vtest::ClientSize(dlg.get(), id);
    for (int y = 0; y < s.cy; ++y)
      for (int x = 0; x < s.cx; ++x)
        if (PixelAt(id, x, y) == color) out.insert({x, y});
    return out;
  }
  std::map<std::pair<int, int>, Rgb> Snapshot(int id) {
    std::map<std::pair<int, int>, Rgb> out;
    SIZE s = vtest::ClientSize(dlg.get(), id);
    for (int y = 0; y < s.cy; ++y)
      for (int x = 0; x < s.cx; ++x) out[{x, y}] = PixelAt(id, x, y);
    return out;
  }
  // Pixels that differ from the box's background: the text's ink.
  std::set<std::pair<int, int>> InkOf(int id, Rgb background) {
    std::set<std::pair<int, int>> out;
    SIZE s = vtest::ClientSize(dlg.get(), id);
    for (int y = 0; y < s.cy; ++y)
      for (int x = 0; x < s.cx; ++x)
        if (PixelAt(id, x, y) != background) out.insert({x, y});
    return out;
  }
  // The longest run of ink along one row: an underline or strikeout runs on.
  static int LongestRow(const std::set<std::pair<int, int>>& ink) {
    std::map<int, int> perRow;
    for (auto [x, y] : ink) perRow[y]++;
    int longest = 0;
    for (auto [y, n] : perRow) longest = std::max(longest, n);
    return longest;
  }
  void ExpectNothingKept() {
    EXPECT_EQ(AfxPlatformState().liveDCs, 0);
    EXPECT_EQ(AfxPlatformState().livePens, 0);
  }
};

}  // namespace

TEST_F(RenderTest, StripColumnsForEachWidthAndSlot) {
  struct SlotCase {
    const char* name;
    ColorSlot color;
  };
  const SlotCase slots[] = {{"white", {255, 255, 255}}, {"black", {0, 0, 0}}, {"red typed as -F, 241", {241, 0, 0}}};
  for (int width : {141, 140, 5, 3, 2}) {
    ResizeStrips(width, 5);
    for (const SlotCase& sc : slots) {
      g_colors[2] = sc.color;
      dlg->DrawStrips(2);
      ExpectStrips(sc.color, width, 5, sc.name);
      ExpectNothingKept();
    }
  }
}

TEST_F(RenderTest, StripEndsAsTheGradientsPromise) {
  struct Case {
    int width;
    int lastX;
    int lastT;
  };
  // An odd width reaches 255 at its right edge; an even one stops short.
  for (const Case& c : {Case{141, 140, 255}, Case{140, 138, 253}, Case{5, 4, 255}, Case{3, 2, 255}, Case{2, 0, 0}}) {
    ResizeStrips(c.width, 3);
    g_colors[2] = ColorSlot{0, 0, 0};
    dlg->DrawStrips(2);
    EXPECT_EQ(PixelAt(IDC_STRIP_VAL, c.lastX, 0), (Rgb{c.lastT, c.lastT, c.lastT})) << "width " << c.width;
    EXPECT_EQ(PixelAt(IDC_STRIP_RED, 0, 2), (Rgb{0, 0, 0}));
  }
  ResizeStrips(141, 3);
  dlg->DrawStrips(0);  // white
  EXPECT_EQ(PixelAt(IDC_STRIP_RED, 0, 0), (Rgb{0, 255, 255}));
  EXPECT_EQ(PixelAt(IDC_STRIP_SAT, 140, 0), (Rgb{255, 0, 0}));
  EXPECT_EQ(PixelAt(IDC_STRIP_HUE, 70, 0), (Rgb{255, 255, 255}));
}

TEST_F(RenderTest, ASecondSlotPaintsOverTheFirstEverywhere) {
  dlg->DrawStrips(1);  // blue
  dlg->DrawStrips(4);  // red
  SIZE s = vtest::ClientSize(dlg.get(), IDC_STRIP_RED);
  ExpectStrips(g_colors[4], s.cx, s.cy, "second slot");
}

TEST_F(RenderTest, AOnePixelStripDrawsWithoutFailing) {
  ResizeStrips(1, 4);
  dlg->DrawStrips(0);
  EXPECT_EQ(PixelAt(IDC_STRIP_RED, 0, 3), (Rgb{0, 255, 255}));
  ExpectNothingKept();
}

TEST_F(RenderTest, PreviewsShowEachPaletteAfterStartUp) {
  dlg->Dispatch(WM_PAINT, 0, 0);
  struct Case {
    int id;
    Rgb back;
    Rgb text;
  };
  for (const Case& c : {Case{IDC_PREVIEW1, {255, 255, 255}, {0, 0, 0}}, Case{IDC_PREVIEW2, {0, 0, 255}, {255, 0, 0}},
                        Case{IDC_PREVIEW3, {0, 0, 0}, {255, 255, 255}}}) {
    SCOPED_TRACE(c.id);
    // Antialiased: the stems reach the text color, the edges blend it with
    // the background, and no other color appears.
    EXPECT_LE(NearestTo(c.id, RGB(c.text.r, c.text.g, c.text.b)), 8);
    auto ink = InkOf(c.id, c.back);
    ASSERT_GT(ink.size(), 40u);
    int minX = 1 << 20, minY = 1 << 20, maxY = 0;
    for (auto [x, y] : ink) {
      const Rgb p = PixelAt(c.id, x, y);
      ASSERT_TRUE(Between(p, c.back, c.text)) << p << " at (" << x << ", " << y << ")";
      minX = std::min(minX, x), minY = std::min(minY, y), maxY = std::max(maxY, y);
    }
    // The background is untouched outside the text's cells, which begin at
    // (10, 10) and are one line of the 12-pixel font high.
    EXPECT_GE(minX, 10);
    EXPECT_LE(minX, 13);
    EXPECT_GE(minY, 10);
    EXPECT_LE(minY, 16);
    EXPECT_LT(maxY, 10 + 2 * 12);
  }
  ExpectNothingKept();
}

TEST_F(RenderTest, ShowTextCheckBoxHidesAndRestoresTheText) {
  dlg->Dispatch(WM_PAINT, 0, 0);
  std::array<std::map<std::pair<int, int>, Rgb>, 3> before;
  for (int p = 0; p < 3; ++p) before[p] = Snapshot(IDC_PREVIEW1 + p);
  vtest::Click(dlg.get(), IDC_SHOWTEXT);
  EXPECT_FALSE(vtest::Checked(dlg.get(), IDC_SHOWTEXT));
  for (int id : {IDC_PREVIEW1, IDC_PREVIEW2, IDC_PREVIEW3}) {
    SIZE s = vtest::ClientSize(dlg.get(), id);
    Rgb back = PixelAt(id, 0, 0);
    EXPECT_EQ(PixelsOf(id, back).size(), size_t(s.cx) * size_t(s.cy)) << "box " << id << " is flat";
  }
  vtest::Click(dlg.get(), IDC_SHOWTEXT);
  for (int p = 0; p < 3; ++p) EXPECT_EQ(Snapshot(IDC_PREVIEW1 + p), before[p]) << "box " << p;
  ExpectNothingKept();
}

TEST_F(RenderTest, FontDialogCancelKeepsTheFontInUse) {
  dlg->Dispatch(WM_PAINT, 0, 0);
  for (bool chosenBefore : {false, true}) {
    if (chosenBefore) {
      vtest::AnswerNextFontDialog("IPAPGothic", 24, false, false);
      vtest::Click(dlg.get(), IDC_FONT);
      ASSERT_NE(dlg->SampleFont(), nullptr);
    }
    auto before = Snapshot(IDC_PREVIEW1);
    const CFont* font = dlg->SampleFont();
    LOGFONT lf = dlg->SampleLogFont();
    vtest::AnswerNextFontDialog("", 0, false, false);
    vtest::Click(dlg.get(), IDC_FONT);
    EXPECT_EQ(dlg->SampleFont(), font) << "after a choice: " << chosenBefore;
    EXPECT_EQ(std::memcmp(&lf, &dlg->SampleLogFont(), sizeof lf), 0) << "after a choice: " << chosenBefore;
    EXPECT_EQ(Snapshot(IDC_PREVIEW1), before) << "after a choice: " << chosenBefore;
  }
}

// The dialog opens on the font the previews use: the default one first, then
// the last one chosen. Also run under a Japanese locale, where the toolkit
// lists families by their Japanese names.
TEST_F(RenderTest, FontDialogOpensOnTheFontInUse) {
  const int defaultPixels = -dlg->SampleLogFont().lfHeight;
  ASSERT_GT(defaultPixels, 0);
  vtest::AnswerNextFontDialog("IPAGothic", 20, false, false);
  vtest::Click(dlg.get(), IDC_FONT);
  EXPECT_EQ(vtest::LastFontDialogStart().family, vtest::ListedFamily("IPAPGothic"));
  EXPECT_EQ(vtest::LastFontDialogStart().pixelSize, defaultPixels);
  vtest::AnswerNextFontDialog("", 0, false, false);
  vtest::Click(dlg.get(), IDC_FONT);
  EXPECT_EQ(vtest::LastFontDialogStart().family, vtest::ListedFamily("IPAGothic"));
  EXPECT_EQ(vtest::LastFontDialogStart().pixelSize, 20);
}

// Each lfQuality smooths as it promises: DEFAULT_QUALITY as the desktop's
// fontconfig says, the others whatever it says (subpixel only where it
// names an order). Also run on a desktop that keeps text aliased and names
// an RGB order (tests/fontconfig/aliased_rgb.conf).
TEST_F(RenderTest, FontQualityChoosesTheSmoothing) {
  enum Smoothing { Aliased, Grayscale, Subpixel };
  const char* desktop = std::getenv("VELORIN_TEST_DESKTOP_FONTS");
  const bool aliasedRgb = desktop != nullptr && std::strcmp(desktop, "aliased-rgb") == 0;
  struct Row {
    const char* name;
    BYTE quality;
    Smoothing onThisDesktop;  // antialiased, no subpixel order
    Smoothing onAliasedRgb;
  };
  const Row rows[] = {
      {"DEFAULT_QUALITY", DEFAULT_QUALITY, Grayscale, Aliased},
      {"NONANTIALIASED_QUALITY", NONANTIALIASED_QUALITY, Aliased, Aliased},
      {"ANTIALIASED_QUALITY", ANTIALIASED_QUALITY, Grayscale, Grayscale},
      {"CLEARTYPE_QUALITY", CLEARTYPE_QUALITY, Grayscale, Subpixel},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    LOGFONT lf = dlg->SampleLogFont();
    lf.lfHeight = -16;
    lf.lfQuality = row.quality;
    CFont font;
    font.CreateFontIndirect(&lf);
    CWnd* box = dlg->GetDlgItem(IDC_PREVIEW1);
    CDC* dc = box->GetDC();
    dc->FillSolidRect(0, 0, 400, 400, RGB(255, 255, 255));
    dc->SetTextColor(RGB(0, 0, 0));
    CFont* previous = dc->SelectObject(&font);
    dc->TextOut(10, 10, g_sampleText);
    dc->SelectObject(previous);
    box->ReleaseDC(dc);

    int black = 0, grey = 0, colored = 0;
    for (auto& [at, c] : Snapshot(IDC_PREVIEW1)) {
      if (c.r != c.g || c.g != c.b) {
        ++colored;
      } else if (c.r == 0) {
        ++black;
      } else if (c.r != 255) {
        ++grey;
      }
    }
    EXPECT_GT(black, 5) << "the stems in the text color";
    switch (aliasedRgb ? row.onAliasedRgb : row.onThisDesktop) {
      case Aliased: EXPECT_EQ(grey + colored, 0); break;
      case Grayscale:
        EXPECT_GT(grey, 20);
        EXPECT_EQ(colored, 0);
        break;
      case Subpixel: EXPECT_GT(colored, 20) << "color fringes"; break;
    }
  }
  ExpectNothingKept();
}

// Subpixel smoothing in the desktop's order (run once per order, on a
// desktop that names it: see tests/CMakeLists.txt). Each channel of a pixel
// is the coverage of its own subpixel, so in the order R, G, B from left to
// right the blue channel's ink lies two thirds of a pixel left of the red
// one's, and the other way round in B, G, R; VRGB and VBGR lean the same
// ways from top to bottom. A swapped or turned order leans wrongly.
TEST_F(RenderTest, SubpixelTextLeansTheWayOfTheOrder) {
  const char* order = std::getenv("VELORIN_TEST_SUBPIXEL_ORDER");
  if (order == nullptr) GTEST_SKIP() << "runs on a desktop that names a subpixel order";
  struct Lean {
    const char* order;
    double x, y;  // blue's ink less red's, in pixels, along each axis
  };
  const Lean leans[] = {{"rgb", -2.0 / 3, 0}, {"bgr", 2.0 / 3, 0}, {"vrgb", 0, -2.0 / 3}, {"vbgr", 0, 2.0 / 3}};
  const Lean* want = nullptr;
  for (const Lean& l : leans) {
    if (std::strcmp(l.order, order) == 0) want = &l;
  }
  ASSERT_NE(want, nullptr) << order;

  LOGFONT lf = dlg->SampleLogFont();
  lf.lfHeight = -24;
  lf.lfQuality = CLEARTYPE_QUALITY;
  CFont font;
  font.CreateFontIndirect(&lf);
  CWnd* box = dlg->GetDlgItem(IDC_PREVIEW1);
  CDC* dc = box->GetDC();
  dc->FillSolidRect(0, 0, 400, 400, RGB(255, 255, 255));
  dc->SetTextColor(RGB(0, 0, 0));
  CFont* previous = dc->SelectObject(&font);
  dc->TextOut(10, 10, g_sampleText);
  dc->SelectObject(previous);
  box->ReleaseDC(dc);

  // The centre of each channel's ink (how far it falls short of white).
  double red[3] = {0, 0, 0}, blue[3] = {0, 0, 0};  // weight, x, y
  int colored = 0;
  for (auto& [at, c] : Snapshot(IDC_PREVIEW1)) {
    const double r = 255 - c.r, b = 255 - c.b;
    red[0] += r, red[1] += r * at.first, red[2] += r * at.second;
    blue[0] += b, blue[1] += b * at.first, blue[2] += b * at.second;
    colored += c.r != c.g || c.g != c.b;
  }
  ASSERT_GT(colored, 20) << "color fringes";
  ASSERT_GT(red[0], 0);
  ASSERT_GT(blue[0], 0);
  const double leanX = blue[1] / blue[0] - red[1] / red[0];
  const double leanY = blue[2] / blue[0] - red[2] / red[0];
  // The glyphs' filtering blurs the lean a little, never turns it.
  EXPECT_NEAR(leanX, want->x, 0.25) << "blue's ink less red's, left to right";
  EXPECT_NEAR(leanY, want->y, 0.25) << "blue's ink less red's, top to bottom";
  ExpectNothingKept();
}

// The font dialog's color belongs to its effects; the previews never take it.
TEST_F(RenderTest, FontDialogOffersAColorWithItsEffectsOnly) {
  for (DWORD flags : {CF_SCREENFONTS | CF_EFFECTS, CF_SCREENFONTS}) {
    LOGFONT lf = dlg->SampleLogFont();
    CFontDialog fontDialog(&lf, flags, nullptr, nullptr);
    vtest::AnswerNextFontDialog("IPAPGothic", 16, false, false, RGB(128, 0, 128));
    ASSERT_EQ(fontDialog.DoModal(), IDOK);
    EXPECT_EQ(fontDialog.GetColor(), (flags & CF_EFFECTS) ? RGB(128, 0, 128) : RGB(0, 0, 0)) << flags;
  }
}

TEST_F(RenderTest, FontDialogEffectsShowInAllBoxesAndReplaceTheOldFont) {
  dlg->Dispatch(WM_PAINT, 0, 0);
  // The default font's description draws what the default font draws.
  std::array<std::map<std::pair<int, int>, Rgb>, 3> plain;
  for (int p = 0; p < 3; ++p) plain[p] = Snapshot(IDC_PREVIEW1 + p);

  vtest::AnswerNextFontDialog("IPAPGothic", 12, true, false);
  vtest::Click(dlg.get(), IDC_FONT);
  ASSERT_NE(dlg->SampleFont(), nullptr);
  EXPECT_EQ(dlg->SampleLogFont().lfUnderline, 1);
  EXPECT_EQ(AfxPlatformState().liveFonts, 1);
  for (int p = 0; p < 3; ++p) {
    // Underlined: more ink, and a row where it runs on.
    const Rgb back = ToRgb(RGB(g_colors[p].red, g_colors[p].green, g_colors[p].blue));
    size_t before = 0;
    for (auto& [at, c] : plain[p]) before += c != back;
    const auto now = InkOf(IDC_PREVIEW1 + p, back);
    EXPECT_GT(now.size(), before) << "box " << p;
    EXPECT_GT(LongestRow(now), 50) << "underline in box " << p;
  }

  // Struck out, with a color chosen in the dialog: each box still holds only
  // its own background and text colors and their blends.
  vtest::AnswerNextFontDialog("IPAPGothic", 12, false, true, RGB(0, 128, 0));
  vtest::Click(dlg.get(), IDC_FONT);
  EXPECT_EQ(dlg->SampleLogFont().lfStrikeOut, 1);
  EXPECT_EQ(dlg->SampleLogFont().lfUnderline, 0);
  EXPECT_EQ(AfxPlatformState().liveFonts, 1) << "the first font object is deleted";
  for (int p = 0; p < 3; ++p) {
    const Rgb back = ToRgb(RGB(g_colors[p].red, g_colors[p].green, g_colors[p].blue));
    const Rgb text = ToRgb(RGB(g_colors[p + 3].red, g_colors[p + 3].green, g_colors[p + 3].blue));
    auto shown = Snapshot(IDC_PREVIEW1 + p);
    for (auto& [at, c] : shown) {
      EXPECT_TRUE(Between(c, back, text)) << "box " << p << " at (" << at.first << ", " << at.second << ") " << c;
    }
    EXPECT_GT(LongestRow(InkOf(IDC_PREVIEW1 + p, back)), 50) << "strikeout in box " << p;
  }
  for (int slot = 0; slot < 6; ++slot) EXPECT_EQ(g_colors[slot], kInitialColors[slot]) << slot;
  ExpectNothingKept();
}

TEST_F(RenderTest, ALargeFontIsCutAtTheBoxEdge) {
  dlg->Dispatch(WM_PAINT, 0, 0);
  vtest::AnswerNextFontDialog("IPAPGothic", 90, false, false);
  vtest::Click(dlg.get(), IDC_FONT);
  SIZE s = vtest::ClientSize(dlg.get(), IDC_PREVIEW1);
  auto text = PixelsOf(IDC_PREVIEW1, Rgb{0, 0, 0});
  bool reachesRight = false, reachesBottom = false;
  for (auto [x, y] : text) {
    reachesRight |= x == s.cx - 1;
    reachesBottom |= y == s.cy - 1;
  }
  EXPECT_TRUE(reachesRight || reachesBottom);
  // Its neighbour repaints with the same font and keeps its background.
  EXPECT_EQ(PixelAt(IDC_PREVIEW2, 0, 0), (Rgb{0, 0, 255}));
}

// Running the dialog again starts over with no chosen font, and the font of
// the earlier run is given back, not left behind.
TEST_F(RenderTest, ASecondRunGivesBackTheFontOfTheFirst) {
  const int fontsBefore = AfxPlatformState().liveFonts;
  vtest::AnswerNextFontDialog("IPAPGothic", 20, false, false);
  vtest::Click(dlg.get(), IDC_FONT);
  ASSERT_NE(dlg->SampleFont(), nullptr);
  EXPECT_EQ(AfxPlatformState().liveFonts, fontsBefore + 1);
  dlg->DestroyWindow();
  ASSERT_TRUE(dlg->CreateModeless());
  EXPECT_EQ(dlg->SampleFont(), nullptr);
  EXPECT_EQ(AfxPlatformState().liveFonts, fontsBefore);
}

TEST_F(RenderTest, PaintHandlersGiveBackEveryDeviceContextAndPen) {
  dlg->Dispatch(WM_PAINT, 0, 0);
  ExpectNothingKept();
  dlg->DrawPreview(IDC_PREVIEW3, 2);
  dlg->DrawStrips(5);
  ExpectNothingKept();
  vtest::AnswerNextFontDialog("IPAPGothic", 20, false, false);
  vtest::Click(dlg.get(), IDC_FONT);
  ExpectNothingKept();
}

// Minimized, the paint handler draws the icon in the middle of the dialog's
// client area and still repaints the previews and strips.
TEST_F(RenderTest, AMinimizedDialogPaintsItsIconInTheMiddle) {
  const std::vector<std::uint32_t> icon = IconDesignPixels(32);
  ASSERT_EQ(icon.size(), 32u * 32u);
  auto iconShown = [&] {
    RECT client;
    dlg->GetClientRect(&client);
    const int x0 = (client.right - 32 + 1) / 2, y0 = (client.bottom - 32 + 1) / 2;
    int opaque = 0, matching = 0;
    for (int y = 0; y < 32; ++y) {
      for (int x = 0; x < 32; ++x) {
        const std::uint32_t argb = icon[std::size_t(y * 32 + x)];
        if ((argb >> 24) != 0xFF) continue;
        ++opaque;
        const COLORREF want = RGB((argb >> 16) & 0xFF, (argb >> 8) & 0xFF, argb & 0xFF);
        if (vtest::Pixel(dlg.get(), 0, x0 + x, y0 + y) == want) ++matching;
      }
    }
    return opaque > 0 && matching == opaque;
  };

  dlg->Dispatch(WM_PAINT, 0, 0);
  EXPECT_FALSE(dlg->IsIconic());
  EXPECT_FALSE(iconShown()) << "a restored window shows no icon";

  vtest::Minimize(dlg.get(), true);
  ASSERT_TRUE(dlg->IsIconic());
  // Clear the previews so that their repaint shows.
  for (int id : {IDC_PREVIEW1, IDC_PREVIEW2, IDC_PREVIEW3}) {
    CDC* dc = dlg->GetDlgItem(id)->GetDC();
    dc->FillSolidRect(0, 0, 200, 200, RGB(1, 2, 3));
    dlg->GetDlgItem(id)->ReleaseDC(dc);
  }
  dlg->Dispatch(WM_PAINT, 0, 0);
  EXPECT_TRUE(iconShown());
  EXPECT_EQ(PixelAt(IDC_PREVIEW1, 0, 0), (Rgb{255, 255, 255}));
  EXPECT_EQ(PixelAt(IDC_PREVIEW2, 0, 0), (Rgb{0, 0, 255}));
  EXPECT_EQ(PixelAt(IDC_PREVIEW3, 0, 0), (Rgb{0, 0, 0}));
  ExpectNothingKept();
  vtest::Minimize(dlg.get(), false);
  EXPECT_FALSE(dlg->IsIconic());
}
