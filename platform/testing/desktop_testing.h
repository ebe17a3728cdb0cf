// Test helpers for what the desktop adds around the dialogs: message boxes,
// control tips and states, and running on a real window system (a Wayland
// compositor, an X server) instead of the offscreen one. Texts are code page
// 932 bytes.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/dialogs/dialog.h"

namespace vtest {

// Starts the toolkit once per process on the window system that
// QT_QPA_PLATFORM names (the caller sets the resources).
void StartOnWindowSystem(int argc, char** argv);
// Ends the toolkit's connection to the window system, before the test stops
// the compositor or X server it ran on.
void StopWindowSystem();
// The toolkit's name for the window system it runs on ("wayland", "xcb").
std::string WindowSystemName();
// The names the toolkit gives the screens (RandR outputs on X).
std::vector<std::string> ScreenNames();

// What the answered message box showed.
struct MessageBoxSeen {
  int shown = 0;
  std::string text;
  std::string caption;
  bool warningIcon = false;
  bool modal = false;    // it blocked the other windows' input
  bool exposed = false;  // the window system showed it
};
// Answers the next message box with OK and records what it showed; runs
// `whileShown` first, once the window system shows the box (a few seconds
// at most).
std::shared_ptr<MessageBoxSeen> AnswerNextMessageBox(std::function<void()> whileShown = nullptr);

// The tip of a control, empty when it has none.
std::string ToolTip(CDialog* dialog, int id);
bool ControlEnabled(CDialog* dialog, int id);
// Whether the dialog's window is on the screen and has been painted.
bool ShownOnScreen(CDialog* dialog);
// Processes events until the dialog is on the screen, for `seconds` at most.
bool WaitShown(CDialog* dialog, double seconds);
// Processes events for a while, for window-system round trips.
void ProcessEventsFor(double seconds);
// The window system's identifier of the dialog's window.
unsigned long long NativeWindowId(CDialog* dialog);

// The desktop frozen in a screenshot, while one is shown: the image's size
// and the number of windows showing it; all zero when none is.
struct FrozenDesktopSeen {
  int width = 0;
  int height = 0;
  int windows = 0;
};
FrozenDesktopSeen FrozenDesktop();
// The color the frozen desktop's window shows at a point in logical pixels
// (the toolkit's drawing of it, as the window system is handed it).
COLORREF FrozenDesktopPixel(int logicalX, int logicalY);
// Moves the pointer to a point in the window system's logical pixels,
// delivered as it delivers motion: to the window capturing the mouse, else
// to the program's window under the point.
void MovePointerTo(double logicalX, double logicalY);

// The window that says the program waits for the desktop, while it is on
// the screen: its line and its button's text (empty when it is not shown).
struct DesktopWaitSeen {
  std::string text;
  std::string button;
};
DesktopWaitSeen DesktopWait();
// Presses that window's button; false when it is not shown.
bool CancelDesktopWait();

}  // namespace vtest
