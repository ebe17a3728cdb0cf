#include "platform/toolkit/private/xwayland_pointer_from_server.h"

#include <optional>
#include <vector>

#include "platform/session/display_session.h"
#include "platform/session/private/frozen_screen.h"
#include "platform/session/private/monitor_list.h"
#include "platform/session/private/x11_screen.h"

namespace {

// Where the X server has the pointer, in the toolkit's logical pixels with
// the fraction kept: the toolkit's own answer (QCursor::pos()) is rounded to
// whole logical pixels, which at a factor of 2 puts an odd X pixel on the
// next even one.
std::optional<QPointF> ServerPointer() {
  const ScreenSource* server = X11ScreenIfAvailable();
  POINT p;
  if (server == nullptr || !server->Pointer(&p)) return std::nullopt;
  const std::vector<ScaledMonitor> screens = ToolkitScreenFacts();
  const int i = NearestMonitor(screens, p, true);
  if (i < 0) return QPointF(p.x, p.y);
  // A screen's corner is the same in both systems.
  const ScaledMonitor& m = screens[size_t(i)];
  return QPointF(m.logical.left + (p.x - m.device.left) / m.ratio, m.logical.top + (p.y - m.device.top) / m.ratio);
}

}  // namespace

void FollowServerPointerOnXWayland(FrozenScreen& screen) {
  if (CurrentWindowSystem().kind != WindowSystemKind::XWayland) return;
  screen.FollowPointer(ServerPointer);
}
