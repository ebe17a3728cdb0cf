// Presses on owner-drawn statics that turn into drags. Private to the
// platform layer.
#pragma once

#include "platform/base/wintypes.h"

class CWnd;

// Delivers a control's WM_PARENTNOTIFY for a left button press that has
// already become a drag; DragDetect answers TRUE while it is handled.
void DispatchDragPress(CWnd* dialog, WPARAM wParam, LPARAM lParam);
