// Talking to the X window manager (the EWMH conventions): window states,
// virtual desktops, and learning when a window manager appears or replaces
// another. Private to the platform layer; without X every call does nothing.
#pragma once

#include <cstdint>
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
// A window asked for every desktop but kept on one all the same (icewm
// keeps a window that belongs to another on its owner's desktop): freed
// from its owner and asked again. Nothing happens for a window on every
// desktop already.
void X11KeepOnAllDesktops(QWidget* window);
// False where a running window manager cannot keep a window above the
// others: it lists no _NET_WM_STATE_ABOVE among the conventions it
// supports, or supports none (twm). True without a window manager, since
// one that starts later is asked.
bool X11WindowManagerKeepsOnTop();
// Calls `fn` whenever a window manager starts or replaces another, while
// `context` lives. A window manager adopts the existing windows some time
// after it announces itself, so `fn` runs then too (each time it publishes
// its list of windows, for a few seconds).
void X11WhenWindowManagerChanges(QObject* context, std::function<void()> fn);
// The window that has the X input focus; 0 for none, the pointer's window
// or without X.
uint32_t X11InputFocus();
// Gives the X input focus to `window`, if it still exists.
void X11SetInputFocus(uint32_t window);
