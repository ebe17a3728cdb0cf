// The application icon: the three palettes stacked, each with a line of
// "text" in its text color, inside a dark frame. Drawn by code so that
// every size comes from the same design.
#include "res/icon.h"

#include <array>
#include <cstdint>

#include "res/icon_design.h"
#include "res/resource.h"

namespace {

constexpr std::uint32_t Argb(int r, int g, int b) {
  return 0xFF000000u | (std::uint32_t(r) << 16) | (std::uint32_t(g) << 8) | std::uint32_t(b);
}

template <int N>
constexpr std::array<std::uint32_t, N * N> Draw() {
  const std::uint32_t frame = Argb(48, 48, 48);
  const std::uint32_t backs[3] = {Argb(255, 255, 255), Argb(0, 0, 255), Argb(0, 0, 0)};
  const std::uint32_t texts[3] = {Argb(0, 0, 0), Argb(255, 0, 0), Argb(255, 255, 255)};
  // Where each "text line" ends, as a fraction of the width in eighths.
  const int lineEnds[3] = {6, 5, 7};
  std::array<std::uint32_t, N * N> px{};
  const int inner = N - 2;
  const int thick = N >= 32 ? 3 : 2;
  for (int y = 0; y < N; ++y) {
    for (int x = 0; x < N; ++x) {
      std::uint32_t c = frame;
      if (x > 0 && y > 0 && x < N - 1 && y < N - 1) {
        int band = ((y - 1) * 3) / inner;
        int top = 1 + (band * inner) / 3;
        int bottom = 1 + ((band + 1) * inner) / 3;
        int mid = (top + bottom - thick) / 2;
        c = backs[band];
        if (y >= mid && y < mid + thick && x >= N / 8 + 1 && x < (N * lineEnds[band]) / 8) c = texts[band];
      }
      px[y * N + x] = c;
    }
  }
  return px;
}

constexpr auto kIcon16 = Draw<16>();
constexpr auto kIcon32 = Draw<32>();

const IconImage kImages[] = {
    {16, 16, kIcon16.data()},
    {32, 32, kIcon32.data()},
};

}  // namespace

const IconGroup g_mainIcon = {IDR_MAINFRAME, kImages};

namespace {

template <int N>
std::vector<std::uint32_t> DrawVector() {
  const auto px = Draw<N>();
  return {px.begin(), px.end()};
}

}  // namespace

std::vector<std::uint32_t> IconDesignPixels(int size) {
  switch (size) {
    case 16: return DrawVector<16>();
    case 22: return DrawVector<22>();
    case 24: return DrawVector<24>();
    case 32: return DrawVector<32>();
    case 48: return DrawVector<48>();
    case 64: return DrawVector<64>();
    case 128: return DrawVector<128>();
    case 256: return DrawVector<256>();
    default: return {};
  }
}
