// The monitors of the screen: which one holds a point and its rectangle, in
// screen coordinates (device pixels).
#pragma once

#include "platform/base/wintypes.h"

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
