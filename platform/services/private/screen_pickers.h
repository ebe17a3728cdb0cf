// The three ways of taking a color from the screen behind ScreenPicker.
// Private to the platform layer.
#pragma once

#include <memory>

#include "platform/services/screen_picker.h"

// The capture window over the screen the program reads itself.
std::unique_ptr<ScreenPicker> MakeLiveScreenPicker(CaptureWindowRun capture);
// The capture window over the desktop frozen in the portal's screenshot;
// where no screenshot can serve, `fallback` picks instead.
std::unique_ptr<ScreenPicker> MakeFrozenScreenPicker(HWND owner, const DesktopWaitTexts* wait,
                                                     CaptureWindowRun capture,
                                                     std::unique_ptr<ScreenPicker> fallback);
// The desktop's own color picker (the portal's PickColor).
std::unique_ptr<ScreenPicker> MakeDesktopColorPicker(HWND owner, const DesktopWaitTexts* wait);
