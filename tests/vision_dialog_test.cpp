// The 見え方 group and the pass bands of the main dialog: previews, labels and
// 調整 for the vision chosen, and under each bar a band that shows, column by
// column, the verdict of the strip's color above it.
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "color/contrast.h"
#include "color/vision.h"
#include "dialog_fixture.h"
#include "platform/base/winmsg.h"
#include "platform/testing/desktop_testing.h"
#include "platform/session/screen.h"
#include "param_name.h"
#include "screen_pick.h"
#include "strip_model.h"
#include "tests/vision_reference.h"

namespace {

const int kStrips[] = {IDC_STRIP_RED, IDC_STRIP_GREEN, IDC_STRIP_BLUE, IDC_STRIP_HUE, IDC_STRIP_SAT, IDC_STRIP_VAL};
const int kBands[] = {IDC_BAND_RED, IDC_BAND_GREEN, IDC_BAND_BLUE, IDC_BAND_HUE, IDC_BAND_SAT, IDC_BAND_VAL};
const int kBars[] = {IDC_SB_RED, IDC_SB_GREEN, IDC_SB_BLUE, IDC_SB_HUE, IDC_SB_SAT, IDC_SB_VAL};

int VisionRadio(Vision v) { return IDC_VISION_NORMAL + int(v); }

class VisionDialogTest : public MainDialogTest {
 protected:
  ColorSlot PreviewPixel(int palette, int x, int y) const {
    const Rgb c = PixelAt(IDC_PREVIEW1 + palette, x, y);
    return ColorSlot{c.r, c.g, c.b};
  }
  // Every band column against the verdict of the strip's pixel above it,
  // judged by the independent reading against `other` (the current palette's
  // other color, as drawn): AAA fills the band, AA its lower half, a failing
  // color leaves it empty. Returns how many columns of each verdict it saw.
  std::vector<int> ExpectBandsFollowStrips(const ColorSlot& other, Vision vision, bool large, const char* what) {
    std::vector<int> seen(3, 0);
    const double aa = large ? 3.0 : 4.5, aaa = large ? 4.5 : 7.0;
    for (int k = 0; k < 6; ++k) {
      const SIZE strip = vtest::ClientSize(dlg.get(), kStrips[k]);
      const SIZE band = vtest::ClientSize(dlg.get(), kBands[k]);
      EXPECT_EQ(band.cx, strip.cx) << "band " << k << " spans the strip's columns";
      EXPECT_GE(band.cy, 2);
      for (int x = 0; x < strip.cx; ++x) {
        const Rgb s = PixelAt(kStrips[k], x, 0);
        const double ratio = vision_reference::Lesser(ColorSlot{s.r, s.g, s.b}, other, vision);
        if (std::abs(ratio - aa) < 1e-9 || std::abs(ratio - aaa) < 1e-9) continue;
        const int level = ratio >= aaa ? 2 : ratio >= aa ? 1 : 0;
        ++seen[size_t(level)];
        const bool top = PixelAt(kBands[k], x, 0).r < 128;
        const bool bottom = PixelAt(kBands[k], x, band.cy - 1).r < 128;
        EXPECT_EQ(top, level == 2) << what << ": band " << k << " column " << x << " ratio " << ratio;
        EXPECT_EQ(bottom, level >= 1) << what << ": band " << k << " column " << x << " ratio " << ratio;
        if (top != (level == 2) || bottom != (level >= 1)) return seen;  // one report per band is enough
      }
    }
    return seen;
  }
  // The other color of the current slot's palette.
  static ColorSlot Other() {
    const int palette = g_curSlot % 3;
    const ColorSlot& c = g_colors[g_curSlot >= 3 ? palette : palette + 3];
    return c;
  }
};

struct BandCase {
  int slotRadio;
  Vision vision;
};

class BandColumnsTest : public VisionDialogTest, public ::testing::WithParamInterface<BandCase> {};

}  // namespace

