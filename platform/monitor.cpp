/*
 * Finds monitors by point, describes them, and pairs them with the toolkit's screens. Handles are
 * only list positions plus one, so MonitorFromPoint and GetMonitorInfo each fetch the current list
 * and rely on its order, with the primary first. MatchScreensToMonitors works purely on its
 * arguments, scaling each logical rectangle to device pixels before comparing.
 */
#include "platform/monitor.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <vector>

#include "platform/private/desktop_screen.h"

namespace {

// A handle is the monitor's place in the screen's list, counted from 1.
HMONITOR HandleOf(size_t index) { return reinterpret_cast<HMONITOR>(std::uintptr_t(index + 1)); }

// Zero means the point is inside. Right and bottom are exclusive, so with right = 1920 a point at
// x = 1920 is already one pixel away.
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
    // Where monitors overlap, the first in the list wins.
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
  // Undoes HandleOf. The null check above keeps this from wrapping around, and a position past the
  // end of a shortened list fails below.
  const std::uintptr_t index = reinterpret_cast<std::uintptr_t>(monitor) - 1;
  if (index >= monitors.size()) return FALSE;
  info->rcMonitor = monitors[index];
  info->rcWork = monitors[index];
  info->dwFlags = index == 0 ? MONITORINFOF_PRIMARY : 0;
  return TRUE;
}

namespace {

// Only the size is scaled; the corner is already the monitor's own. Logical (1920, 0)-(3200, 720)
// at 1.5 becomes (1920, 0)-(3840, 1080). A ratio of zero or less counts as 1.
RECT DeviceRectOf(const ToolkitScreen& s) {
  const double r = s.ratio > 0 ? s.ratio : 1.0;
  return RECT{s.logical.left, s.logical.top, s.logical.left + int(std::lround((s.logical.right - s.logical.left) * r)),
              s.logical.top + int(std::lround((s.logical.bottom - s.logical.top) * r))};
}

long long Overlap(const RECT& a, const RECT& b) {
  const long long w = std::min(a.right, b.right) - std::max(a.left, b.left);
  const long long h = std::min(a.bottom, b.bottom) - std::max(a.top, b.top);
  return w > 0 && h > 0 ? w * h : 0;
}

// Allows for rounding in the logical size: a 1366-pixel width held as 911 at 1.5 scales back to
// 1367.
bool Near(int a, int b) { return std::abs(a - b) <= 1; }

}  // namespace

std::vector<int> MatchScreensToMonitors(const std::vector<RECT>& monitors, const std::vector<ToolkitScreen>& screens) {
  std::vector<int> match(monitors.size(), -1);
  std::vector<bool> taken(screens.size(), false);
  // Exact matches first, so that an overlap cannot take a screen another
  // monitor owns.
  for (size_t m = 0; m < monitors.size(); ++m) {
    for (size_t s = 0; s < screens.size() && match[m] < 0; ++s) {
      const RECT d = DeviceRectOf(screens[s]);
      const RECT& r = monitors[m];
      if (!taken[s] && d.left == r.left && d.top == r.top && Near(d.right, r.right) && Near(d.bottom, r.bottom)) {
        match[m] = int(s);
        taken[s] = true;
      }
    }
  }
  // Then the largest overlaps first, each pair of the two left.
  for (;;) {
    long long best = 0;
    size_t bestMonitor = 0, bestScreen = 0;
    for (size_t m = 0; m < monitors.size(); ++m) {
      for (size_t s = 0; s < screens.size(); ++s) {
        // Pairs already matched count as no overlap, so each pass settles one new monitor and
        // screen, and the loop ends when nothing left overlaps. On a tie the earlier monitor, then
        // the earlier screen, is kept.
        const long long o = match[m] < 0 && !taken[s] ? Overlap(DeviceRectOf(screens[s]), monitors[m]) : 0;
        if (o > best) {
          best = o;
          bestMonitor = m;
          bestScreen = s;
        }
      }
    }
    if (best == 0) break;
    match[bestMonitor] = int(bestScreen);
    taken[bestScreen] = true;
  }
  return match;
}
