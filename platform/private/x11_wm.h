// Talking to the X window manager (the EWMH conventions): window states,
// virtual desktops, and learning when a window manager appears or replaces
// another. Private to the platform layer; without X every call does nothing.
#pragma once

#include <functional>
#include <initializer_list>

class QObject;
class QWidget;

// Adds states such as "_NET_WM_STATE_ABOVE" to a top-level window: written
// into the window's own state before it is shown, asked of the window
// manager once it is.
void X11AddWmStates(QWidget* window, std::initializer_list<const char*> states);
// Puts a top-level window on every virtual desktop.
void X11ShowOnAllDesktops(QWidget* window);
// Calls `fn` whenever a window manager starts or replaces another, while
// `context` lives. A window manager adopts the existing windows some time
// after it announces itself, so `fn` runs then too (each time it publishes
// its list of windows, for a few seconds).
void X11WhenWindowManagerChanges(QObject* context, std::function<void()> fn);
