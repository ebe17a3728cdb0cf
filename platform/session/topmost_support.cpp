#include "platform/session/topmost_support.h"

#include <QGuiApplication>

#include "platform/session/private/x11_wm.h"

namespace {
int g_override = -1;
}  // namespace

BOOL AfxCanKeepWindowsOnTop() {
  if (g_override >= 0) return g_override != 0;
  if (QGuiApplication::platformName().startsWith(QLatin1String("wayland"))) return FALSE;
  return X11WindowManagerKeepsOnTop() ? TRUE : FALSE;
}

void SetKeepOnTopSupportOverride(int supported) { g_override = supported < 0 ? -1 : (supported != 0); }
