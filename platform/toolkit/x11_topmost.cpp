/*
 * Registers one process-wide callback that, after each window manager change, requests the above
 * state again for the visible top-level windows whose WindowImpl is marked top-most.
 */
#include "platform/toolkit/private/x11_topmost.h"

#include <QApplication>
#include <QWidget>

#include "platform/session/private/x11_wm.h"
#include "platform/toolkit/private/window_impl.h"

void X11KeepTopMostAcrossWindowManagers() {
  static bool watching = false;
  if (watching || qApp == nullptr) return;
  watching = true;
  X11WhenWindowManagerChanges(qApp, [] {
    for (QWidget* w : QApplication::topLevelWidgets()) {
      const WindowImpl* impl = WindowImpl::Of(w);
      if (impl != nullptr && impl->topMost && w->isVisible()) X11AddWmStates(w, {"_NET_WM_STATE_ABOVE"});
    }
  });
}
