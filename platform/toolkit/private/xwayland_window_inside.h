// XWayland (seen with sway 1.7 and Xwayland 22.1 on Debian 12) misplaces the
// pointer over a window that has just moved: the compositor still gives the
// pointer's place on the window's surface as the surface stood before the
// move, and the X server adds it to where the window stands now, so the
// sample jumps by the move until the next motion. The window over the frozen
// desktop moves out of the pointer's way, so this struck picks approached in
// two steps: at scale 2 one run in five of the sway suite's
// SwayPickTest.PicksReadTheExactDevicePixelEverywhere/XWaylandScale2 took a
// pixel off by the window's move. As a child of the frozen desktop's window
// it is no surface of the compositor's: the X server moves it inside that
// window, and the one surface under the pointer never moves. Private to the
// platform layer.
#pragma once

#include <QPointer>
#include <QWidget>
#include <vector>

// The window the window over the frozen desktop is put inside on XWayland:
// the frozen desktop's one window, where it stands at the X screen's origin
// (so that a place inside it is the same place on the screen). Null
// elsewhere: the window stays a window of its own.
QWindow* XWaylandHostFor(const std::vector<QPointer<QWidget>>& panels);

// Makes `window` a window of its own again, if it was put inside another.
void LeaveXWaylandHost(QWidget* window);
