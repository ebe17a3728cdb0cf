// Whether the window system lets the program keep a window above all others.
// Most X11 window managers do, not those without the conventions for it
// (twm); Wayland's shells give a client no say in stacking. Asked once, at
// start.
#pragma once

#include "platform/base/wintypes.h"

BOOL AfxCanKeepWindowsOnTop();
