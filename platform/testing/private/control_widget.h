// Test driver: the toolkit widget behind a dialog's control, for the driver's
// files that act on or read back controls.
#pragma once

#include "platform/dialogs/dialog.h"
#include "platform/toolkit/private/window_impl.h"
#include "platform/window/wnd.h"

namespace vtest {

// Control `id` of `dialog`'s widget; null where the dialog has no such control.
inline QWidget* WidgetOf(CDialog* dialog, int id) {
  CWnd* c = dialog->GetDlgItem(id);
  return c ? c->Impl()->widget.data() : nullptr;
}

}  // namespace vtest
