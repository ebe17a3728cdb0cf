/*
 * Remembers which window has the X input focus under XWayland, and later gives the focus back to
 * it.
 */
#include "platform/toolkit/private/xwayland_focus_hand_back.h"

#include "platform/session/display_session.h"
#include "platform/session/private/x11_wm.h"

void XWaylandFocusHandBack::Note() {
  if (CurrentWindowSystem().kind == WindowSystemKind::XWayland) m_before = X11InputFocus();
}

void XWaylandFocusHandBack::GiveBack() const {
  if (m_before != 0) X11SetInputFocus(m_before);
}
