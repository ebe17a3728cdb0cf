// Input state and tips of windows and controls.
#pragma once

#include "platform/base/wintypes.h"

// Lets the window take input or not (a disabled control is drawn grey).
// Returns TRUE when the window was disabled before.
BOOL EnableWindow(HWND hWnd, BOOL enable);
BOOL IsWindowEnabled(HWND hWnd);

// The tip shown while the pointer rests on the window; text is code page
// 932, empty or null removes the tip. Also shown on a disabled control.
void SetWindowToolTip(HWND hWnd, const char* text);
