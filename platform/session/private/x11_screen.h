// The X screen as the desktop's device context reads it: the root window's
// pixels and the RandR monitors, in device pixels of the whole screen, and
// the pointer as the X server reports it. Private to the platform layer.
#pragma once

#include <memory>

#include "platform/session/screen.h"

class QAbstractNativeEventFilter;

class X11Screen : public ScreenSource {
 public:
  X11Screen();
  ~X11Screen() override;

  // The root window's size; empty when the server does not answer. Kept
  // between calls and asked again after the server says the screen or its
  // monitors changed (RandR, or the root window resized).
  RECT Bounds() const override;
  // Asks the server for the pixels of the part of `rect` on the screen;
  // the rest, pixels in no monitor and anything the server refuses (a root
  // window that cannot be read) are black.
  void Read(const RECT& rect, std::vector<COLORREF>& out) const override;
  // The active RandR monitors, the primary first; without RandR the screen.
  // Kept as Bounds() is.
  std::vector<RECT> Monitors() const override;
  // As the X server reports it, in device pixels of the whole screen; false
  // when the pointer is on another X screen.
  bool Pointer(POINT* at) const override;
  bool MovePointer(POINT to) const override;
  // Not inside a Wayland session, where the root window reads black.
  bool Readable() const override;

  // Forgets the screen's size and monitors, to be asked again.
  void Forget() const { m_known = false; }

 private:
  void Learn() const;

  // Listens for the server's word that the screen changed, from the first
  // question on.
  mutable std::unique_ptr<QAbstractNativeEventFilter> m_changes;
  mutable bool m_known = false;
  mutable RECT m_bounds{0, 0, 0, 0};
  mutable std::vector<RECT> m_monitors;
};

// The X screen when the program runs on an X server, else null.
const ScreenSource* X11ScreenIfAvailable();
