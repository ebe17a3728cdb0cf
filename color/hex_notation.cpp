#include "color/hex_notation.h"

#include <cstring>

std::string HexColorText(int r, int g, int b) {
  static const char kDigits[] = "0123456789ABCDEF";
  std::string text = "#";
  for (int channel : {r, g, b}) {
    // A value outside 0..255 would be written in as many digits as its
    // 32-bit pattern needs, at least two.
    unsigned v = static_cast<unsigned>(channel);
    char digits[8];
    int n = 0;
    do {
      digits[n++] = kDigits[v & 0xF];
      v >>= 4;
    } while (v != 0);
    if (n < 2) digits[n++] = '0';
    while (n > 0) text += digits[--n];
  }
  return text;
}

void FormatHexColor(char* buf, std::size_t size, int r, int g, int b) {
  if (buf == nullptr || size == 0) return;
  const std::string text = HexColorText(r, g, b);
  const std::size_t n = text.size() < size ? text.size() : size - 1;
  std::memcpy(buf, text.data(), n);
  buf[n] = '\0';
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
