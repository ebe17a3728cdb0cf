// Ticks of the capture window over a screen image, the pointer wandering a
// few pixels per tick over the image's left half: the window moves, the
// swatch, the six labels, the magnified square and its marker are drawn,
// and the toolkit paints what changed.
#pragma once

#include <benchmark/benchmark.h>

#include "platform/data/platform_state.h"
#include "platform/session/screen.h"
#include "platform/testing/testing.h"
#include "res/resource.h"
#include "ui/capture/capture_dlg.h"

inline void RunCaptureTicks(benchmark::State& state, const ScreenSource& screen) {
  const RECT b = screen.Bounds();
  vtest::SetScreen(&screen);
  vtest::HoldTimers(true);
  {
    CCaptureDlg capture;
    capture.CreateModeless();
    vtest::Activate(&capture);
    int step = 0;
    for (auto _ : state) {
      ++step;
      vtest::SetCursor(b.right / 10 + (step * 7) % (b.right / 3), b.bottom / 7 + (step * 3) % (b.bottom * 2 / 3));
      vtest::FireTimer(&capture, IDT_CAPTURE);
    }
  }
  vtest::ResetHooks();
}

// Every pixel differs from its neighbours.
inline COLORREF BenchPixel(int x, int y, int width) {
  return COLORREF((std::size_t(y) * std::size_t(width) + std::size_t(x)) * 2654435761u) & 0xFFFFFF;
}
