// The desktop's short alert sound, for an action that cannot be done.
#pragma once

#include "platform/wintypes.h"

constexpr UINT MB_OK = 0x00000000;

// Sounds the alert (the window system's bell); every call is counted in
// the platform state, so tests can hear it. The type selects nothing here:
// the desktop has one alert sound.
BOOL MessageBeep(UINT type);
