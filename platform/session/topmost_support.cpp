#include "platform/session/topmost_support.h"

#include "platform/data/platform_state.h"
#include "platform/session/display_session.h"
#include "platform/session/private/x11_wm.h"

BOOL AfxCanKeepWindowsOnTop() {
  if (const int answer = AfxPlatformState().test.keepOnTop; answer >= 0) return answer != 0 ? TRUE : FALSE;
  if (!CurrentWindowSystem().keepsOnTop) return FALSE;
  return X11WindowManagerKeepsOnTop() ? TRUE : FALSE;
}
