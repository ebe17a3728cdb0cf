// Which way this session takes a color from the screen, chosen once a pick.
#include "platform/services/screen_picker.h"

#include <utility>

#include "platform/services/private/screen_pickers.h"
#include "platform/session/screen_access.h"

std::unique_ptr<ScreenPicker> MakeScreenPicker(HWND owner, const DesktopWaitTexts* wait, CaptureWindowRun capture) {
  if (IsScreenReadable()) return MakeLiveScreenPicker(std::move(capture));
  return MakeFrozenScreenPicker(owner, wait, std::move(capture), MakeDesktopColorPicker(owner, wait));
}
