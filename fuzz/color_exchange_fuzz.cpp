// What other programs hand over, on arbitrary bytes: a GIMP palette file, a
// dropped text and a dropped application/x-color. No reader may fail; what
// they accept must hold.
//   - a palette read is either an error at a line of the file with no
//     colors, or colors with channels in 0..255 that, written out again
//     as a palette, read back the same;
//   - a text taken for a color has channels in 0..255, and that color in
//     every CSS notation the copy menu offers reads back as itself; a text that
//     is no color leaves the outputs alone;
//   - x-color bytes are a color exactly when there are eight.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "color/css_notation.h"
#include "color/gimp_palette.h"
#include "color/x_color.h"

namespace {

[[noreturn]] void Fail(const char* what, std::string_view input) {
  std::fprintf(stderr, "%s for %zu bytes\n", what, input.size());
  std::abort();
}

void CheckPalette(std::string_view input) {
  const PaletteReadResult read = ReadGimpPalette(input);
  if (read.error != PaletteError::None) {
    if (!read.entries.empty()) Fail("colors kept after an error", input);
    int lines = 1;
    for (char c : input) lines += c == '\n';
    if (read.line < 1 || read.line > lines) Fail("error line outside the file", input);
    return;
  }
  std::string again = "GIMP Palette\n";
  for (const PaletteEntry& e : read.entries) {
    for (int c : {e.red, e.green, e.blue}) {
      if (c < 0 || c > 255) Fail("channel outside 0..255", input);
    }
    again += std::to_string(e.red) + " " + std::to_string(e.green) + " " + std::to_string(e.blue) + "\t" + e.name + "\n";
  }
  const PaletteReadResult back = ReadGimpPalette(again);
  if (back.error != PaletteError::None || back.entries.size() != read.entries.size()) {
    Fail("written palette does not read back", input);
  }
  for (size_t k = 0; k < back.entries.size(); ++k) {
    const PaletteEntry &a = read.entries[k], &b = back.entries[k];
    if (a.red != b.red || a.green != b.green || a.blue != b.blue || a.name != b.name) {
      Fail("written palette reads back otherwise", input);
    }
  }
}

void CheckText(std::string_view input) {
  int r = -1, g = -1, b = -1;
  if (ReadColorText(input, &r, &g, &b) != ColorText::Color) {
    if (r != -1 || g != -1 || b != -1) Fail("a text that is no opaque color wrote a channel", input);
    return;
  }
  for (int c : {r, g, b}) {
    if (c < 0 || c > 255) Fail("dropped text gives a channel outside 0..255", input);
  }
  for (ColorNotation n : {ColorNotation::Hex, ColorNotation::RgbSpaces, ColorNotation::RgbCommas, ColorNotation::Hsl,
                          ColorNotation::Oklch}) {
    int r2, g2, b2;
    if (ReadColorText(FormatColor(n, r, g, b), &r2, &g2, &b2) != ColorText::Color || r2 != r ||
        g2 != g || b2 != b) {
      Fail("a copy of a dropped color does not read back", input);
    }
  }
}

void CheckXColor(std::string_view input) {
  int r = -1, g = -1, b = -1;
  bool opaque = false;
  const bool read = ReadXColor(reinterpret_cast<const unsigned char*>(input.data()), input.size(), &r, &g, &b, &opaque);
  if (read != (input.size() == kXColorBytes)) Fail("x-color read for a size other than eight", input);
  if (!read) return;
  for (int c : {r, g, b}) {
    if (c < 0 || c > 255) Fail("x-color gives a channel outside 0..255", input);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  CheckPalette(input);
  CheckText(input);
  CheckXColor(input);
  return 0;
}
