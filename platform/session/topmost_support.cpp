/*
 * Answers whether windows can be kept on top, from the stacking supplied in the platform state or
 * else from the real window system.
 */
#include "platform/session/topmost_support.h"

#include "platform/data/platform_state.h"
#include "platform/session/display_session.h"
#include "platform/session/private/topmost_support.h"
#include "platform/session/private/x11_wm.h"

namespace {

class WindowSystemStacking : public WindowStacking {
 public:
  bool CanKeepWindowsOnTop() const override {
    // The window manager is queried only when the window system itself allows it.
    if (!CurrentWindowSystem().keepsOnTop) return false;
    return X11WindowManagerKeepsOnTop();
  }
};

}  // namespace

const WindowStacking& CurrentWindowStacking() {
  static const WindowSystemStacking system;
  const WindowStacking* supplied = AfxPlatformState().windowStacking;
  return supplied != nullptr ? *supplied : system;
}

BOOL AfxCanKeepWindowsOnTop() { return CurrentWindowStacking().CanKeepWindowsOnTop() ? TRUE : FALSE; }