// For a text slot and a background slot, in 通常, P型 and 全員: every column
// of every band tells the strip's color's verdict, and the sample meets all
// three verdicts.
TEST_P(BandColumnsTest, EachColumnJudgesTheStripPixelAboveIt) {
  // Palette 2: #204080 text on #E8E0B0, where the bars cross both
  // thresholds.
  Store(SLOT_PALETTE2, ColorSlot{0xE8, 0xE0, 0xB0});
  Store(SLOT_TEXT2, ColorSlot{0x20, 0x40, 0x80});
  vtest::Click(dlg.get(), GetParam().slotRadio);
  vtest::Click(dlg.get(), VisionRadio(GetParam().vision));
  const std::vector<int> seen = ExpectBandsFollowStrips(Other(), GetParam().vision, false, "after selection");
  EXPECT_GT(seen[0], 0) << "failing columns";
  EXPECT_GT(seen[1], 0) << "AA columns";
  EXPECT_GT(seen[2], 0) << "AAA columns";
}

INSTANTIATE_TEST_SUITE_P(SlotsAndVisions, BandColumnsTest,
                         ::testing::Values(BandCase{IDC_RADIO_TEXT2, Vision::Normal},
                                           BandCase{IDC_RADIO_TEXT2, Vision::Protan},
                                           BandCase{IDC_RADIO_TEXT2, Vision::Everyone},
                                           BandCase{IDC_RADIO_PALETTE2, Vision::Normal},
                                           BandCase{IDC_RADIO_PALETTE2, Vision::Protan},
                                           BandCase{IDC_RADIO_PALETTE2, Vision::Everyone}));

// Each way the strips' color, the other color, the font or the vision
// changes, the bands follow.
class BandChangeTest;

struct BandChange {
  const char* name;
  std::function<void(BandChangeTest*)> change;
  bool large;
};

class BandChangeTest : public VisionDialogTest, public ::testing::WithParamInterface<BandChange> {
 public:
  using VisionDialogTest::dlg;
  using VisionDialogTest::TypeInto;
};

TEST_P(BandChangeTest, BandsFollow) {
  GetParam().change(this);
  ExpectBandsFollowStrips(Other(), dlg->VisionInUse(), GetParam().large, GetParam().name);
}

const BandChange kBandChanges[] = {
    {"value bar of text 2 dragged",
     [](BandChangeTest* t) {
       vtest::Click(t->dlg.get(), IDC_RADIO_TEXT2);
       t->dlg->Dispatch(WM_HSCROLL, WPARAM(SB_THUMBTRACK) | (WPARAM(140) << 16), LPARAM(t->dlg->GetDlgItem(IDC_SB_VAL)));
     },
     false},
    {"typed into background 1", [](BandChangeTest* t) { t->TypeInto(IDC_HEX_PALETTE1, "#7F3FA0"); }, false},
    {"vision changed with text 2 current",
     [](BandChangeTest* t) {
       vtest::Click(t->dlg.get(), IDC_RADIO_TEXT2);
       vtest::Click(t->dlg.get(), IDC_VISION_DEUTAN);
     },
     false},
    {"調整 of palette 2 while its background is current",
     [](BandChangeTest* t) {
       vtest::Click(t->dlg.get(), IDC_RADIO_PALETTE2);
       vtest::Click(t->dlg.get(), IDC_VISION_PROTAN);
       vtest::Click(t->dlg.get(), IDC_ADJUST2);
     },
     false},
    {"middle color behind text 2",
     [](BandChangeTest* t) {
       vtest::Click(t->dlg.get(), IDC_RADIO_TEXT2);
       vtest::Click(t->dlg.get(), IDC_MIDCOLOR);
     },
     false},
    {"a large font",
     [](BandChangeTest* t) {
       vtest::Click(t->dlg.get(), IDC_RADIO_TEXT2);
       vtest::AnswerNextFontDialog("DejaVu Sans", 24, false, false);
       vtest::Click(t->dlg.get(), IDC_FONT);
       vtest::Activate(t->dlg.get());
     },
     true},
    {"picked from the screen for text 1 in tritan",
     [](BandChangeTest* t) {
       vtest::Click(t->dlg.get(), IDC_VISION_TRITAN);
       vtest::Click(t->dlg.get(), IDC_RADIO_TEXT1);
       PickFromPlainScreen(t->dlg.get(), RGB(0x20, 0x90, 0x90));
     },
     false},
    {"全員 chosen with text 2 current",
     [](BandChangeTest* t) {
       vtest::Click(t->dlg.get(), IDC_RADIO_TEXT2);
       vtest::Click(t->dlg.get(), IDC_VISION_EVERYONE);
     },
     false},
};

