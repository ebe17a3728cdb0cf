// The keyboard's state and the pointer's position as the application sets
// it. Screen coordinates are device pixels.
#pragma once

#include "platform/base/wintypes.h"

// The state of a key as of the message being handled: the high bit is set
// while it is down. Only VK_SHIFT, VK_CONTROL and VK_MENU are known.
SHORT GetKeyState(int virtualKey);
// The pointer's position on the current screen; FALSE when it is not known.
BOOL GetCursorPos(POINT* point);
// Moves the pointer to a screen position.
BOOL SetCursorPos(int x, int y);
