// Popup menus the application builds and shows itself, beside the system
// menu.
#pragma once

#include "platform/base/wintypes.h"

class CMenu;
class CWnd;

// Shows `menu` at a screen point (device pixels, as GetWindowRect gives
// them) over `owner` and waits for a choice. With TPM_RETURNCMD it answers
// the chosen item's id, 0 when the user closed the menu; without, the choice
// arrives at the owner as WM_COMMAND and the answer is TRUE when there was
// one.
UINT TrackPopupMenu(const CMenu& menu, UINT flags, int x, int y, CWnd* owner);
