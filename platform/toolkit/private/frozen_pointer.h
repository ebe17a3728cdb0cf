// Where the pointer is over the frozen desktop, from the events that bring
// it. Over the frozen desktop's own windows their events are exact (each
// window knows where it stands; a Wayland client learns no global
// position); where the program places its windows (X) the window over the
// frozen desktop brings its motion with the server's global position.
// Private to the platform layer.
#pragma once

class FrozenScreen;
class QEvent;
class QRect;

// The sampled position starts where the window system last saw the pointer.
void StartPointer(FrozenScreen& screen);
// `event` (a motion, or the pointer entering) reached the frozen desktop's
// window standing at `at` (logical pixels).
void FollowPanelPointer(FrozenScreen& screen, const QRect& at, const QEvent& event);
// `event` (a motion) reached a window of the program's other than the
// frozen desktop's.
void FollowPointerOverIt(FrozenScreen& screen, const QEvent& event);
