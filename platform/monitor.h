// The monitors of the screen: which one holds a point and its rectangle, in
// screen coordinates (device pixels).
#pragma once

#include <vector>

#include "platform/wintypes.h"

struct MonitorHandle;
using HMONITOR = MonitorHandle*;

constexpr DWORD MONITOR_DEFAULTTONULL = 0;
constexpr DWORD MONITOR_DEFAULTTOPRIMARY = 1;
constexpr DWORD MONITOR_DEFAULTTONEAREST = 2;
constexpr DWORD MONITORINFOF_PRIMARY = 1;

struct MONITORINFO {
  DWORD cbSize;
  RECT rcMonitor;
  RECT rcWork;
  DWORD dwFlags;
};

// The monitor holding `pt`; for a point in none, by `flags`: null, the
// primary, or the nearest one.
HMONITOR MonitorFromPoint(POINT pt, DWORD flags);
// FALSE for a monitor that is gone or an info whose cbSize is too small.
BOOL GetMonitorInfo(HMONITOR monitor, MONITORINFO* info);

// A screen as the toolkit knows it: its rectangle in logical pixels, whose
// top-left corner is the monitor's own, and its scale factor.
struct ToolkitScreen {
  RECT logical;
  double ratio;
};
// For each monitor (device pixels), the index in `screens` of the one that
// shows it, or -1: the screen with the monitor's corner whose size at its
// factor is the monitor's (within a rounding); the rest paired by their
// device rectangles, the largest overlap first. A screen shows one monitor
// at most.
std::vector<int> MatchScreensToMonitors(const std::vector<RECT>& monitors, const std::vector<ToolkitScreen>& screens);
