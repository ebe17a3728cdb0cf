/*
 * Looks controls up by id in the two dialog templates and returns their places unscaled, leaving
 * the conversion from dialog units to pixels to the caller.
 */
#include "tests/e2e/template_rects.h"

#include <cstdio>
#include <cstdlib>

#include "res/resources.h"

namespace e2e {

namespace {

Du ControlOf(const DialogTemplate& tpl, int id) {
  for (const DialogItem& item : tpl.items) {
    // The first item with the id wins.
    if (item.id == id) return Du{item.x, item.y, item.cx, item.cy};
  }
  std::fprintf(stderr, "dialog template %d has no control %d\n", tpl.id, id);
  std::abort();
}

}  // namespace

Du MainControl(int id) { return ControlOf(g_mainDialogTemplate, id); }

Du MainDialog() { return Du{0, 0, g_mainDialogTemplate.cx, g_mainDialogTemplate.cy}; }

Du CaptureControl(int id) { return ControlOf(g_captureDialogTemplate, id); }

}  // namespace e2e
