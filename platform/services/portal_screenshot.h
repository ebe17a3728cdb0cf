// The desktop frozen in a screenshot through the desktop portal, for
// sessions in which the program cannot read the screen itself: while it is
// shown, it is the screen the program reads, points into and places its
// windows on (see screen.h), so the capture window runs over it as over a
// live screen.
#pragma once

#include "platform/base/wintypes.h"
#include "platform/services/portal_color_pick.h"

// Results of FreezeDesktop.
constexpr int FREEZE_SHOWN = 0;      // the frozen desktop is on the screen until ThawDesktop
constexpr int FREEZE_CANCELLED = 1;  // the user cancelled (or refused the desktop's question), or gave up waiting
constexpr int FREEZE_REFUSED = 2;    // no portal, no Screenshot, or an answer other than a screenshot
constexpr int FREEZE_BAD_FILE = 3;   // the answer named no regular local file that could be read
constexpr int FREEZE_BAD_IMAGE = 4;  // the file held no whole PNG image
constexpr int FREEZE_UNFIT = 5;      // the image's size fits the monitors' layout at no one factor
constexpr int FREEZE_TOO_LARGE = 6;  // the image is larger than any desktop's (16384 pixels a side)

// Asks the portal for a screenshot of the whole desktop without asking the
// user (parented to `owner` as PickScreenColor is), removes the file the
// answer names at once, and shows the image full screen on every monitor.
// Waits as PickScreenColor does, `wait` included.
int FreezeDesktop(HWND owner, const DesktopWaitTexts* wait = nullptr);
// Takes the frozen desktop off the screen and frees its image.
void ThawDesktop();
