// A window that captures the mouse on an X server stays within the user's
// reach until it lets go: shown on every virtual desktop and above other
// windows, its pointer grab taken again whenever the server drops it (the
// window unmapped and mapped again by a desktop switch, a window manager
// replaced), and the keys that steer or end a capture (Esc, Enter, Space
// and the arrows, with or without Shift) delivered to it from anywhere,
// while every other key, the window manager's shortcuts included, works as
// before. Private to the platform layer; without X nothing happens.
#pragma once

class QWidget;

void X11HoldCapture(QWidget* window);
void X11ReleaseCapture(QWidget* window);
