/*
 * Reads and changes the enabled state and tooltip of the widget behind a window handle; a handle
 * without a widget is ignored.
 */
#include "platform/services/control_state.h"

#include <QWidget>

#include "platform/data/private/codepage.h"
#include "platform/toolkit/private/window_impl.h"
#include "platform/window/wnd.h"

namespace {
QWidget* WidgetOf(HWND hWnd) { return hWnd && hWnd->Impl() ? hWnd->Impl()->widget.data() : nullptr; }
}  // namespace

BOOL EnableWindow(HWND hWnd, BOOL enable) {
  QWidget* w = WidgetOf(hWnd);
  if (w == nullptr) return FALSE;
  // Read before the change. Qt also reports a widget as disabled while its parent is.
  const BOOL wasDisabled = w->isEnabled() ? FALSE : TRUE;
  w->setEnabled(enable != FALSE);
  return wasDisabled;
}

BOOL IsWindowEnabled(HWND hWnd) {
  QWidget* w = WidgetOf(hWnd);
  return w && w->isEnabled() ? TRUE : FALSE;
}

void SetWindowToolTip(HWND hWnd, const char* text) {
  QWidget* w = WidgetOf(hWnd);
  if (w == nullptr) return;
  w->setToolTip(text ? Cp932ToQString(text) : QString());
}