INSTANTIATE_TEST_SUITE_P(Changes, BandChangeTest, ::testing::ValuesIn(kBandChanges),
                         [](const ::testing::TestParamInfo<BandChange>& info) { return ParamName(info.param.name); });

// While the strips show palette 2's background, 中間色 changes it without
// redrawing the strips: the bands keep judging what the strips show.
TEST_F(VisionDialogTest, BandsJudgeWhatTheStripsShow) {
  vtest::Click(dlg.get(), IDC_RADIO_PALETTE2);
  vtest::Click(dlg.get(), IDC_MIDCOLOR);
  EXPECT_EQ(g_colors[SLOT_PALETTE2], (ColorSlot{127, 127, 127}));
  ExpectBandsFollowStrips(Other(), Vision::Normal, false, "after 中間色");
  // The red strip still runs from the old blue.
  EXPECT_EQ(PixelAt(IDC_STRIP_RED, 0, 0), (Rgb{0, 0, 255}));
}

// A band tells assistive technology the bar's values that pass.
TEST_F(VisionDialogTest, BandDescriptionsNameThePassingRanges) {
  // Black text on white: the red bar passes from 0 up, AAA for less.
  vtest::Click(dlg.get(), IDC_RADIO_TEXT1);
  auto last = [](double threshold) {
    int t = 0;
    while (t < 255 && vision_reference::Ratio({t + 1, 0, 0}, {255, 255, 255}) >= threshold) ++t;
    return t;
  };
  char want[64];
  std::snprintf(want, sizeof want, "AA 0～%d、AAA 0～%d", last(4.5), last(7.0));
  EXPECT_EQ(vtest::Accessible(dlg.get(), IDC_BAND_RED).description, want);
  EXPECT_EQ(vtest::Accessible(dlg.get(), IDC_BAND_RED).name, "Red の合否");
  // Hue and saturation of black change nothing: every value passes.
  EXPECT_EQ(vtest::Accessible(dlg.get(), IDC_BAND_HUE).description, "AA 0～255、AAA 0～255");

  // Grey text on the same grey: no value of the blue bar passes. #767676
  // reaches 4.5 against both black and white.
  TypeInto(IDC_HEX_PALETTE3, "#767676");
  TypeInto(IDC_HEX_TEXT3, "#767676");
  EXPECT_EQ(vtest::Accessible(dlg.get(), IDC_BAND_BLUE).description, "なし");
  // Two runs: dark and light greys pass, the middle fails.
  EXPECT_EQ(vtest::Accessible(dlg.get(), IDC_BAND_VAL).description.rfind("AA 0～", 0), 0u);
  EXPECT_NE(vtest::Accessible(dlg.get(), IDC_BAND_VAL).description.find("・"), std::string::npos)
      << vtest::Accessible(dlg.get(), IDC_BAND_VAL).description;
}

