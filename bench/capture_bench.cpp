// One tick of the capture window over a full-HD screen image.
#include <benchmark/benchmark.h>

#include "bench/capture_ticks.h"

namespace {

void BM_CaptureTick(benchmark::State& state) {
  static const ImageScreen screen(1920, 1080, [](int x, int y) { return BenchPixel(x, y, 1920); });
  RunCaptureTicks(state, screen);
}
BENCHMARK(BM_CaptureTick);

}  // namespace
