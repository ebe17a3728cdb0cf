// What the session suites' entry started, for their tests.
#pragma once

#include <string>

#include "tests/portal/portal_session.h"
#include "tests/wayland/wayland_session.h"

extern portal::PrivateBus* g_bus;
extern std::string g_busProblem;
extern wl::Compositor* g_compositor;
extern wl::RootlessXwayland* g_xwayland;
// Why the desktop session could not be started, or empty.
extern std::string g_sessionProblem;

// Set per suite: the dialogs on Xwayland (X11) or natively on Wayland.
#ifdef VELORIN_ON_XWAYLAND
constexpr bool kOnXWayland = true;
#else
constexpr bool kOnXWayland = false;
#endif
