// XWayland under wlroots' X window manager (seen with sway 1.7 and
// Xwayland 22.1 on Debian 12): when the X window it last saw focused is
// destroyed it clears the X focus, and it lets a program move the focus
// only between its own windows while one of them has it. Cleared, no key
// would reach the program until the user focused another application (the
// sway suite's XWayland sessions, SwayPickTest.*/XWayland*, could not end
// the program with Esc after a pick). So when the window over the frozen
// desktop goes, the focus goes back to the window that had it when the
// frozen desktop was shown, while that window still exists. Private to the
// platform layer.
#pragma once

#include <cstdint>

class XWaylandFocusHandBack {
 public:
  // On XWayland, notes which X window has the focus now.
  void Note();
  // Gives the focus back to it, if one was noted.
  void GiveBack() const;
  // The X window noted; 0: none.
  uint32_t Noted() const { return m_before; }

 private:
  uint32_t m_before = 0;
};
