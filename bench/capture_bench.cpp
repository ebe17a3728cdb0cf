// One tick of the capture window over a full-HD screen image: the window
// moves, the swatch, the six labels, the magnified square and its marker
// are drawn, and the toolkit paints what changed.
#include <benchmark/benchmark.h>

#include <vector>

#include "platform/platform_state.h"
#include "platform/screen.h"
#include "platform/testing/testing.h"
#include "res/resource.h"
#include "ui/capture/capture_dlg.h"

namespace {

const ImageScreen& FullHdScreen() {
  static const ImageScreen screen(1920, 1080, [](int x, int y) {
    return COLORREF((std::size_t(y) * 1920 + std::size_t(x)) * 2654435761u) & 0xFFFFFF;
  });
  return screen;
}

void BM_CaptureTick(benchmark::State& state) {
  vtest::SetScreen(&FullHdScreen());
  vtest::HoldTimers(true);
  {
    CCaptureDlg capture;
    capture.CreateModeless();
    vtest::Activate(&capture);
    int step = 0;
    for (auto _ : state) {
      // A pointer wandering over the left half, a few pixels per tick.
      ++step;
      vtest::SetCursor(200 + (step * 7) % 600, 150 + (step * 3) % 700);
      vtest::FireTimer(&capture, IDT_CAPTURE);
    }
  }
  vtest::ResetHooks();
}
BENCHMARK(BM_CaptureTick);

}  // namespace
