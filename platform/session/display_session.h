// Which window system the program runs on, and what it lets the program
// do: the one place that answers, for every part that needs to know. Inside
// a Wayland session a program cannot read the screen's pixels: natively the
// toolkit grabs nothing, and through XWayland the root window reads as all
// black, which would pass for a color.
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

enum class WindowSystemKind {
  X11,        // an X server of its own
  XWayland,   // the X server inside a Wayland session
  Wayland,    // a Wayland client
  Offscreen,  // no screen at all (the tests' platform)
  Other,
};

struct WindowSystem {
  WindowSystemKind kind = WindowSystemKind::Other;
  // Reading the screen's pixels gives what the user sees.
  bool readsScreen = false;
  // The program puts its windows where it likes (a Wayland client cannot).
  bool placesWindows = false;
  // A window can ask to be kept above the others (whether the window
  // manager honours it is its own matter).
  bool keepsOnTop = false;
  // Windows have identifiers another program (a portal) understands as a
  // parent: X's.
  bool sharesWindowIds = false;
  // The pointer can be grabbed (there is one, and the window system grants
  // a grab to a window that is no popup: Wayland does not).
  bool grabsPointer = false;
};

// The decisions themselves, free of the outside world.
WindowSystem WindowSystemOf(const DisplaySessionFacts& facts);
bool ScreenReadableIn(const DisplaySessionFacts& facts);

// The facts of this process: its environment and the toolkit's screens.
DisplaySessionFacts CurrentDisplaySessionFacts();
// This process's window system (what the toolkit runs on, once it runs).
WindowSystem CurrentWindowSystem();
