// Colors dropped on the main dialog, and dragged out of its previews.
#include <clocale>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "dialog_fixture.h"

namespace {

std::string XColor(std::uint16_t r, std::uint16_t g, std::uint16_t b, std::uint16_t a = 0xFFFF) {
  const std::uint16_t v[4] = {r, g, b, a};
  return std::string(reinterpret_cast<const char*>(v), sizeof v);
}

vtest::DragData Text(const std::string& t) {
  vtest::DragData d;
  d.textUtf8 = t;
  d.hasText = true;
  return d;
}

vtest::DragData Bytes(const std::string& type, const std::string& bytes) {
  vtest::DragData d;
  d.formats.emplace_back(type, bytes);
  return d;
}

vtest::DragData ToolkitColor(int rgb) {
  vtest::DragData d;
  d.colorRgb = rgb;
  return d;
}

vtest::DragData BytesAndText(const std::string& type, const std::string& bytes, const std::string& t) {
  vtest::DragData d = Text(t);
  d.formats.emplace_back(type, bytes);
  return d;
}

struct DropCase {
  const char* name;
  int target;
  vtest::DragData data;
  int slot;  // -1: refused
  ColorSlot color;
};

void PrintTo(const DropCase& c, std::ostream* os) { *os << c.name; }

class ColorDropTest : public MainDialogTest, public ::testing::WithParamInterface<DropCase> {};

TEST_P(ColorDropTest, SetsTheSlotOrRefusesAndChangesNothing) {
  const DropCase& c = GetParam();
  std::vector<ColorSlot> before(std::begin(g_colors), std::end(g_colors));
  const std::string boxBefore = vtest::Text(dlg.get(), IDC_HEX_PALETTE1);
  EXPECT_EQ(vtest::DropOn(dlg.get(), c.target, c.data), c.slot >= 0);
  std::vector<ColorSlot> expected = before;
  if (c.slot >= 0) {
    expected[c.slot] = c.color;
    EXPECT_EQ(g_curSlot, c.slot);
    EXPECT_TRUE(vtest::Checked(dlg.get(), IDC_RADIO_PALETTE1 + c.slot));
    char hex[16];
    std::snprintf(hex, sizeof hex, "#%02X%02X%02X", c.color.red, c.color.green, c.color.blue);
    EXPECT_EQ(vtest::Text(dlg.get(), IDC_HEX_PALETTE1 + c.slot), hex);
    EXPECT_EQ(vtest::ScrollPos(dlg.get(), IDC_SB_GREEN), c.color.green);
    if (c.slot < 3) {
      EXPECT_EQ(PixelAt(IDC_PREVIEW1 + c.slot, 0, 0), (Rgb{c.color.red, c.color.green, c.color.blue}));
    }
  } else {
    EXPECT_EQ(g_curSlot, 0);
    EXPECT_EQ(vtest::Text(dlg.get(), IDC_HEX_PALETTE1), boxBefore);
  }
  EXPECT_EQ(std::vector<ColorSlot>(std::begin(g_colors), std::end(g_colors)), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Drops, ColorDropTest,
    ::testing::Values(
        // As GTK sends it: the raw bytes. 0x8080 is 128 exactly, 0x7F7F 127;
        // 0x8101 is just above 128.5, 0x0080 just below 0.5.
        DropCase{"XColorBytesOnPreview2", IDC_PREVIEW2, Bytes("application/x-color", XColor(0xFFFF, 0x8080, 0x0000)),
                 SLOT_PALETTE2, {255, 128, 0}},
        DropCase{"XColorRoundsToNearest", IDC_HEX_TEXT1, Bytes("application/x-color", XColor(0x7F7F, 0x8101, 0x0080)),
                 SLOT_TEXT1, {127, 129, 0}},
        // As another Qt program's color button: a color the toolkit keeps.
        DropCase{"ToolkitColorOnRadio", IDC_RADIO_TEXT3, ToolkitColor(0x336699), SLOT_TEXT3, {51, 102, 153}},
        DropCase{"HexTextOnHexBox", IDC_HEX_PALETTE3, Text("#1a2B3c"), SLOT_PALETTE3, {26, 43, 60}},
        DropCase{"ShortHexWithoutHash", IDC_PREVIEW1, Text("fc0"), SLOT_PALETTE1, {255, 204, 0}},
        DropCase{"RgbText", IDC_RADIO_TEXT2, Text("rgb(10, 20, 30)\n"), SLOT_TEXT2, {10, 20, 30}},
        DropCase{"HslText", IDC_PREVIEW3, Text("hsl(120 100% 25%)"), SLOT_PALETTE3, {0, 128, 0}},
        DropCase{"PlainTextIsRefused", IDC_HEX_TEXT2, Text("hello world"), -1, {}},
        DropCase{"OutOfRangeIsRefused", IDC_PREVIEW2, Text("rgb(300 0 0)"), -1, {}},
        DropCase{"ShortXColorIsRefused", IDC_PREVIEW2, Bytes("application/x-color", "\x01\x02\x03"), -1, {}},
        // Only eight bytes are a color: never a name the toolkit knows.
        DropCase{"XColorNamedLimeIsRefused", IDC_PREVIEW2, Bytes("application/x-color", "lime"), -1, {}},
        DropCase{"XColorNamedNavyIsRefused", IDC_HEX_TEXT1, Bytes("application/x-color", "navy"), -1, {}},
        DropCase{"XColorAsHexTextIsRefused", IDC_RADIO_TEXT1, Bytes("application/x-color", "#00FF00"), -1, {}},
        DropCase{"NineXColorBytesAreRefused", IDC_PREVIEW1,
                 Bytes("application/x-color", XColor(0xFFFF, 0, 0) + std::string(1, '\0')), -1, {}},
        // A wrong x-color beside a text that is a color: the text counts.
        DropCase{"BadXColorBesideText", IDC_HEX_PALETTE2, BytesAndText("application/x-color", "lime", "#123456"),
                 SLOT_PALETTE2, {0x12, 0x34, 0x56}},
        // Plain text in a named charset, offered alone, as GTK programs do.
        DropCase{"Utf8CharsetTextAlone", IDC_PREVIEW1, Bytes("text/plain;charset=utf-8", "rgb(10 20 30)"),
                 SLOT_PALETTE1, {10, 20, 30}},
        DropCase{"Utf16CharsetTextAlone", IDC_HEX_TEXT3,
                 Bytes("text/plain; charset=\"UTF-16LE\"", std::string("#\0a\0b\0c\0", 8)), SLOT_TEXT3,
                 {0xAA, 0xBB, 0xCC}},
        DropCase{"Latin1CharsetTextThatIsNoColor", IDC_HEX_TEXT3, Bytes("text/plain;charset=ISO-8859-1", "caf\xE9"),
                 -1, {}},
        // CSS Color 4's opaque forms, read the same in every locale.
        DropCase{"FractionRoundsUp", IDC_PREVIEW2, Text("rgb(127.6 0 0)"), SLOT_PALETTE2, {128, 0, 0}},
        DropCase{"HslFraction", IDC_PREVIEW2, Text("hsl(0 100% 50.5%)"), SLOT_PALETTE2, {255, 3, 3}},
        DropCase{"Percentages", IDC_RADIO_PALETTE1, Text("rgb(50% 0% 0%)"), SLOT_PALETTE1, {128, 0, 0}},
        DropCase{"FullAlpha", IDC_RADIO_PALETTE1, Text("rgb(255 0 0 / 100%)"), SLOT_PALETTE1, {255, 0, 0}},
        DropCase{"Exponent", IDC_RADIO_PALETTE1, Text("rgb(1e2 0 0)"), SLOT_PALETTE1, {100, 0, 0}},
        DropCase{"UnitlessHsl", IDC_RADIO_PALETTE1, Text("hsl(120 100 50)"), SLOT_PALETTE1, {0, 255, 0}},
        DropCase{"HueInTurns", IDC_RADIO_PALETTE1, Text("hsl(0.5turn 100% 50%)"), SLOT_PALETTE1, {0, 255, 255}},
        DropCase{"Oklch", IDC_RADIO_PALETTE1, Text("oklch(62.8% 0.2577 29.23)"), SLOT_PALETTE1, {255, 0, 0}},
        DropCase{"OtherTypeIsRefused", IDC_RADIO_PALETTE2, Bytes("image/png", "\x89PNG"), -1, {}},
        // Controls that take no color.
        DropCase{"OnTheCopyButton", IDC_COPY, Text("#FF0000"), -1, {}},
        DropCase{"OnAStrip", IDC_STRIP_RED, Text("#FF0000"), -1, {}}),
    [](const ::testing::TestParamInfo<DropCase>& info) { return std::string(info.param.name); });

// A translucent color is taken over a target, and its drop says that the
// slots hold opaque colors, changing nothing.
struct TranslucentCase {
  const char* name;
  int target;
  vtest::DragData data;
};

void PrintTo(const TranslucentCase& c, std::ostream* os) { *os << c.name; }

class TranslucentDropTest : public MainDialogTest, public ::testing::WithParamInterface<TranslucentCase> {};

TEST_P(TranslucentDropTest, SaysWhyAndChangesNothing) {
  const TranslucentCase& c = GetParam();
  const std::vector<ColorSlot> before(std::begin(g_colors), std::end(g_colors));
  std::string message;
  vtest::AnswerNextMessageBox(&message);
  EXPECT_TRUE(vtest::DropOn(dlg.get(), c.target, c.data));
  EXPECT_EQ(message, "半透明の色はドロップできません。色のスロットは不透明な色だけを保持します。");
  EXPECT_EQ(std::vector<ColorSlot>(std::begin(g_colors), std::end(g_colors)), before);
  EXPECT_EQ(g_curSlot, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Drops, TranslucentDropTest,
    ::testing::Values(TranslucentCase{"HalfAlphaRgb", IDC_PREVIEW1, Text("rgb(255 0 0 / 0.5)")},
                      TranslucentCase{"ZeroAlphaHsla", IDC_HEX_TEXT2, Text("hsla(0, 100%, 50%, 0)")},
                      TranslucentCase{"HexWithAlpha", IDC_RADIO_TEXT1, Text("#FF000080")},
                      TranslucentCase{"XColorHalfAlpha", IDC_PREVIEW3,
                                      Bytes("application/x-color", XColor(0xFFFF, 0, 0, 0x8000))}),
    [](const ::testing::TestParamInfo<TranslucentCase>& info) { return std::string(info.param.name); });

// Under the comma-decimal locale CTest names the decimal point it must have,
// so that a locale that failed to load cannot pass for it.
TEST_F(MainDialogTest, RunsInTheLocaleAsked) {
  const char* expected = std::getenv("VELORIN_TEST_DECIMAL_POINT");
  if (expected == nullptr) GTEST_SKIP() << "run in the environment's locale";
  EXPECT_STREQ(std::localeconv()->decimal_point, expected);
}

// A drag from a preview carries its background both ways; a click on it
// carries nothing.
TEST_F(MainDialogTest, PreviewDragsItsBackgroundOut) {
  g_colors[SLOT_PALETTE3] = {241, 128, 1};  // what "#-F8001" typed stores
  const auto caught = vtest::DragFrom(dlg.get(), IDC_PREVIEW3);
  ASSERT_EQ(caught.size(), 2u);
  std::string color, text;
  for (const auto& [type, bytes] : caught) (type == "text/plain" ? text : color) = bytes;
  EXPECT_EQ(text, "#F18001");
  EXPECT_EQ(color, XColor(241 * 257, 128 * 257, 257));
  // What it carries drops back as the same color.
  EXPECT_TRUE(vtest::DropOn(dlg.get(), IDC_HEX_TEXT1, Bytes("application/x-color", color)));
  EXPECT_EQ(g_colors[SLOT_TEXT1], (ColorSlot{241, 128, 1}));
}

}  // namespace
