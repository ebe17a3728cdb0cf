#include "platform/session/monitor.h"

#include <cstdint>
#include <limits>
#include <vector>

#include "platform/session/private/desktop_screen.h"

namespace {

// A handle is the monitor's place in the screen's list, counted from 1.
HMONITOR HandleOf(size_t index) { return reinterpret_cast<HMONITOR>(std::uintptr_t(index + 1)); }

long long DistanceSquared(const RECT& r, POINT p) {
  const long long dx = p.x < r.left ? (long long)r.left - p.x : (p.x >= r.right ? (long long)p.x - (r.right - 1) : 0);
  const long long dy = p.y < r.top ? (long long)r.top - p.y : (p.y >= r.bottom ? (long long)p.y - (r.bottom - 1) : 0);
  return dx * dx + dy * dy;
}

}  // namespace

HMONITOR MonitorFromPoint(POINT pt, DWORD flags) {
  const std::vector<RECT> monitors = CurrentScreen().Monitors();
  if (monitors.empty()) return nullptr;
  size_t nearest = 0;
  long long best = std::numeric_limits<long long>::max();
  for (size_t i = 0; i < monitors.size(); ++i) {
    const long long d = DistanceSquared(monitors[i], pt);
    if (d == 0) return HandleOf(i);
    if (d < best) {
      best = d;
      nearest = i;
    }
  }
  switch (flags) {
    case MONITOR_DEFAULTTOPRIMARY: return HandleOf(0);
    case MONITOR_DEFAULTTONEAREST: return HandleOf(nearest);
    default: return nullptr;
  }
}

BOOL GetMonitorInfo(HMONITOR monitor, MONITORINFO* info) {
  if (monitor == nullptr || info == nullptr || info->cbSize < sizeof(MONITORINFO)) return FALSE;
  const std::vector<RECT> monitors = CurrentScreen().Monitors();
  const std::uintptr_t index = reinterpret_cast<std::uintptr_t>(monitor) - 1;
  if (index >= monitors.size()) return FALSE;
  info->rcMonitor = monitors[index];
  info->rcWork = monitors[index];
  info->dwFlags = index == 0 ? MONITORINFOF_PRIMARY : 0;
  return TRUE;
}
