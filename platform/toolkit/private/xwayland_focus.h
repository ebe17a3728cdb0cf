// XWayland under GNOME Shell 43 (mutter 43.8) and KWin 5.27.5, Qt 6.4.2:
// the compositor gives the keyboard to the X window it manages and last
// saw focused. When the X focus moves to a window it does not manage (the
// capture window over the frozen desktop), it has no active window left
// and sends the user's keys to no one, grab or not. The toolkit moves the
// focus there itself: it activates an application-modal window when it
// maps it, and hands any later activation of the windows it blocks on to
// it. Without this the XWayland rows of GnomePickTest and KdePickTest
// (ArrowKeys..., EscapeLeavesTheSlotAsItWas) fail: no key moves the sample
// or ends the capture.
#pragma once

#include <cstdint>

class QWidget;

// Keeps the X focus off `window` (unmanaged, application-modal, holding the
// keyboard by a grab) while it is shown: the toolkit may no longer activate
// it, and the focus it takes anyway goes back to `managed` (the X window
// that had it), which the compositor then keeps active. Undone with the
// window.
void KeepXWaylandFocusOff(QWidget* window, uint32_t managed);
