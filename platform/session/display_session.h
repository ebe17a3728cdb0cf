// What kind of display session the program runs in, and whether a program
// can read the screen's pixels there. Inside a Wayland session it cannot:
// natively the toolkit grabs nothing, and through XWayland the root window
// reads as all black, which would pass for a color.
#pragma once

#include <string>
#include <vector>

// What the decision looks at, gathered from the running session.
struct DisplaySessionFacts {
  std::string platformName;              // the toolkit's window system: "xcb", "wayland", ...
  std::string sessionType;               // XDG_SESSION_TYPE
  std::string waylandDisplay;            // WAYLAND_DISPLAY
  std::vector<std::string> outputNames;  // the screens' names (RandR outputs on X)
};

// The decision itself, free of the outside world.
bool ScreenReadableIn(const DisplaySessionFacts& facts);

// The facts of this process: its environment and the toolkit's screens.
DisplaySessionFacts CurrentDisplaySessionFacts();
