#include "color/css_notation.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "color/oklab.h"

namespace {

// round(num / den) for num >= 0, den > 0, halves up, exactly.
int RoundRatio(long num, long den) { return int((2 * num + den) / (2 * den)); }

// Hue in whole degrees (0..359), saturation and lightness in whole percents,
// from the CSS definition of HSL over channels 0..255, rounded exactly.
void HslOf(int r, int g, int b, int* h, int* s, int* l) {
  const int mx = std::max(r, std::max(g, b));
  const int mn = std::min(r, std::min(g, b));
  const int d = mx - mn;
  *l = RoundRatio(100L * (mx + mn), 510);
  if (d == 0) {
    *h = 0;
    *s = 0;
    return;
  }
  // l <= 1/2: s = d / (max + min); above: d / (2 - max - min), in 255ths.
  const long den = mx + mn <= 255 ? mx + mn : 510 - mx - mn;
  *s = RoundRatio(100L * d, den);
  long num;  // hue * d in degrees
  if (mx == r) {
    num = 60L * (g - b) + (g < b ? 360L * d : 0);
  } else if (mx == g) {
    num = 60L * (b - r) + 120L * d;
  } else {
    num = 60L * (r - g) + 240L * d;
  }
  *h = RoundRatio(num, d) % 360;
}

std::string Printf(const char* format, double x, double y, double z) {
  char buf[96];
  std::snprintf(buf, sizeof buf, format, x, y, z);
  return buf;
}

std::string Oklch(int r, int g, int b) {
  double L, a, bb;
  RgbToOkLab(r, g, b, &L, &a, &bb);
  double c = std::hypot(a, bb);
  double h = std::atan2(bb, a) * 180.0 / M_PI;
  if (h < 0) h += 360.0;
  // A gray has no hue: say 0 rather than whatever rounding leaves in a, b.
  if (r == g && g == b) c = h = 0.0;
  // A hue that prints as 360.00 is 0.00.
  if (h >= 359.995) h = 0.0;
  return Printf("oklch(%.2f%% %.4f %.2f)", L * 100.0, c, h);
}

// --- Reading -------------------------------------------------------------

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

std::string_view Trim(std::string_view t) {
  while (!t.empty() && IsSpace(t.front())) t.remove_prefix(1);
  while (!t.empty() && IsSpace(t.back())) t.remove_suffix(1);
  return t;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

bool ParseHex(std::string_view t, int out[3]) {
  if (!t.empty() && t.front() == '#') t.remove_prefix(1);
  if (t.size() != 3 && t.size() != 6) return false;
  int d[6];
  for (size_t i = 0; i < t.size(); ++i) {
    if ((d[i] = HexDigit(t[i])) < 0) return false;
  }
  for (int k = 0; k < 3; ++k) out[k] = t.size() == 3 ? d[k] * 17 : d[2 * k] * 16 + d[2 * k + 1];
  return true;
}

bool StartsWithNoCase(std::string_view t, std::string_view prefix) {
  if (t.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i) {
    char c = t[i];
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    if (c != prefix[i]) return false;
  }
  return true;
}

struct Arg {
  double value;
  std::string unit;  // "", "%" or "deg"
};

// A plain decimal number: digits with at most one point, optional sign.
bool ParseNumber(std::string_view t, double* value) {
  if (t.empty() || t.size() > 24) return false;
  size_t i = 0;
  if (t[0] == '+' || t[0] == '-') ++i;
  bool digit = false, point = false;
  for (size_t k = i; k < t.size(); ++k) {
    if (t[k] >= '0' && t[k] <= '9') {
      digit = true;
    } else if (t[k] == '.' && !point) {
      point = true;
    } else {
      return false;
    }
  }
  if (!digit) return false;
  *value = std::strtod(std::string(t).c_str(), nullptr);
  return true;
}

// The arguments between the parentheses: three, separated by commas or by
// white space, each a number with an optional unit.
bool ParseArgs(std::string_view body, std::vector<Arg>* args) {
  const bool commas = body.find(',') != std::string_view::npos;
  std::vector<std::string_view> parts;
  if (commas) {
    size_t start = 0;
    for (;;) {
      const size_t comma = body.find(',', start);
      parts.push_back(Trim(body.substr(start, comma == std::string_view::npos ? body.npos : comma - start)));
      if (comma == std::string_view::npos) break;
      start = comma + 1;
    }
  } else {
    size_t i = 0;
    while (i < body.size()) {
      while (i < body.size() && IsSpace(body[i])) ++i;
      const size_t start = i;
      while (i < body.size() && !IsSpace(body[i])) ++i;
      if (i > start) parts.push_back(body.substr(start, i - start));
    }
  }
  if (parts.size() != 3) return false;
  for (std::string_view p : parts) {
    Arg a;
    if (p.size() > 1 && p.back() == '%') {
      a.unit = "%";
      p.remove_suffix(1);
    } else if (p.size() > 3 && StartsWithNoCase(p.substr(p.size() - 3), "deg")) {
      a.unit = "deg";
      p.remove_suffix(3);
    }
    if (!ParseNumber(p, &a.value)) return false;
    args->push_back(a);
  }
  return true;
}

bool ParseFunction(std::string_view t, int out[3]) {
  bool hsl;
  size_t nameLength;
  if (StartsWithNoCase(t, "rgba(") || StartsWithNoCase(t, "hsla(")) {
    hsl = StartsWithNoCase(t, "hsla(");
    nameLength = 5;
  } else if (StartsWithNoCase(t, "rgb(") || StartsWithNoCase(t, "hsl(")) {
    hsl = StartsWithNoCase(t, "hsl(");
    nameLength = 4;
  } else {
    return false;
  }
  if (t.back() != ')') return false;
  std::vector<Arg> args;
  if (!ParseArgs(t.substr(nameLength, t.size() - nameLength - 1), &args)) return false;
  if (!hsl) {
    for (int k = 0; k < 3; ++k) {
      if (!args[k].unit.empty() || args[k].value < 0 || args[k].value > 255) return false;
      out[k] = int(std::lround(args[k].value));
    }
    return true;
  }
  if (args[0].unit == "%" || args[1].unit != "%" || args[2].unit != "%") return false;
  const double s = args[1].value / 100.0, l = args[2].value / 100.0;
  if (s < 0 || s > 1 || l < 0 || l > 1) return false;
  double h = std::fmod(args[0].value, 360.0);
  if (h < 0) h += 360.0;
  // The CSS conversion from HSL to sRGB.
  const double a = s * std::min(l, 1 - l);
  for (int k = 0; k < 3; ++k) {
    const int n = k == 0 ? 0 : k == 1 ? 8 : 4;
    const double p = std::fmod(n + h / 30.0, 12.0);
    const double f = l - a * std::max(-1.0, std::min({p - 3, 9 - p, 1.0}));
    out[k] = int(std::lround(f * 255.0));
  }
  return true;
}

}  // namespace

std::string FormatColor(ColorNotation notation, int r, int g, int b) {
  char buf[64];
  switch (notation) {
    case ColorNotation::Hex: std::snprintf(buf, sizeof buf, "#%02X%02X%02X", r, g, b); break;
    case ColorNotation::RgbSpaces: std::snprintf(buf, sizeof buf, "rgb(%d %d %d)", r, g, b); break;
    case ColorNotation::RgbCommas: std::snprintf(buf, sizeof buf, "rgb(%d, %d, %d)", r, g, b); break;
    case ColorNotation::Hsl: {
      int h, s, l;
      HslOf(r, g, b, &h, &s, &l);
      std::snprintf(buf, sizeof buf, "hsl(%d %d%% %d%%)", h, s, l);
      break;
    }
    case ColorNotation::Oklch: return Oklch(r, g, b);
    case ColorNotation::Plain: std::snprintf(buf, sizeof buf, "%d, %d, %d", r, g, b); break;
    default: return {};
  }
  return buf;
}

bool ParseColorText(std::string_view text, int* r, int* g, int* b) {
  const std::string_view t = Trim(text);
  if (t.empty() || t.size() > 64) return false;
  int out[3];
  if (!ParseHex(t, out) && !ParseFunction(t, out)) return false;
  *r = out[0];
  *g = out[1];
  *b = out[2];
  return true;
}
