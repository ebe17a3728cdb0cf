// Reading the colors other programs hand over as text, by the CSS Color 4
// grammar (opaque colors only).
#include <charconv>
#include <cmath>
#include <string_view>
#include <system_error>

#include "color/css_conversions.h"
#include "color/css_notation.h"

namespace {

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
char Lower(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }

bool EqualsNoCase(std::string_view t, std::string_view lower) {
  if (t.size() != lower.size()) return false;
  for (std::size_t i = 0; i < t.size(); ++i) {
    if (Lower(t[i]) != lower[i]) return false;
  }
  return true;
}

std::string_view Trim(std::string_view t) {
  while (!t.empty() && IsSpace(t.front())) t.remove_prefix(1);
  while (!t.empty() && IsSpace(t.back())) t.remove_suffix(1);
  return t;
}

int HexDigit(char c) {
  if (IsDigit(c)) return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// #RGB, #RGBA, #RRGGBB, #RRGGBBAA; the '#' optional without alpha, so that
// a dropped word such as "cafe" is no color.
ColorText ReadHex(std::string_view t, int rgb[3]) {
  const bool hash = !t.empty() && t.front() == '#';
  if (hash) t.remove_prefix(1);
  const std::size_t n = t.size();
  if (n != 3 && n != 6 && (!hash || (n != 4 && n != 8))) return ColorText::NoColor;
  int d[8];
  for (std::size_t i = 0; i < n; ++i) {
    if ((d[i] = HexDigit(t[i])) < 0) return ColorText::NoColor;
  }
  const bool pairs = n >= 6;
  for (int k = 0; k < 3; ++k) rgb[k] = pairs ? d[2 * k] * 16 + d[2 * k + 1] : d[k] * 17;
  const int alpha = n == 4 ? d[3] * 17 : n == 8 ? d[6] * 16 + d[7] : 255;
  return alpha == 255 ? ColorText::Color : ColorText::Translucent;
}

enum class Unit { None, Percent, Deg, Grad, Rad, Turn };

struct Component {
  bool none = false;  // the keyword: the value is 0
  double value = 0;
  Unit unit = Unit::None;
};

// A CSS <number> at t[*pos]: a sign, digits with an optional fraction (at
// least one digit in all, and one after a point), an optional exponent.
// Read without the locale.
bool ReadNumber(std::string_view t, std::size_t* pos, double* value) {
  std::size_t i = *pos;
  const std::size_t start = i;
  if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
  int digits = 0;
  for (; i < t.size() && IsDigit(t[i]); ++i) ++digits;
  if (i + 1 < t.size() && t[i] == '.' && IsDigit(t[i + 1])) {
    for (++i; i < t.size() && IsDigit(t[i]); ++i) ++digits;
  }
  if (digits == 0) return false;
  if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
    std::size_t j = i + 1;
    if (j < t.size() && (t[j] == '+' || t[j] == '-')) ++j;
    if (j < t.size() && IsDigit(t[j])) {
      for (i = j; i < t.size() && IsDigit(t[i]); ++i) {
      }
    }
  }
  const char* first = t.data() + start + (t[start] == '+' ? 1 : 0);
  const char* last = t.data() + i;
  const auto [end, error] = std::from_chars(first, last, *value, std::chars_format::general);
  if (error != std::errc() || end != last || !std::isfinite(*value)) return false;
  *pos = i;
  return true;
}

// A number with its unit, or "none", at t[*pos].
bool ReadComponent(std::string_view t, std::size_t* pos, Component* c) {
  std::size_t i = *pos;
  if (IsLetter(t[i])) {
    const std::size_t start = i;
    while (i < t.size() && IsLetter(t[i])) ++i;
    if (!EqualsNoCase(t.substr(start, i - start), "none")) return false;
    c->none = true;
  } else {
    if (!ReadNumber(t, &i, &c->value)) return false;
    if (i < t.size() && t[i] == '%') {
      c->unit = Unit::Percent;
      ++i;
    } else if (i < t.size() && IsLetter(t[i])) {
      const std::size_t start = i;
      while (i < t.size() && IsLetter(t[i])) ++i;
      const std::string_view unit = t.substr(start, i - start);
      if (EqualsNoCase(unit, "deg")) {
        c->unit = Unit::Deg;
      } else if (EqualsNoCase(unit, "grad")) {
        c->unit = Unit::Grad;
      } else if (EqualsNoCase(unit, "rad")) {
        c->unit = Unit::Rad;
      } else if (EqualsNoCase(unit, "turn")) {
        c->unit = Unit::Turn;
      } else {
        return false;
      }
    }
  }
  *pos = i;
  return true;
}

// The arguments between the parentheses: three components and an optional
// alpha, either "a b c" or "a b c / alpha", or "a, b, c" or "a, b, c, alpha".
struct Arguments {
  Component c[4];
  bool alpha = false;
  bool commas = false;
};

bool ReadArguments(std::string_view body, Arguments* args) {
  char shape[8] = {};  // 'n' for a component, ',' and '/' as they come
  std::size_t length = 0;
  int count = 0;
  std::size_t i = 0;
  while (i < body.size()) {
    if (IsSpace(body[i])) {
      ++i;
    } else if (body[i] == ',' || body[i] == '/') {
      if (length == sizeof shape - 1) return false;
      shape[length++] = body[i++];
    } else {
      if (count == 4 || !ReadComponent(body, &i, &args->c[count++])) return false;
      // Components are separated: "1 2 3" or "1,2,3", never "1deg2".
      if (i < body.size() && !IsSpace(body[i]) && body[i] != ',' && body[i] != '/') return false;
      if (length == sizeof shape - 1) return false;
      shape[length++] = 'n';
    }
  }
  const std::string_view form(shape, length);
  if (form != "nnn" && form != "n,n,n" && form != "nnn/n" && form != "n,n,n,n") return false;
  args->commas = shape[1] == ',';
  args->alpha = count == 4;
  // The comma-separated form knows no "none".
  for (int k = 0; k < count; ++k) {
    if (args->commas && args->c[k].none) return false;
  }
  return true;
}

bool Within(double v, double low, double high) { return v >= low && v <= high; }

// A number or a percentage of `full`; "none" is 0.
bool Scaled(const Component& c, double full, double* out) {
  if (c.none) {
    *out = 0;
    return true;
  }
  if (c.unit == Unit::None) {
    *out = c.value;
    return true;
  }
  if (c.unit == Unit::Percent) {
    *out = c.value / 100.0 * full;
    return true;
  }
  return false;
}

// A hue in degrees: a number or an angle (one so large in radians or turns
// that degrees overflow is none).
bool Hue(const Component& c, double* degrees) {
  const double v = c.none ? 0.0 : c.value;
  switch (c.unit) {
    case Unit::None:
    case Unit::Deg: *degrees = v; break;
    case Unit::Grad: *degrees = v * 0.9; break;
    case Unit::Rad: *degrees = v * (180.0 / M_PI); break;
    case Unit::Turn: *degrees = v * 360.0; break;
    case Unit::Percent: return false;
  }
  return std::isfinite(*degrees);
}

ColorText Rgb(const Arguments& args, int rgb[3]) {
  for (int k = 0; k < 3; ++k) {
    const Component& c = args.c[k];
    // Separated by commas, all three are numbers or all percentages.
    if (args.commas && c.unit != args.c[0].unit) return ColorText::NoColor;
    double v;
    if (!Scaled(c, 255.0, &v)) return ColorText::NoColor;
    if (!Within(c.unit == Unit::Percent ? c.value : v, 0, c.unit == Unit::Percent ? 100 : 255)) {
      return ColorText::NoColor;
    }
    rgb[k] = int(std::floor(v + 0.5));
  }
  return ColorText::Color;
}

ColorText Hsl(const Arguments& args, int rgb[3]) {
  double h;
  if (!Hue(args.c[0], &h)) return ColorText::NoColor;
  double sl[2];
  for (int k = 0; k < 2; ++k) {
    const Component& c = args.c[k + 1];
    // Plain numbers only where spaces separate; a number is a percentage,
    // taken as written (as the copy menu's check takes it).
    if (c.unit != Unit::Percent && (args.commas || c.unit != Unit::None)) return ColorText::NoColor;
    sl[k] = c.none ? 0.0 : c.value;
    if (!Within(sl[k], 0, 100)) return ColorText::NoColor;
  }
  HslToRgb8(h, sl[0], sl[1], rgb);
  return ColorText::Color;
}

// OKLab's L: a number 0..1 or a percentage.
bool Lightness(const Component& c, double* L) { return Scaled(c, 1.0, L) && Within(*L, 0, 1); }

ColorText OkLab(const Arguments& args, int rgb[3]) {
  double L, a, b;
  if (args.commas || !Lightness(args.c[0], &L) || !Scaled(args.c[1], 0.4, &a) || !Scaled(args.c[2], 0.4, &b)) {
    return ColorText::NoColor;
  }
  return OkLabToRgb8(L, a, b, rgb) ? ColorText::Color : ColorText::NoColor;
}

ColorText OkLch(const Arguments& args, int rgb[3]) {
  double L, c, h;
  if (args.commas || !Lightness(args.c[0], &L) || !Scaled(args.c[1], 0.4, &c) || c < 0 || !Hue(args.c[2], &h)) {
    return ColorText::NoColor;
  }
  return OkLchToRgb8(L, c, h, rgb) ? ColorText::Color : ColorText::NoColor;
}

ColorText ReadFunction(std::string_view t, int rgb[3]) {
  const std::size_t open = t.find('(');
  if (open == std::string_view::npos || t.back() != ')') return ColorText::NoColor;
  const std::string_view name = t.substr(0, open);
  Arguments args;
  if (!ReadArguments(t.substr(open + 1, t.size() - open - 2), &args)) return ColorText::NoColor;
  ColorText read;
  if (EqualsNoCase(name, "rgb") || EqualsNoCase(name, "rgba")) {
    read = Rgb(args, rgb);
  } else if (EqualsNoCase(name, "hsl") || EqualsNoCase(name, "hsla")) {
    read = Hsl(args, rgb);
  } else if (EqualsNoCase(name, "oklab")) {
    read = OkLab(args, rgb);
  } else if (EqualsNoCase(name, "oklch")) {
    read = OkLch(args, rgb);
  } else {
    return ColorText::NoColor;
  }
  if (read != ColorText::Color || !args.alpha) return read;
  double alpha;
  if (!Scaled(args.c[3], 1.0, &alpha) || !Within(alpha, 0, 1)) return ColorText::NoColor;
  return alpha == 1.0 ? ColorText::Color : ColorText::Translucent;
}

}  // namespace

ColorText ReadColorText(std::string_view text, int* r, int* g, int* b) {
  const std::string_view t = Trim(text);
  // Room for every form with long numbers; anything longer is no color.
  if (t.empty() || t.size() > 256) return ColorText::NoColor;
  int rgb[3];
  const ColorText read = t.back() == ')' ? ReadFunction(t, rgb) : ReadHex(t, rgb);
  if (read == ColorText::Color) {
    *r = rgb[0];
    *g = rgb[1];
    *b = rgb[2];
  }
  return read;
}
