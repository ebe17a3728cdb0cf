#include "color/css_notation.h"

#include <algorithm>
#include <cmath>

#include "color/css_conversions.h"
#include "color/hex_notation.h"
#include "color/oklab.h"

namespace {

// Enough for any 8-bit color in either notation; the search stops here in
// any case.
constexpr int kMostDecimals = 6;
constexpr double kPowersOfTen[] = {1, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8};

// Text built in place: the copy menu writes every notation of a color each
// time it opens, and a test writes all 16.7 million.
class TextBuilder {
 public:
  TextBuilder& operator<<(const char* text) {
    while (*text != '\0' && m_size < sizeof m_text) m_text[m_size++] = *text++;
    return *this;
  }
  // scaled / 10^decimals as CSS writes a number, whatever the locale: a '.'
  // before the decimals, none of them trailing zeros.
  TextBuilder& Decimal(long long scaled, int decimals) {
    if (scaled < 0) *this << "-";
    unsigned long long v = scaled < 0 ? 0ULL - static_cast<unsigned long long>(scaled) : scaled;
    char digits[24];
    int n = 0;
    do {
      digits[n++] = char('0' + v % 10);
      v /= 10;
    } while (v != 0 || n <= decimals);
    int last = 0;  // the lowest digit written: trailing zeros of the fraction are not
    while (last < decimals && digits[last] == '0') ++last;
    for (int k = n - 1; k >= last; --k) {
      if (k == decimals - 1) *this << ".";
      const char digit[2] = {digits[k], '\0'};
      *this << digit;
    }
    return *this;
  }
  TextBuilder& Integer(int value) { return Decimal(value, 0); }
  std::string Text() const { return std::string(m_text, m_size); }

 private:
  char m_text[64];
  std::size_t m_size = 0;
};

// A value rounded to `decimals` places, as the integer it is in units of the
// last place; a hue that rounds to a whole turn is 0.
long long Scaled(double value, int decimals) { return std::llround(value * kPowersOfTen[decimals]); }
long long ScaledHue(double hue, int decimals) {
  const long long h = Scaled(hue, decimals);
  return h >= std::llround(360 * kPowersOfTen[decimals]) ? 0 : h;
}
double Unscaled(long long scaled, int decimals) { return double(scaled) / kPowersOfTen[decimals]; }

bool Same(const int rgb[3], int r, int g, int b) { return rgb[0] == r && rgb[1] == g && rgb[2] == b; }

// Hue in degrees 0..360, saturation and lightness in percent, exactly as
// CSS defines them over channels 0..255 (to the double nearest the fraction).
void HslOf(int r, int g, int b, double* h, double* s, double* l) {
  const int mx = std::max(r, std::max(g, b));
  const int mn = std::min(r, std::min(g, b));
  const int d = mx - mn;
  *l = 100.0 * (mx + mn) / 510.0;
  *h = *s = 0.0;
  if (d == 0) return;
  // l <= 1/2: s = d / (max + min); above: d / (2 - max - min), in 255ths.
  *s = 100.0 * d / (mx + mn <= 255 ? mx + mn : 510 - mx - mn);
  long num;  // hue * d in degrees
  if (mx == r) {
    num = 60L * (g - b) + (g < b ? 360L * d : 0);
  } else if (mx == g) {
    num = 60L * (b - r) + 120L * d;
  } else {
    num = 60L * (r - g) + 240L * d;
  }
  *h = double(num) / d;
}

// The fewest decimals, the same for all three numbers, with which the color
// reads back as itself: most colors need one or two, a few none.
std::string Hsl(int r, int g, int b) {
  double h, s, l;
  HslOf(r, g, b, &h, &s, &l);
  int d = 0;
  long long H = 0, S = 0, L = 0;
  for (; d <= kMostDecimals; ++d) {
    H = ScaledHue(h, d), S = Scaled(s, d), L = Scaled(l, d);
    int back[3];
    HslToRgb8(Unscaled(H, d), Unscaled(S, d), Unscaled(L, d), back);
    if (Same(back, r, g, b)) break;
  }
  d = std::min(d, kMostDecimals);
  TextBuilder text;
  text << "hsl(";
  text.Decimal(H, d) << " ";
  text.Decimal(S, d) << "% ";
  text.Decimal(L, d) << "%)";
  return text.Text();
}

// L in percent and the hue with d decimals, the chroma (a hundredth of L's
// scale) with d + 2: the fewest d with which the color reads back as itself.
std::string Oklch(int r, int g, int b) {
  double L, a, bb;
  RgbToOkLab(r, g, b, &L, &a, &bb);
  double c = std::hypot(a, bb);
  double h = std::atan2(bb, a) * 180.0 / M_PI;
  if (h < 0) h += 360.0;
  // A gray has no hue: say 0 rather than whatever rounding leaves in a, b.
  if (r == g && g == b) c = h = 0.0;
  int d = 0;
  long long Ls = 0, Cs = 0, Hs = 0;
  for (; d <= kMostDecimals; ++d) {
    Ls = Scaled(L * 100.0, d), Cs = Scaled(c, d + 2), Hs = ScaledHue(h, d);
    int back[3];
    if (OkLchToRgb8(Unscaled(Ls, d) / 100.0, Unscaled(Cs, d + 2), Unscaled(Hs, d), back) && Same(back, r, g, b)) {
      break;
    }
  }
  d = std::min(d, kMostDecimals);
  TextBuilder text;
  text << "oklch(";
  text.Decimal(Ls, d) << "% ";
  text.Decimal(Cs, d + 2) << " ";
  text.Decimal(Hs, d) << ")";
  return text.Text();
}

// The three channels as whole numbers, between `open` and `close`.
std::string Channels(const char* open, const char* separator, const char* close, int r, int g, int b) {
  TextBuilder text;
  text << open;
  text.Integer(r) << separator;
  text.Integer(g) << separator;
  text.Integer(b) << close;
  return text.Text();
}

}  // namespace

std::string FormatColor(ColorNotation notation, int r, int g, int b) {
  switch (notation) {
    case ColorNotation::Hex: return HexColorText(r, g, b);
    case ColorNotation::RgbSpaces: return Channels("rgb(", " ", ")", r, g, b);
    case ColorNotation::RgbCommas: return Channels("rgb(", ", ", ")", r, g, b);
    case ColorNotation::Hsl: return Hsl(r, g, b);
    case ColorNotation::Oklch: return Oklch(r, g, b);
    case ColorNotation::Plain: return Channels("", ", ", "", r, g, b);
  }
  return {};
}
