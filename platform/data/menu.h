// Menus. The only menu a dialog has is its system menu: Move and Close,
// then whatever the application appends.
#pragma once

#include <string>
#include <vector>

#include "platform/base/wintypes.h"

struct MenuItem {
  bool separator;
  UINT id;
  std::string text;  // code page 932; '&' marks the access key
};

class CMenu {
 public:
  BOOL AppendMenu(UINT flags, UINT_PTR id = 0, const char* text = nullptr);
  int GetMenuItemCount() const { return int(m_items.size()); }
  const std::vector<MenuItem>& Items() const { return m_items; }

 private:
  std::vector<MenuItem> m_items;
};
