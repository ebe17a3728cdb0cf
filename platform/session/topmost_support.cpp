#include "platform/session/topmost_support.h"

#include <QGuiApplication>

#include "platform/data/platform_state.h"
#include "platform/session/private/x11_wm.h"

BOOL AfxCanKeepWindowsOnTop() {
  if (const int answer = AfxPlatformState().test.keepOnTop; answer >= 0) return answer != 0 ? TRUE : FALSE;
  if (QGuiApplication::platformName().startsWith(QLatin1String("wayland"))) return FALSE;
  return X11WindowManagerKeepsOnTop() ? TRUE : FALSE;
}
