// Taking one color from the screen. A pick runs to its end inside Pick and
// gives one result; which way the color is taken is chosen once, when the
// picker is made, from what the session allows: the capture window over the
// live screen (X11), the capture window over the desktop frozen in a
// screenshot (Wayland sessions, natively and through XWayland), or the
// desktop's own color picker where no screenshot can serve. The caller
// knows none of this.
#pragma once

#include <functional>
#include <memory>

#include "platform/base/wintypes.h"
#include "platform/services/portal_color_pick.h"

// How a pick ended.
constexpr int SCREENPICK_COLOR = 0;      // a color was taken
constexpr int SCREENPICK_CANCELLED = 1;  // the user cancelled or gave up waiting
constexpr int SCREENPICK_FAILED = 2;     // no color could be taken; see `noPicker`

struct ScreenPickResult {
  int end = SCREENPICK_CANCELLED;  // SCREENPICK_*
  COLORREF color = 0;              // with SCREENPICK_COLOR
  // With SCREENPICK_FAILED: the desktop offers no way to pick at all (rather
  // than a pick that went wrong).
  bool noPicker = false;
};

// The application's capture window, run modally over the screen the program
// sees: true when the user took a color, given in `color`.
using CaptureWindowRun = std::function<bool(COLORREF* color)>;

class ScreenPicker {
 public:
  virtual ~ScreenPicker() = default;
  // Runs one pick to its end. While it runs the program's other windows take
  // no input: Esc ends the pick, and nothing else reaches them.
  virtual ScreenPickResult Pick() = 0;
};

// The picker for this session. `owner` is the window the pick belongs to;
// `wait` says what the program shows while the desktop has not answered
// (may be null); `capture` runs the capture window.
std::unique_ptr<ScreenPicker> MakeScreenPicker(HWND owner, const DesktopWaitTexts* wait, CaptureWindowRun capture);
