#include "platform/toolkit/private/frozen_pointer.h"

#include <QCursor>
#include <QMouseEvent>
#include <QRect>

#include "platform/session/display_session.h"
#include "platform/session/private/frozen_screen.h"
#include "platform/toolkit/private/xwayland_pointer_from_server.h"

void StartPointer(FrozenScreen& screen) {
  screen.PointerMovedTo(QPointF(QCursor::pos()));
  FollowServerPointerOnXWayland(screen);
}

void FollowPanelPointer(FrozenScreen& screen, const QRect& at, const QEvent& event) {
  // Taken before the toolkit hands the event to the window capturing the
  // mouse. The pointer entering the frozen view of another monitor brings
  // no motion, only where it entered.
  screen.PointerMovedTo(QPointF(at.topLeft()) + static_cast<const QSinglePointEvent&>(event).position());
}

void FollowPointerOverIt(FrozenScreen& screen, const QEvent& event) {
  // Elsewhere (natively the window over the frozen desktop is drawn, not
  // shown, and its events are the frozen desktop's, followed already) the
  // X server brings the motion to the window holding its pointer grab, with
  // the window system's own global position.
  if (!CurrentWindowSystem().placesWindows) return;
  screen.PointerMovedTo(static_cast<const QMouseEvent&>(event).globalPosition());
}
