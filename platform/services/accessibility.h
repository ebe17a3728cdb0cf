// What assistive technology (a screen reader, through the desktop's
// accessibility bus) is told about a window beyond what its kind and text
// already say. Texts are code page 932; null or empty takes a text back.
#pragma once

#include "platform/base/wintypes.h"

// The name read out for the window in place of its text.
void SetWindowAccessibleName(HWND hWnd, const char* name);
// A longer text read after the name; assistive technology hears of every
// change.
void SetWindowAccessibleDescription(HWND hWnd, const char* description);
