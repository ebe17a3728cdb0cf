#include "platform/beep.h"

#include <QApplication>

#include "platform/platform_state.h"

BOOL MessageBeep(UINT) {
  ++AfxPlatformState().beeps;
  // Without an application object there is no window system to ring.
  if (QApplication::instance() == nullptr) return FALSE;
  QApplication::beep();
  return TRUE;
}
