// A monitor handle's place in the list of monitors. Private to the platform
// layer.
#pragma once

#include <optional>

#include "platform/session/monitor.h"
#include "platform/session/private/monitor_list.h"

// The monitor a handle names; none for a handle that is null or gone.
std::optional<ScaledMonitor> MonitorFromHandle(HMONITOR monitor);
