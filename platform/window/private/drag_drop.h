// Presses on owner-drawn statics that turn into drags. Private to the
// platform layer.
#pragma once

#include <memory>

#include "platform/base/wintypes.h"

class CWnd;
class QMimeData;

// Carries a drag the program starts to where the user drops it: the window
// system's drag and drop, unless a test has put another carrier in its
// place (TestHooks::drag).
class DragCarrier {
 public:
  virtual ~DragCarrier() = default;
  // Runs the drag of `data` to its end; whether a target took it.
  virtual bool Carry(std::unique_ptr<QMimeData> data) const = 0;
};

// Delivers a control's WM_PARENTNOTIFY for a left button press that has
// already become a drag; DragDetect answers TRUE while it is handled.
void DispatchDragPress(CWnd* dialog, WPARAM wParam, LPARAM lParam);
