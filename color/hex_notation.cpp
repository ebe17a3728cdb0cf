#include "color/hex_notation.h"

#include <cstdio>

void FormatHexColor(char* buf, std::size_t size, int r, int g, int b) {
  std::snprintf(buf, size, "#%02X%02X%02X", r, g, b);
}

namespace {

// Explicit byte tests: <cctype> depends on the locale and is undefined for
// negative chars, while here a CP932 lead byte must simply be "other".
bool IsSpaceByte(unsigned char c) {
  return c == ' ' || (c >= '\t' && c <= '\r');  // \t \n \v \f \r
}

int HexDigitValue(unsigned char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

int ParsePair(const unsigned char* pair) {
  int pos = 0;
  while (pos < 2 && IsSpaceByte(pair[pos])) ++pos;
  bool negative = false;
  if (pos < 2 && (pair[pos] == '+' || pair[pos] == '-')) {
    negative = pair[pos] == '-';
    ++pos;
  }
  int value = 0;
  for (; pos < 2; ++pos) {
    const int digit = HexDigitValue(pair[pos]);
    if (digit < 0) break;
    value = value * 16 + digit;
  }
  // One pair holds one 8-bit channel: a minus sign wraps it as the drawing
  // code's packed color always did, so what is stored is what is drawn.
  return negative ? (-value) & 0xFF : value;
}

}  // namespace

void ParseHexText(const char* text, int* red, int* green, int* blue) {
  // Only the first six non-'#' bytes can reach a pair, so collect those and
  // stop; the rest of an arbitrarily long text is never looked at. The
  // missing tail is the appended "000000".
  unsigned char digits[6] = {'0', '0', '0', '0', '0', '0'};
  int count = 0;
  if (text != nullptr) {
    for (const char* p = text; *p != '\0' && count < 6; ++p) {
      if (*p != '#') digits[count++] = static_cast<unsigned char>(*p);
    }
  }
  *red = ParsePair(digits);
  *green = ParsePair(digits + 2);
  *blue = ParsePair(digits + 4);
}
