/*
 * Looks up monitors through handles that carry a place in the list and point to nothing, so they
 * must not be dereferenced. The list is asked for on each lookup, and a handle names whichever
 * monitor stands at its place then. The first place counts as the primary.
 */
#include "platform/session/monitor.h"

#include <cstdint>
#include <vector>

#include "platform/session/private/device_pixels.h"
#include "platform/session/private/monitor.h"

namespace {

// A handle is the monitor's place in the list, counted from 1.
HMONITOR HandleOf(int index) { return reinterpret_cast<HMONITOR>(std::uintptr_t(index + 1)); }

}  // namespace

HMONITOR MonitorFromPoint(POINT pt, DWORD flags) {
  bool inside = false;
  const int nearest = NearestMonitor(CurrentMonitors(), pt, true, &inside);
  // Negative only when the list is empty; otherwise some monitor is nearest.
  if (nearest < 0) return nullptr;
  if (inside) return HandleOf(nearest);
  switch (flags) {
    case MONITOR_DEFAULTTOPRIMARY: return HandleOf(0);
    case MONITOR_DEFAULTTONEAREST: return HandleOf(nearest);
    default: return nullptr;
  }
}

std::optional<ScaledMonitor> MonitorFromHandle(HMONITOR monitor) {
  const std::vector<ScaledMonitor> monitors = CurrentMonitors();
  // Undoes HandleOf: handle 2 gives index 1. With two monitors left, an old handle 3 gives index 2
  // and is refused.
  const std::uintptr_t index = reinterpret_cast<std::uintptr_t>(monitor) - 1;
  if (monitor == nullptr || index >= monitors.size()) return std::nullopt;
  return monitors[index];
}

BOOL GetMonitorInfo(HMONITOR monitor, MONITORINFO* info) {
  if (info == nullptr || info->cbSize < sizeof(MONITORINFO)) return FALSE;
  const std::optional<ScaledMonitor> m = MonitorFromHandle(monitor);
  if (!m) return FALSE;
  info->rcMonitor = m->device;
  info->rcWork = info->rcMonitor;
  info->dwFlags = monitor == HandleOf(0) ? MONITORINFOF_PRIMARY : 0;
  return TRUE;
}
