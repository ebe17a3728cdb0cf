/*
 * Checks the starting color slots, the hex notation in both directions and the conversions between
 * RGB and HSV. Small helpers turn functions that write through three int pointers into ones that
 * return a Triple, so a table row can be compared with a single EXPECT_EQ. Most tests walk a table
 * of inputs and expected results, with SCOPED_TRACE naming the row that failed. Two sweeps at the
 * end cover the whole 0..255 cube, one against a floating-point reference and one against bounds
 * that the result must keep. Only the slot test reads the program's global state, and no test here
 * writes it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>

#include "color/color_slot.h"
#include "color/hex_notation.h"
#include "color/hsv.h"

namespace {

// Three channels of any kind (r, g, b or h, s, v), printed as (a, b, c).
struct Triple {
  int a;
  int b;
  int c;
  // EXPECT_EQ needs this comparison; being defaulted, it compares a, b and c in turn, so a channel
  // added to the struct is included without further work.
  bool operator==(const Triple&) const = default;
};

// GoogleTest finds this overload by argument-dependent lookup, so it must stay in the same
// namespace as Triple. Without it a failed comparison would print raw bytes instead of the three
// numbers.
void PrintTo(const Triple& t, std::ostream* os) { *os << "(" << t.a << ", " << t.b << ", " << t.c << ")"; }

Triple Parse(const char* text) {
  // -999 lies outside 0..255, so a channel that the parser fails to write shows up as a mismatch
  // instead of passing for a black one.
  Triple t{-999, -999, -999};
  ParseHexText(text, &t.a, &t.b, &t.c);
  return t;
}

std::string Format(int r, int g, int b) {
  // Far more room than the seven characters and terminator of a normal code, so the cut made for
  // short buffers does not affect these results. Returning std::string copies the text out before
  // the local array goes away.
  char buf[256];
  FormatHexColor(buf, sizeof buf, r, g, b);
  return buf;
}

Triple ToHsv(int r, int g, int b) {
  Triple t{-999, -999, -999};
  RgbToHsv(r, g, b, &t.a, &t.b, &t.c);
  return t;
}

Triple ToRgb(int h, int s, int v) {
  Triple t{-999, -999, -999};
  HsvToRgb(h, s, v, &t.a, &t.b, &t.c);
  return t;
}

// ---------------------------------------------------------------- slots

TEST(ColorSlots, StartWithTheFixedColorsAndSlotZero) {
  struct Row {
    const char* name;
    int slot;
    Triple rgb;
    const char* hex;
  };
  const Row rows[] = {
      {"palette 1 background is white", SLOT_PALETTE1, {255, 255, 255}, "#FFFFFF"},
      {"palette 2 background is blue", SLOT_PALETTE2, {0, 0, 255}, "#0000FF"},
      {"palette 3 background is black", SLOT_PALETTE3, {0, 0, 0}, "#000000"},
      {"palette 1 text is black", SLOT_TEXT1, {0, 0, 0}, "#000000"},
      {"palette 2 text is red", SLOT_TEXT2, {255, 0, 0}, "#FF0000"},
      {"palette 3 text is white", SLOT_TEXT3, {255, 255, 255}, "#FFFFFF"},
  };
  // Stops the test when a slot is added without a row here, or a row without a slot; otherwise a
  // new slot would go unchecked.
  ASSERT_EQ(std::size(rows), static_cast<size_t>(SLOT_COUNT));
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const ColorSlot& live = g_colors[row.slot];
    const ColorSlot& init = kInitialColors[row.slot];
    // The parentheses around Triple{...} are needed: the preprocessor does not treat braces as
    // grouping, so the commas inside would split the macro's arguments.
    EXPECT_EQ((Triple{live.red, live.green, live.blue}), row.rgb);
    EXPECT_EQ((Triple{init.red, init.green, init.blue}), row.rgb);
    EXPECT_EQ(Format(live.red, live.green, live.blue), row.hex);
  }
  EXPECT_EQ(g_curSlot, 0);
}

// ---------------------------------------------------------- hex notation

TEST(HexNotation, WritesTwoUppercaseDigitsPerChannel) {
  struct Row {
    const char* name;
    Triple rgb;
    const char* text;
  };
  const Row rows[] = {
      {"small and full channels pad to two digits", {0, 15, 255}, "#000FFF"},
      {"digits are uppercase", {171, 192, 0}, "#ABC000"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(Format(row.rgb.a, row.rgb.b, row.rgb.c), row.text);
  }
}

// A typed minus sign is stored as the low byte; the program's rewrite of the
// box is then the seven-character code of that color, which reads back to it.
TEST(HexNotation, TypedMinusSignsRewriteToTheStoredColor) {
  struct Row {
    const char* name;
    const char* typed;
    Triple stored;
    const char* rewritten;
  };
  // In the third row the pairs are 00, 00 and -F; -F is -15, whose low byte is 256 - 15 = 241,
  // written back as F1.
  const Row rows[] = {
      {"-1 in red (once eight digits, FFFFFFFF)", "#-100FF", {255, 0, 255}, "#FF00FF"},
      {"-F in red (once FFFFFFF1)", "#-F00FF", {241, 0, 255}, "#F100FF"},
      {"-F in blue lands last", "#0000-F", {0, 0, 241}, "#0000F1"},
      {"-1 everywhere (once 25 characters)", "-1-1-1", {255, 255, 255}, "#FFFFFF"},
      {"-0 is 0", "-0-0-0", {0, 0, 0}, "#000000"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const Triple stored = Parse(row.typed);
    EXPECT_EQ(stored, row.stored);
    const std::string rewritten = Format(stored.a, stored.b, stored.c);
    EXPECT_EQ(rewritten, row.rewritten);
    EXPECT_EQ(Parse(rewritten.c_str()), stored) << "the rewrite reads back to the same color";
  }
}

TEST(HexNotation, ShortBufferIsCutAndTerminated) {
  // Five bytes hold four characters and the terminator, so #123456 is cut after the 3. The x fill
  // leaves no zero in the array beforehand, so the terminator must come from the call.
  char buf[5] = {'x', 'x', 'x', 'x', 'x'};
  FormatHexColor(buf, sizeof buf, 0x12, 0x34, 0x56);
  EXPECT_STREQ(buf, "#123");
}

TEST(HexNotation, ReadsBackEveryInRangeChannel) {
  for (int i = 0; i < 256; ++i) {
    // As i runs, each channel takes all 256 values. 255 - i equals i ^ 0xFF, so the three channels
    // differ from each other for any i, and swapped channels cannot go unnoticed; i = 0 gives 0,
    // 255, 90.
    const Triple rgb{i, 255 - i, i ^ 0x5A};
    const std::string text = Format(rgb.a, rgb.b, rgb.c);
    SCOPED_TRACE(text);
    EXPECT_EQ(Parse(text.c_str()), rgb);
  }
}

// ------------------------------------------------------------- read-back

TEST(ParseHexText, ReadsPairsLeniently) {
  struct Row {
    const char* name;
    const char* text;
    Triple rgb;
  };
  // Hashes go first, then six characters are taken, filled with 0 on the right, and read as three
  // separate pairs. "#1#2#3" becomes 123000, so 12, 30, 00 give 18, 48, 0. Some literals below are
  // split in two because a \x escape swallows any hex digits after it: "\xA0" followed directly by
  // 2 would be read as one longer escape.
  const Row rows[] = {
      {"uppercase with hash", "#FF8000", {255, 128, 0}},
      {"lowercase without hash", "ff8000", {255, 128, 0}},
      {"short text is filled with 0 on the right", "#abc", {171, 192, 0}},
      {"empty text is black", "", {0, 0, 0}},
      {"one pair only", "#12", {18, 0, 0}},
      {"every hash is dropped", "#1#2#3", {18, 48, 0}},
      {"digits past the sixth are ignored", "#FF8000EE", {255, 128, 0}},
      {"leading minus stores the low byte of -1", "-1FFFF", {255, 255, 255}},
      {"plus and minus inside pairs", "+F-F", {15, 241, 0}},
      {"minus zero is zero", "-0-0", {0, 0, 0}},
      {"lowercase after a minus", "-f-a-1", {241, 246, 255}},
      {"0x prefix is a pair of its own", "0xFF00", {0, 255, 0}},
      {"a pair stops at a non-digit", "1G2H3I", {1, 2, 3}},
      {"a pair starting with a non-digit is 0", "GG", {0, 0, 0}},
      {"trailing space ends a pair", "F F F", {15, 15, 240}},
      {"leading space is skipped", " F F F", {15, 15, 15}},
      {"all white space kinds are skipped", "\tA\nB\rC", {10, 11, 12}},
      {"vertical tab and form feed are skipped", "\v1\f2", {1, 2, 0}},
      {"sign after white space has no room for digits", "-  1", {0, 1, 0}},
      {"minus then space reads 0", "- 1", {0, 16, 0}},
      {"a second sign is not a digit", "--FF", {0, 255, 0}},
      // あ is 0x82 0xA0 in code page 932: neither byte is a digit.
      {"double-byte character split across pairs",
       "1\x82\xA0"
       "2",
       {1, 0, 0}},
      // ア is 0x83 0x41: the trail byte reads as the digit A.
      {"trail byte 0x41 reads as A",
       "1\x83\x41"
       "2",
       {1, 162, 0}},
      {"high bytes are not white space",
       "\xA0"
       "1\xFF"
       "F",
       {0, 0, 0}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(Parse(row.text), row.rgb);
  }
}

TEST(ParseHexText, NullTextReadsAsEmpty) { EXPECT_EQ(Parse(nullptr), (Triple{0, 0, 0})); }

TEST(ParseHexText, LongTextsUseOnlyTheFirstSixNonHashBytes) {
  const std::string hashes(100000, '#');
  const std::string junk(100000, 'Z');
  struct Row {
    const char* name;
    std::string text;
    Triple rgb;
  };
  // The third row leaves a single digit between two runs of hashes: 1 is filled up to 100000, and
  // its first pair, 10, gives 16.
  const Row rows[] = {
      {"long tail is ignored", "ABCDEF" + junk, {171, 205, 239}},
      {"long run of hashes is skipped", hashes + "ABCDEF", {171, 205, 239}},
      {"hashes then a short tail is padded", hashes + "1" + hashes, {16, 0, 0}},
      {"only hashes is black", hashes, {0, 0, 0}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(Parse(row.text.c_str()), row.rgb);
  }
}

TEST(ParseHexText, DoesNotReadPastAShortText) {
  // Exact-size heap copies, so a sanitizer build catches any over-read.
  for (const char* text : {"", "#", "A", "AB", "ABCDE", "#####"}) {
    SCOPED_TRACE(text);
    // Counts the terminator, so the parser may read that byte but the one after it lies outside
    // the allocation.
    const size_t len = std::char_traits<char>::length(text) + 1;
    char* copy = new char[len];
    std::copy(text, text + len, copy);
    // Starts at 0 while Parse starts at -999, so an output left unwritten for the same text would
    // make the two results differ.
    Triple t{};
    ParseHexText(copy, &t.a, &t.b, &t.c);
    delete[] copy;
    EXPECT_EQ(t, Parse(text));
  }
}

// ------------------------------------------------------------------ HSV

TEST(RgbToHsv, WorkedValues) {
  struct Row {
    const char* name;
    Triple rgb;
    Triple hsv;
  };
  // Hue runs over 256 steps instead of 360 degrees, so a sixth of the circle is 42.67 steps. For
  // brown the largest channel is 200 and the spread 150: saturation is 255 * 150 / 200 = 191.25,
  // giving 191, and hue is 50 / 150 * 42.67 = 14.2, giving 14.
  const Row rows[] = {
      {"red", {255, 0, 0}, {0, 255, 255}},
      {"yellow is on the red-green boundary", {255, 255, 0}, {43, 255, 255}},
      {"green", {0, 255, 0}, {85, 255, 255}},
      {"cyan is on the green-blue boundary", {0, 255, 255}, {128, 255, 255}},
      {"blue", {0, 0, 255}, {171, 255, 255}},
      {"magenta is on the blue-red boundary", {255, 0, 255}, {213, 255, 255}},
      {"orange", {255, 128, 0}, {21, 255, 255}},
      {"brown", {200, 100, 50}, {14, 191, 200}},
      {"just below red rounds up to 0", {255, 0, 1}, {0, 255, 255}},
      {"two below red still rounds to 0", {255, 0, 2}, {0, 255, 255}},
      {"three below red wraps to 255", {255, 0, 3}, {255, 255, 255}},
      {"saturation half rounds up", {2, 1, 1}, {0, 128, 2}},
      {"dimmest blue", {0, 0, 1}, {171, 255, 1}},
      {"grey has hue 0", {128, 128, 128}, {0, 0, 128}},
      {"black", {0, 0, 0}, {0, 0, 0}},
      {"white", {255, 255, 255}, {0, 0, 255}},
      // What the typed texts 00-100, 01-F00 and -1-F-F once left negative.
      {"typed 00-100 is green", {0, 255, 0}, {85, 255, 255}},
      {"typed 01-F00 is a full green", {1, 241, 0}, {85, 255, 241}},
      {"typed -1-F-F is a pale pink", {255, 241, 241}, {0, 14, 255}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(ToHsv(row.rgb.a, row.rgb.b, row.rgb.c), row.hsv);
  }
}

TEST(HsvToRgb, WorkedValues) {
  struct Row {
    const char* name;
    Triple hsv;
    Triple rgb;
  };
  // Six times the hue, divided by 256, gives the sector, and the remainder is the position on its
  // ramp. Hue 43 gives 258, two steps into sector 1, so red is 255 * 254 / 256, cut to 253. In the
  // partial row the channels span 100 to 200 and 21 * 6 = 126, so green is 100 + 100 * 126 / 256,
  // cut to 149.
  const Row rows[] = {
      {"red", {0, 255, 255}, {255, 0, 0}},
      {"end of sector 0 ramp truncates", {42, 255, 255}, {255, 251, 0}},
      {"start of sector 1 falls from 256", {43, 255, 255}, {253, 255, 0}},
      {"end of sector 1", {85, 255, 255}, {1, 255, 0}},
      {"cyan", {128, 255, 255}, {0, 255, 255}},
      {"sector 4", {171, 255, 255}, {1, 0, 255}},
      {"sector 5", {213, 255, 255}, {253, 0, 255}},
      {"last hue gives 5 not 6", {255, 255, 255}, {255, 0, 5}},
      {"partial saturation and value", {21, 128, 200}, {200, 149, 100}},
      {"minimal saturation", {0, 1, 255}, {255, 254, 254}},
      {"zero saturation is grey", {0, 0, 200}, {200, 200, 200}},
      {"sector 2 ramp rises in blue over lo red", {100, 128, 200}, {100, 200, 134}},
      {"sector 3 ramp falls in green over lo red", {150, 128, 200}, {100, 148, 200}},
      {"zero value is black", {100, 255, 0}, {0, 0, 0}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(ToRgb(row.hsv.a, row.hsv.b, row.hsv.c), row.rgb);
  }
}

TEST(HsvRoundTrip, IsLossyByAFewSteps) {
  struct Row {
    const char* name;
    Triple rgb;
    Triple back;
  };
  // These are the accepted losses, pinned exactly. Yellow's hue of 42.67 is rounded to 43, just
  // past the sector boundary, so red comes back as 253; orange's 21.4 becomes 21, and green
  // returns as 125.
  const Row rows[] = {
      {"yellow loses red", {255, 255, 0}, {253, 255, 0}},
      {"orange loses green", {255, 128, 0}, {255, 125, 0}},
      {"brown gains blue", {200, 100, 50}, {200, 100, 51}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const Triple hsv = ToHsv(row.rgb.a, row.rgb.b, row.rgb.c);
    EXPECT_EQ(ToRgb(hsv.a, hsv.b, hsv.c), row.back);
  }
}

// Floating-point restatement of RgbToHsv, an independent check of the
// integer rounding and wrapping.
Triple ReferenceHsv(int r, int g, int b) {
  const int v = std::max({r, g, b});
  const int d = v - std::min({r, g, b});
  // Greys must leave before the divisions below, since d is 0. Black is caught here too, so v is
  // above 0 from this point on.
  if (d == 0) return {0, 0, v};
  const int s = static_cast<int>(255.0 * d / v + 0.5);
  double t;
  // When two channels share the maximum, the order of these branches does not matter: for magenta
  // the red branch gives -1 and the blue one would give 5, a full turn of 6 apart, and both end at
  // hue 213.
  if (r == v) {
    t = static_cast<double>(g - b) / d;
  } else if (g == v) {
    t = static_cast<double>(b - r) / d + 2.0;
  } else {
    t = static_cast<double>(r - g) / d + 4.0;
  }
  // Adding 256 keeps the sum positive for reds that lean toward blue, where t is negative, so the
  // cast rounds to nearest after the extra 0.5, and % 256 wraps the result. For 255, 0, 3 the sum
  // is 255.998, giving 255; for 255, 0, 2 it is 256.17, giving 0.
  const int h = static_cast<int>(t * 42.666666666666664 + 256.5) % 256;
  return {h, s, v};
}

// Every color a slot can hold: hue, saturation and value all stay in 0..255.
TEST(RgbToHsv, MatchesFloatingPointOverWholeRange) {
  int failures = 0;
  // The failure count is tested only between red values, so a broken conversion still finishes the
  // current 65536 colors before the sweep stops.
  for (int r = 0; r <= 255 && failures < 5; ++r) {
    for (int g = 0; g <= 255; ++g) {
      for (int b = 0; b <= 255; ++b) {
        const Triple got = ToHsv(r, g, b);
        const Triple want = ReferenceHsv(r, g, b);
        // The range tests are not redundant: equality alone would also pass if the reference and
        // the conversion left 0..255 together.
        const bool ok =
            got == want && got.a >= 0 && got.a <= 255 && got.b >= 0 && got.b <= 255 && got.c >= 0 && got.c <= 255;
        // The counter moves only on a mismatch, because && skips the increment when ok is true.
        // After five messages further mismatches are counted but not printed.
        if (!ok && ++failures <= 5) {
          ADD_FAILURE() << "rgb " << testing::PrintToString(Triple{r, g, b}) << " gave " << testing::PrintToString(got)
                        << ", expected " << testing::PrintToString(want);
        }
      }
    }
  }
}

TEST(HsvToRgb, StaysWithinValueOverWholeRange) {
  int failures = 0;
  for (int h = 0; h <= 255; ++h) {
    for (int s = 0; s <= 255; ++s) {
      for (int v = 0; v <= 255; ++v) {
        const Triple got = ToRgb(h, s, v);
        // No channel may exceed v, and the largest must equal it, so value survives the conversion
        // exactly even where hue and saturation are truncated.
        const bool ok = got.a >= 0 && got.a <= v && got.b >= 0 && got.b <= v && got.c >= 0 && got.c <= v &&
                        std::max({got.a, got.b, got.c}) == v;
        if (!ok && ++failures <= 5) {
          ADD_FAILURE() << "hsv " << testing::PrintToString(Triple{h, s, v}) << " gave " << testing::PrintToString(got);
        }
      }
    }
  }
}

}  // namespace