// The radio buttons start at 通常, are a group of their own beside the slot
// buttons, and take the arrow keys among themselves.
TEST_F(VisionDialogTest, VisionRadiosAreAGroupOfTheirOwn) {
  EXPECT_TRUE(vtest::Checked(dlg.get(), IDC_VISION_NORMAL));
  EXPECT_EQ(dlg->VisionInUse(), Vision::Normal);
  vtest::Click(dlg.get(), IDC_VISION_PROTAN);
  EXPECT_TRUE(vtest::Checked(dlg.get(), IDC_VISION_PROTAN));
  EXPECT_FALSE(vtest::Checked(dlg.get(), IDC_VISION_NORMAL));
  EXPECT_TRUE(vtest::Checked(dlg.get(), IDC_RADIO_PALETTE1)) << "the slot stays selected";
  vtest::Click(dlg.get(), IDC_RADIO_TEXT3);
  EXPECT_TRUE(vtest::Checked(dlg.get(), IDC_VISION_PROTAN)) << "and the vision with it";
  EXPECT_EQ(g_curSlot, SLOT_TEXT3);

  vtest::Focus(dlg.get(), IDC_VISION_PROTAN);
  vtest::Press(vtest::Key::Right);
  EXPECT_EQ(vtest::FocusedId(), IDC_VISION_DEUTAN);
  EXPECT_TRUE(vtest::Checked(dlg.get(), IDC_VISION_DEUTAN));
  EXPECT_EQ(dlg->VisionInUse(), Vision::Deutan);
  EXPECT_TRUE(vtest::Checked(dlg.get(), IDC_RADIO_TEXT3));
  vtest::Press(vtest::Key::Right);
  vtest::Press(vtest::Key::Right);
  EXPECT_TRUE(vtest::Checked(dlg.get(), IDC_VISION_EVERYONE)) << "the last of the group";
  EXPECT_FALSE(vtest::Checked(dlg.get(), IDC_RADIO_PALETTE1));

  const std::vector<std::string> texts = vtest::ControlTexts(dlg.get());
  ASSERT_EQ(texts.size(), 66u);
  EXPECT_EQ(texts[54], "見え方");
  EXPECT_EQ(texts[55], "通常");
  EXPECT_EQ(texts[56], "P型 (1型)");
  EXPECT_EQ(texts[57], "D型 (2型)");
  EXPECT_EQ(texts[58], "T型 (3型)");
  EXPECT_EQ(texts[59], "全員");

  // 全員 is the last of the group: Right from T型 reaches it, and its name
  // is its text.
  vtest::Click(dlg.get(), IDC_VISION_TRITAN);
  vtest::Focus(dlg.get(), IDC_VISION_TRITAN);
  vtest::Press(vtest::Key::Right);
  EXPECT_EQ(vtest::FocusedId(), IDC_VISION_EVERYONE);
  EXPECT_TRUE(vtest::Checked(dlg.get(), IDC_VISION_EVERYONE));
  EXPECT_EQ(dlg->VisionInUse(), Vision::Everyone);
  EXPECT_EQ(vtest::Accessible(dlg.get(), IDC_VISION_EVERYONE).name, "全員");
}

