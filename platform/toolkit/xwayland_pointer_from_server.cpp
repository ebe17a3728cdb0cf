#include "platform/toolkit/private/xwayland_pointer_from_server.h"

#include <QCursor>

#include "platform/session/display_session.h"
#include "platform/session/private/frozen_screen.h"

void FollowServerPointerOnXWayland(FrozenScreen& screen) {
  if (CurrentWindowSystem().kind != WindowSystemKind::XWayland) return;
  screen.FollowPointer([] { return QCursor::pos(); });
}
