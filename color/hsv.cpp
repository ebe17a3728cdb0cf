#include "color/hsv.h"

namespace {

int Max3(int a, int b, int c) {
  const int m = a > b ? a : b;
  return m > c ? m : c;
}

int Min3(int a, int b, int c) {
  const int m = a < b ? a : b;
  return m < c ? m : c;
}

// Built-in division truncates; the hue needs floor so that a red hue just
// below zero rounds the same way as one just above.
int FloorDiv(int num, int den)  // den > 0
{
  const int q = num / den;
  return (num % den < 0) ? q - 1 : q;
}

}  // namespace

void RgbToHsv(int r, int g, int b, int* h, int* s, int* v) {
  const int maxC = Max3(r, g, b);
  const int d = maxC - Min3(r, g, b);
  *v = maxC;
  if (d == 0) {
    *h = 0;
    *s = 0;
    return;
  }
  // d > 0 makes maxC > 0 for channels in 0..255.
  *s = (510 * d + maxC) / (2 * maxC);

  // n / d runs -1..5 across the six sectors; each sector spans 256/6 steps.
  int n;
  if (r == maxC) {
    n = g - b;
  } else if (g == maxC) {
    n = b - r + 2 * d;
  } else {
    n = r - g + 4 * d;
  }
  const int hue = FloorDiv(256 * n + 3 * d, 6 * d);  // round half up
  *h = ((hue % 256) + 256) % 256;
}

void HsvToRgb(int h, int s, int v, int* r, int* g, int* b) {
  const int k = (6 * h) / 256;    // sector 0..5
  const int f = 6 * h - 256 * k;  // position in the sector, 0..255
  const int lo = v - (s * v) / 255;
  // 65280 = 255 * 256: s on 0..255 and t on 0..256 scaled down together.
  const int rise = lo + (f * s * v) / 65280;
  const int fall = lo + ((256 - f) * s * v) / 65280;
  switch (k) {
    case 0:
      *r = v;
      *g = rise;
      *b = lo;
      break;
    case 1:
      *r = fall;
      *g = v;
      *b = lo;
      break;
    case 2:
      *r = lo;
      *g = v;
      *b = rise;
      break;
    case 3:
      *r = lo;
      *g = fall;
      *b = v;
      break;
    case 4:
      *r = rise;
      *g = lo;
      *b = v;
      break;
    default:
      *r = v;
      *g = lo;
      *b = fall;
      break;
  }
}
