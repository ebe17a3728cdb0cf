// The screen the desktop's device context reads now: a frozen desktop while
// one is shown, else the one a test supplies, else the X server's own
// pixels, else the toolkit's grab.
#pragma once

#include "platform/session/screen.h"

const ScreenSource& CurrentScreen();