// In P型 the previews draw both colors as protanopes see them, each label
// judges the lesser ratio and its description gives both.
TEST_F(VisionDialogTest, PreviewsAndLabelsShowTheVisionChosen) {
  Store(SLOT_PALETTE1, ColorSlot{0, 0, 0});
  Store(SLOT_TEXT1, ColorSlot{255, 0, 0});
  Store(SLOT_PALETTE2, ColorSlot{255, 0, 0});
  EXPECT_EQ(Text(IDC_CONTRAST1), "5.25:1 AA");
  EXPECT_EQ(vtest::Accessible(dlg.get(), IDC_CONTRAST1).description, "");
  const std::string normalPreview = vtest::Accessible(dlg.get(), IDC_PREVIEW1).description;
  EXPECT_EQ(normalPreview, "背景 #000000、文字 #FF0000、5.25:1 AA");

  struct Row {
    Vision vision;
    const char* label;
    const char* description;
    const char* preview;
  };
  const Row rows[] = {
      {Vision::Protan, "3.08:1 不可", "通常 5.25:1 AA、P型 3.08:1 不可",
       "背景 #000000、文字 #FF0000、3.08:1 不可、P型の見え方"},
      {Vision::Deutan, "5.25:1 AA", "通常 5.25:1 AA、D型 6.41:1 AA", "背景 #000000、文字 #FF0000、5.25:1 AA、D型の見え方"},
      {Vision::Normal, "5.25:1 AA", "", "背景 #000000、文字 #FF0000、5.25:1 AA"},
      // For everyone: the least of the four, each listed; the preview shows
      // the real colors.
      {Vision::Everyone, "3.08:1 不可", "通常 5.25:1 AA、P型 3.08:1 不可、D型 6.41:1 AA、T型 5.36:1 AA",
       "背景 #000000、文字 #FF0000、3.08:1 不可"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(int(row.vision));
    vtest::Click(dlg.get(), VisionRadio(row.vision));
    EXPECT_EQ(Text(IDC_CONTRAST1), row.label);
    EXPECT_EQ(vtest::Accessible(dlg.get(), IDC_CONTRAST1).description, row.description);
    EXPECT_EQ(vtest::ToolTip(dlg.get(), IDC_CONTRAST1), row.description);
    EXPECT_EQ(vtest::Accessible(dlg.get(), IDC_PREVIEW1).description, row.preview);
    // Preview 2's background is red, drawn as the vision sees it; the
    // stored colors never change.
    const ColorSlot seen = SimulateVision(ColorSlot{255, 0, 0}, row.vision);
    EXPECT_EQ(PreviewPixel(1, 1, 1), seen);
    EXPECT_EQ(g_colors[SLOT_PALETTE2], (ColorSlot{255, 0, 0}));
  }
  vtest::Click(dlg.get(), IDC_VISION_PROTAN);
  const ColorSlot protanRed = PreviewPixel(1, 1, 1);
  EXPECT_LE(std::abs(protanRed.red - 0x5E), 1);
  EXPECT_LE(std::abs(protanRed.blue - 0x0C), 1);
}

// In P型 the strips keep showing the real colors, pixel for pixel.
TEST_F(VisionDialogTest, StripsShowTheRealColorsInEveryVision) {
  vtest::Click(dlg.get(), IDC_RADIO_TEXT2);
  for (Vision vision : {Vision::Protan, Vision::Tritan}) {
    vtest::Click(dlg.get(), VisionRadio(vision));
    for (int k = 0; k < 6; ++k) {
      const SIZE s = vtest::ClientSize(dlg.get(), kStrips[k]);
      for (int x = 0; x < s.cx; ++x) {
        for (int y = 0; y < s.cy; ++y) {
          ASSERT_EQ(PixelAt(kStrips[k], x, y), ToRgb(StripColumn(k, g_colors[SLOT_TEXT2], x, s.cx)))
              << "strip " << k << " at " << x << ", " << y;
        }
      }
    }
  }
}

// 調整 in P型: red on black, 3.08 for protans, becomes a lighter red that
// passes for both; where nothing of the hue passes, the best there is.
TEST_F(VisionDialogTest, AdjustReachesAAForTheVisionChosen) {
  Store(SLOT_PALETTE1, ColorSlot{0, 0, 0});
  Store(SLOT_TEXT1, ColorSlot{255, 0, 0});
  vtest::Click(dlg.get(), IDC_VISION_PROTAN);
  vtest::Click(dlg.get(), IDC_ADJUST1);
  EXPECT_EQ(Text(IDC_HEX_TEXT1), "#FF5050");
  EXPECT_EQ(Text(IDC_CONTRAST1), "4.54:1 AA");

  // Grey on #BB6600: no color of the hue passes for protans.
  Store(SLOT_PALETTE3, ColorSlot{0xBB, 0x66, 0x00});
  Store(SLOT_TEXT3, ColorSlot{0x80, 0x80, 0x80});
  vtest::Click(dlg.get(), IDC_ADJUST3);
  EXPECT_EQ(Text(IDC_HEX_TEXT3), "#040000");
  EXPECT_EQ(Text(IDC_CONTRAST3), "4.24:1 不可");
  vtest::Click(dlg.get(), IDC_ADJUST3);
  EXPECT_EQ(Text(IDC_HEX_TEXT3), "#040000") << "nothing better: left alone";
}

// The bands sit under their bars, over the strips' columns, inside the
// settings group; the dialog grew by the 見え方 group only.
TEST_F(VisionDialogTest, BandsLieUnderTheirBars) {
  for (int k = 0; k < 6; ++k) {
    SCOPED_TRACE(k);
    RECT strip, bar, band;
    dlg->GetDlgItem(kStrips[k])->GetWindowRect(&strip);
    dlg->GetDlgItem(kBars[k])->GetWindowRect(&bar);
    dlg->GetDlgItem(kBands[k])->GetWindowRect(&band);
    EXPECT_EQ(band.left, strip.left);
    EXPECT_EQ(band.right, strip.right);
    EXPECT_GE(band.top, bar.bottom);
    EXPECT_LE(band.top - bar.bottom, 2);
  }
  RECT contrast, normal;
  dlg->GetDlgItem(IDC_ADJUST1)->GetWindowRect(&contrast);
  dlg->GetDlgItem(IDC_VISION_NORMAL)->GetWindowRect(&normal);
  EXPECT_GT(normal.top, contrast.bottom);
}

// 全員 stands after T型 in the 見え方 row, as high and as wide as 通常 (two
// characters each), inside the window, which keeps its size.
TEST_F(VisionDialogTest, EveryoneStandsAfterTritanInTheRow) {
  RECT normal, tritan, everyone, window;
  dlg->GetDlgItem(IDC_VISION_NORMAL)->GetWindowRect(&normal);
  dlg->GetDlgItem(IDC_VISION_TRITAN)->GetWindowRect(&tritan);
  dlg->GetDlgItem(IDC_VISION_EVERYONE)->GetWindowRect(&everyone);
  dlg->GetWindowRect(&window);
  EXPECT_EQ(everyone.top, tritan.top);
  EXPECT_EQ(everyone.bottom, tritan.bottom);
  EXPECT_GT(everyone.left, tritan.right);
  EXPECT_EQ(everyone.right - everyone.left, normal.right - normal.left);
  EXPECT_LT(everyone.right, window.right);
}

// 調整 in 全員: red on black, which protans read at 3.08, becomes a color of
// its hue that passes for all four; the tip then shows no failing vision.
TEST_F(VisionDialogTest, AdjustInEveryonePassesForAllFour) {
  Store(SLOT_PALETTE1, ColorSlot{0, 0, 0});
  Store(SLOT_TEXT1, ColorSlot{255, 0, 0});
  vtest::Click(dlg.get(), IDC_VISION_EVERYONE);
  EXPECT_EQ(Text(IDC_CONTRAST1), "3.08:1 不可");
  vtest::Click(dlg.get(), IDC_ADJUST1);
  const ColorSlot adjusted = g_colors[SLOT_TEXT1];
  EXPECT_NE(Text(IDC_HEX_TEXT1), "#FF0000");
  for (Vision vision : kEachVision) {
    EXPECT_GE(vision_reference::Lesser(adjusted, ColorSlot{0, 0, 0}, vision), 4.5) << int(vision);
  }
  EXPECT_EQ(adjusted.red, 255) << "still a red: the hue kept";
  EXPECT_EQ(adjusted.green, adjusted.blue);
  EXPECT_NE(Text(IDC_CONTRAST1).find("AA"), std::string::npos) << Text(IDC_CONTRAST1);
  EXPECT_EQ(vtest::ToolTip(dlg.get(), IDC_CONTRAST1).find("不可"), std::string::npos)
      << vtest::ToolTip(dlg.get(), IDC_CONTRAST1);
}
