// A menu's items in a toolkit popup, shared by the system menu and the
// application's own menus.
#pragma once

#include "platform/base/wintypes.h"

class CMenu;
class QPoint;
class QWidget;

// Shows the items at a global logical position; the chosen item's id, 0
// for none.
UINT RunMenuPopup(const CMenu& menu, QWidget* parent, const QPoint& globalPos, const char* objectName);
