#include "platform/window/popup_menu.h"

#include <QMenu>

#include "platform/base/winmsg.h"
#include "platform/data/menu.h"
#include "platform/data/private/codepage.h"
#include "platform/session/private/device_pixels.h"
#include "platform/toolkit/private/window_impl.h"
#include "platform/window/private/popup_menu.h"
#include "platform/window/wnd.h"

UINT RunMenuPopup(const CMenu& menu, QWidget* parent, const QPoint& globalPos, const char* objectName) {
  QMenu popup(parent);
  popup.setObjectName(QString::fromLatin1(objectName));
  for (const MenuItem& item : menu.Items()) {
    if (item.separator) {
      popup.addSeparator();
      continue;
    }
    QAction* a = popup.addAction(Cp932ToQString(item.text));
    a->setData(item.id);
  }
  QAction* chosen = popup.exec(globalPos);
  return chosen != nullptr ? chosen->data().toUInt() : 0;
}

UINT TrackPopupMenu(const CMenu& menu, UINT flags, int x, int y, CWnd* owner) {
  if (owner == nullptr || owner->Impl()->widget == nullptr) return 0;
  const UINT id = RunMenuPopup(menu, owner->Impl()->widget, DeviceToLogical(QPoint(x, y)), "popupMenu");
  if (flags & TPM_RETURNCMD) return id;
  if (id == 0) return FALSE;
  owner->Dispatch(WM_COMMAND, WPARAM(id), 0);
  return TRUE;
}
