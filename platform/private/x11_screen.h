// The X screen as the desktop's device context reads it: the root window's
// pixels and the RandR monitors, in device pixels of the whole screen, and
// the pointer as the X server reports it. Private to the platform layer.
#pragma once

#include "platform/screen.h"

class X11Screen : public ScreenSource {
 public:
  // The root window's size; empty when the server does not answer.
  RECT Bounds() const override;
  // Asks the server for the pixels of the part of `rect` on the screen;
  // the rest, pixels in no monitor and anything the server refuses (a root
  // window that cannot be read) are black.
  void Read(const RECT& rect, std::vector<COLORREF>& out) const override;
  // The active RandR monitors, the primary first; without RandR the screen.
  std::vector<RECT> Monitors() const override;
};

// The X screen when the program runs on an X server, else null.
const ScreenSource* X11ScreenIfAvailable();

// The pointer's position on the root window in device pixels; false
// without an X server or when the pointer is on another X screen.
bool X11PointerPosition(POINT* point);
// Moves the pointer to a root window position in device pixels.
bool X11WarpPointer(int x, int y);
