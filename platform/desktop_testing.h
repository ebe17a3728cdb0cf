// Test helpers for what the desktop adds around the dialogs: message boxes,
// control tips and states, and running on a real window system (a Wayland
// compositor, an X server) instead of the offscreen one. Texts are code page
// 932 bytes.
#pragma once

#include <memory>
#include <vector>
#include <string>

#include "platform/dialog.h"

namespace vtest {

// Starts the toolkit once per process on the window system that
// QT_QPA_PLATFORM names (the caller sets the resources).
void StartOnWindowSystem(int argc, char** argv);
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
  bool modal = false;  // it blocked the other windows' input
};
// Answers the next message box with OK and records what it showed.
std::shared_ptr<MessageBoxSeen> AnswerNextMessageBox();

// The tip of a control, empty when it has none.
std::string ToolTip(CDialog* dialog, int id);
bool ControlEnabled(CDialog* dialog, int id);
// Whether the dialog's window is on the screen and has been painted.
bool ShownOnScreen(CDialog* dialog);

}  // namespace vtest
