/*
 * Picks a lone panel at the origin as the XWayland host window, and detaches a window from its
 * parent again. Another window system, panel count or position yields no host.
 */
#include "platform/toolkit/private/xwayland_window_inside.h"

#include <QWindow>

#include "platform/session/display_session.h"

QWindow* XWaylandHostFor(const std::vector<QPointer<QWidget>>& panels) {
  if (CurrentWindowSystem().kind != WindowSystemKind::XWayland || panels.size() != 1 || panels.front() == nullptr) {
    return nullptr;
  }
  const QWidget* panel = panels.front();
  return panel->geometry().topLeft() == QPoint(0, 0) ? panel->windowHandle() : nullptr;
}

void LeaveXWaylandHost(QWidget* window) {
  QWindow* handle = window != nullptr ? window->windowHandle() : nullptr;
  if (handle != nullptr && handle->parent() != nullptr) handle->setParent(nullptr);
}
