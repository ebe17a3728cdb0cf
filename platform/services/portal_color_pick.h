// Picking a color from the screen through the desktop portal, for sessions
// in which the program cannot read the screen itself (see screen_access.h).
// The desktop shows its own picker; the caller waits as for a modal dialog.
#pragma once

#include "platform/base/wintypes.h"

// Results of PickScreenColor.
constexpr int PICKCOLOR_PICKED = 0;       // red, green and blue hold the color
constexpr int PICKCOLOR_CANCELLED = 1;    // the user cancelled the picker
constexpr int PICKCOLOR_REFUSED = 2;      // the desktop refused or failed the request
constexpr int PICKCOLOR_NO_PORTAL = 3;    // no portal on the session bus (or no bus)
constexpr int PICKCOLOR_UNSUPPORTED = 4;  // the portal cannot pick colors (too old)
constexpr int PICKCOLOR_PORTAL_GONE = 5;  // the portal left the bus while the user picked
constexpr int PICKCOLOR_BAD_ANSWER = 6;   // the answer held no usable color

// What the program says while the desktop has not answered, in code page
// 932: the line, and the button that gives the wait up.
struct DesktopWaitTexts {
  const char* text;
  const char* cancel;
};

struct ScreenColorPick {
  int result;      // PICKCOLOR_*
  COLORREF color;  // on PICKCOLOR_PICKED; else 0
};

// Asks the portal for one pixel's color; the user picks it on the screen.
// `owner` is the window the picker belongs to (may be null); it and every
// other window of the program take no input until the answer comes, but
// keep painting. Esc on them gives up waiting (PICKCOLOR_CANCELLED) from the
// start; nothing else but the portal's answer or its leaving ends the wait.
// With `wait`, a small window over `owner` says after a moment that the
// desktop has not answered yet, and its button gives up as Esc does.
ScreenColorPick PickScreenColor(HWND owner, const DesktopWaitTexts* wait = nullptr);

// The portal's channel value (0..1) as a byte: rounded, so 0.5 is 128.
// False for a value that is not a number or lies more than half a step
// (0.5 / 255) outside 0..1: such an answer is broken, not a color.
bool PortalChannelToByte(double value, int* byte);
