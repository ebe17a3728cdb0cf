// One tick of the capture window over a 3840 x 2160 screen at scale factor
// 2: the magnifier and the swatch are drawn at the screen's resolution, four
// times the pixels of scale 1.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "bench/capture_ticks.h"
#include "platform/testing/testing.h"
#include "res/resources.h"

namespace {

void BM_CaptureTick4kScale2(benchmark::State& state) {
  static const ImageScreen screen(3840, 2160, [](int x, int y) { return BenchPixel(x, y, 3840); });
  RunCaptureTicks(state, screen);
}
BENCHMARK(BM_CaptureTick4kScale2);

}  // namespace

int main(int argc, char** argv) {
  // Before the toolkit starts: the factor holds for the whole process.
  setenv("QT_SCALE_FACTOR", "2", 1);
  vtest::StartOffscreen(argc, argv);
  AfxSetResourceSet(&VelorinResources());
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
