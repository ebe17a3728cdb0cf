// The window system the toolkit starts on. Inside a Wayland session the
// program keeps to XWayland when there is one, because only there can it
// keep its window on top and place its windows; a user's own
// QT_QPA_PLATFORM always wins.
#pragma once

#include <string>

struct StartupEnvironment {
  std::string qtPlatform;      // QT_QPA_PLATFORM
  std::string display;         // DISPLAY
  std::string waylandDisplay;  // WAYLAND_DISPLAY
  std::string sessionType;     // XDG_SESSION_TYPE
  bool xServerAnswers = true;  // an X server answers on DISPLAY
};

// The platform to ask the toolkit for, or empty to leave its own choice.
std::string ChooseStartupPlatform(const StartupEnvironment& env);

// Whether the toolkit's Wayland support (Debian package qt6-wayland) is
// installed.
bool WaylandPlatformInstalled();

// Reads the environment and sets QT_QPA_PLATFORM to the choice. Call before
// the toolkit starts. Returns an empty string, or why the program cannot
// start on the chosen platform.
std::string ApplyStartupPlatform();
