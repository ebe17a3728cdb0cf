// Device contexts as the window layer opens and closes them for a window.
#pragma once

#include "platform/base/wintypes.h"

struct WindowImpl;

// A DC for the client area of the window `hWnd`, whose toolkit side is
// `impl` (the desktop's reads the screen); null when either is null.
HDC OpenWindowDC(HWND hWnd, WindowImpl* impl);
// Returns 1 when a DC was closed.
int CloseWindowDC(HDC hDC);
