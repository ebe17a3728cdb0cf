// The desktop's screenshot through the portal, for sessions in which the
// program cannot read the screen itself: asked without asking the user,
// its file read and removed at once, its image judged against the monitors.
// Private to the platform layer.
#pragma once

#include <QImage>
#include <vector>

#include "platform/base/wintypes.h"

struct DesktopWaitTexts;

// How a screenshot came out.
enum ScreenshotOutcome {
  SCREENSHOT_TAKEN = 0,       // the image fits the monitors
  SCREENSHOT_CANCELLED = 1,   // the user gave up waiting
  SCREENSHOT_REFUSED = 2,     // no portal, no Screenshot, or an answer other than a screenshot
  SCREENSHOT_BAD_FILE = 3,    // the answer named no regular local file that could be read
  SCREENSHOT_BAD_IMAGE = 4,   // the file held no whole PNG image
  SCREENSHOT_UNFIT = 5,       // the image's size fits the monitors' layout at no one factor
  SCREENSHOT_TOO_LARGE = 6,   // larger than any desktop's (kLargestScreenshotSide)
  SCREENSHOT_PORTAL_GONE = 7, // the portal left the bus before it answered
};

struct Screenshot {
  int outcome = SCREENSHOT_REFUSED;  // a ScreenshotOutcome
  QImage image;                      // with SCREENSHOT_TAKEN
  std::vector<RECT> logical;         // the toolkit's screens, the primary first
  std::vector<RECT> device;          // where each lies in the image (see FitScreenshot)
  double factor = 1;                 // image pixels per logical pixel
};

// Asks the portal for a screenshot of the whole desktop (parented to
// `owner` as PickScreenColor is), waiting as PickScreenColor does, `wait`
// included. A screenshot that came but cannot serve says why on stderr.
Screenshot TakeScreenshot(HWND owner, const DesktopWaitTexts* wait);
