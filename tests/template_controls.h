// What a dialog's template in res/ says its controls are, in the form the
// test driver reads them back, so that the dialog tests check the built
// dialog against the program's own data.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "res/resources.h"

// Ids and class names ("Button", "Edit", "Static", "ScrollBar") in template
// order.
inline std::vector<std::pair<int, std::string>> TemplateControls(const DialogTemplate& tpl) {
  std::vector<std::pair<int, std::string>> out;
  for (const DialogItem& item : tpl.items) {
    const char* cls = "Static";
    switch (item.cls) {
      case ControlClass::Button: cls = "Button"; break;
      case ControlClass::Edit: cls = "Edit"; break;
      case ControlClass::ScrollBar: cls = "ScrollBar"; break;
      case ControlClass::Static: break;
    }
    out.emplace_back(item.id, cls);
  }
  return out;
}

// The texts the template gives its controls, in template order.
inline std::vector<std::string> TemplateTexts(const DialogTemplate& tpl) {
  std::vector<std::string> out;
  for (const DialogItem& item : tpl.items) out.emplace_back(item.text ? item.text : "");
  return out;
}
