/*
 * Shows text in a modal Qt box with a single OK button, whichever way the user closes it.
 */
#include "platform/services/message_box.h"

#include <QMessageBox>

#include "platform/data/private/codepage.h"
#include "platform/toolkit/private/modal.h"
#include "platform/toolkit/private/window_impl.h"
#include "platform/window/wnd.h"

namespace {

QMessageBox::Icon IconOf(UINT type) {
  // The icons are values under the mask, not separate flags: 0x30 is the warning, not error and
  // question together.
  switch (type & MB_ICONMASK) {
    case MB_ICONERROR: return QMessageBox::Critical;
    case MB_ICONQUESTION: return QMessageBox::Question;
    case MB_ICONWARNING: return QMessageBox::Warning;
    case MB_ICONINFORMATION: return QMessageBox::Information;
    default: return QMessageBox::NoIcon;
  }
}

}  // namespace

int MessageBox(HWND owner, const char* text, const char* caption, UINT type) {
  QWidget* parent = owner && owner->Impl() ? owner->Impl()->widget.data() : nullptr;
  // The owner may be a control inside a window; the title comes from its top-level window.
  if (parent != nullptr) parent = parent->window();
  // Only a null caption falls back to that title; an empty one stays empty.
  QString title = caption ? Cp932ToQString(caption) : (parent ? parent->windowTitle() : QString());
  QMessageBox box(IconOf(type), title, Cp932ToQString(text ? text : ""), QMessageBox::Ok, parent);
  ModalRun().Exec(&box);
  return IDOK;
}
