/*
 * Appends menu entries in call order; a separator drops its id and text.
 */
#include "platform/data/menu.h"

#include "platform/base/winmsg.h"

BOOL CMenu::AppendMenu(UINT flags, UINT_PTR id, const char* text) {
  if (flags & MF_SEPARATOR) {
    m_items.push_back({true, 0, {}});
  } else {
    m_items.push_back({false, UINT(id), text ? text : ""});
  }
  return TRUE;
}
