/*
 * Sets the accessible name and description of the widget behind a window handle, converting the
 * text from code page 932.
 */
#include "platform/services/accessibility.h"

#include <QWidget>

#include "platform/data/private/codepage.h"
#include "platform/toolkit/private/window_impl.h"
#include "platform/window/wnd.h"

namespace {
// Yields null when the handle, its Impl or the widget is missing; both setters then do nothing.
QWidget* WidgetOf(HWND hWnd) { return hWnd && hWnd->Impl() ? hWnd->Impl()->widget.data() : nullptr; }
QString TextOf(const char* text) { return text ? Cp932ToQString(text) : QString(); }
}  // namespace

void SetWindowAccessibleName(HWND hWnd, const char* name) {
  if (QWidget* w = WidgetOf(hWnd)) w->setAccessibleName(TextOf(name));
}

// The toolkit tells the accessibility bus of the change itself.
void SetWindowAccessibleDescription(HWND hWnd, const char* description) {
  if (QWidget* w = WidgetOf(hWnd)) w->setAccessibleDescription(TextOf(description));
}
