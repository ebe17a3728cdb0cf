// The capture window over the desktop frozen in the portal's screenshot, for
// Wayland sessions (natively and through XWayland), where the program
// cannot read the screen; the desktop's own picker where no screenshot can
// serve.
#include <QElapsedTimer>
#include <cstdio>
#include <utility>

#include "platform/services/private/frozen_desktop.h"
#include "platform/services/private/pick_trace.h"
#include "platform/services/private/portal_screenshot.h"
#include "platform/services/private/screen_pickers.h"
#include "platform/toolkit/private/frozen_view.h"

namespace {

// How long the frozen desktop may take to draw before the capture starts
// anyway.
constexpr int kDrawWaitMs = 2000;

class FrozenScreenPicker : public ScreenPicker {
 public:
  FrozenScreenPicker(HWND owner, const DesktopWaitTexts* wait, CaptureWindowRun capture,
                     std::unique_ptr<ScreenPicker> fallback)
      : m_owner(owner), m_wait(wait), m_capture(std::move(capture)), m_fallback(std::move(fallback)) {}

  ScreenPickResult Pick() override {
    QElapsedTimer clock;
    clock.start();
    Screenshot shot = TakeScreenshot(m_owner, m_wait);
    ScreenPickResult result;
    switch (shot.outcome) {
      case SCREENSHOT_TAKEN: return PickOver(std::move(shot), clock);
      case SCREENSHOT_CANCELLED: return result;
      case SCREENSHOT_PORTAL_GONE:
        // The portal went away while it had the question: its picker went
        // with it, and the user is told the pick failed, not that the
        // desktop offers none.
        result.end = SCREENPICK_FAILED;
        return result;
      default: return m_fallback ? m_fallback->Pick() : result;
    }
  }

 private:
  ScreenPickResult PickOver(Screenshot shot, const QElapsedTimer& clock) {
    ScreenPickResult result;
    const QSize size = shot.image.size();
    const double factor = shot.factor;
    int shown;
    {
      FrozenDesktop desktop(std::move(shot));
      shown = desktop.Show(kDrawWaitMs);
      if (shown == FROZEN_DRAWN || shown == FROZEN_LATE) {
        if (TracingPicks()) {
          std::fprintf(stderr, "velorin: pick: frozen desktop %dx%d at factor %.4g on screen %lld ms after the press%s\n",
                       size.width(), size.height(), factor, (long long)clock.elapsed(),
                       shown == FROZEN_DRAWN ? "" : " (not yet drawn)");
        }
        if (m_capture && m_capture(&result.color)) result.end = SCREENPICK_COLOR;
        return result;
      }
    }
    // Given up while it drew (Esc), or nothing to show it on.
    return shown == FROZEN_NOT_SHOWN && m_fallback ? m_fallback->Pick() : result;
  }

  HWND m_owner;
  const DesktopWaitTexts* m_wait;
  CaptureWindowRun m_capture;
  std::unique_ptr<ScreenPicker> m_fallback;
};

}  // namespace

std::unique_ptr<ScreenPicker> MakeFrozenScreenPicker(HWND owner, const DesktopWaitTexts* wait,
                                                     CaptureWindowRun capture,
                                                     std::unique_ptr<ScreenPicker> fallback) {
  return std::make_unique<FrozenScreenPicker>(owner, wait, std::move(capture), std::move(fallback));
}
