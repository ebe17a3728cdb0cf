// XWayland (seen with sway 1.7 and Xwayland 22.1 on Debian 12) now and then
// reports a button a pixel or more from where its last motion left the
// pointer (after the pointer passed between windows, or a window moved
// under it: a click on a scale-1 output beside a scale-2 one came two
// pixels off); the toolkit then makes up a motion there, and the click takes
// a pixel the user never saw. A button carries no motion of its own: on X
// it is where the last motion was, and while this filter is installed each
// XInput 2 button is put back there before the toolkit reads it. Without
// it, 4 of 36 runs of the sway suite's XWayland sessions (SwayPickTest.*/
// XWayland*) failed, one with a wrong color on the clipboard. Private to
// the platform layer.
#pragma once

#include <xcb/xinput.h>

#include <QAbstractNativeEventFilter>
#include <memory>

class XWaylandButtonsAtTheLastMotion : public QAbstractNativeEventFilter {
 public:
  // Installed for the object's life.
  XWaylandButtonsAtTheLastMotion();
  ~XWaylandButtonsAtTheLastMotion() override;
  XWaylandButtonsAtTheLastMotion(const XWaylandButtonsAtTheLastMotion&) = delete;
  XWaylandButtonsAtTheLastMotion& operator=(const XWaylandButtonsAtTheLastMotion&) = delete;

  bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override;

 private:
  uint8_t m_opcode = 0;  // XInput's; 0: the server has none
  bool m_seen = false;
  xcb_input_fp1616_t m_rootX = 0;
  xcb_input_fp1616_t m_rootY = 0;
};

// The filter, installed, on XWayland; null elsewhere.
std::unique_ptr<XWaylandButtonsAtTheLastMotion> ButtonsAtTheLastMotionOnXWayland();
