#include "platform/window/popup_menu.h"

#include <QApplication>
#include <QMenu>

#include "platform/base/winmsg.h"
#include "platform/data/menu.h"
#include "platform/data/private/codepage.h"
#include "platform/session/private/device_pixels.h"
#include "platform/toolkit/private/window_impl.h"
#include "platform/window/private/popup_menu.h"
#include "platform/window/wnd.h"

UINT RunMenuPopup(const CMenu& menu, QWidget* parent, const QPoint& globalPos, const char* objectName) {
  // One menu at a time. On X11 the Menu key reaches the program twice, as a
  // key and as a context-menu request the toolkit makes of it; the second
  // would open a menu over the first, which Esc or a choice leaves behind.
  if (QApplication::activePopupWidget() != nullptr) return 0;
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
  // An item can be triggered without a click or a key, through its
  // accessibility action (voice control, test drivers): the toolkit then
  // neither closes the menu nor answers the item. It is the choice as a
  // click would make it.
  QAction* triggered = nullptr;
  QObject::connect(&popup, &QMenu::triggered, &popup, [&popup, &triggered](QAction* a) {
    triggered = a;
    popup.close();
  });
  QAction* chosen = popup.exec(globalPos);
  if (chosen == nullptr) chosen = triggered;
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
