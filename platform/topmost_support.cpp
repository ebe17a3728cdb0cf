/*
 * Answers whether windows can stay on top: a forced answer wins, otherwise every platform but
 * Wayland says yes.
 */
#include "platform/topmost_support.h"

#include <QGuiApplication>

namespace {
int g_override = -1;
}  // namespace

BOOL AfxCanKeepWindowsOnTop() {
  if (g_override >= 0) return g_override != 0;
  return QGuiApplication::platformName().startsWith(QLatin1String("wayland")) ? FALSE : TRUE;
}

void SetKeepOnTopSupportOverride(int supported) { g_override = supported < 0 ? -1 : (supported != 0); }
