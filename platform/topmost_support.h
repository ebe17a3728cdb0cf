// Whether the window system lets the program keep a window above all others.
// X11 window managers do; Wayland's shells give a client no say in stacking.
#pragma once

#include "platform/wintypes.h"

BOOL AfxCanKeepWindowsOnTop();

// Tests: -1 asks the window system, 0 or 1 forces the answer.
void SetKeepOnTopSupportOverride(int supported);
