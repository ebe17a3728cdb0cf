/*
 * Lends out the toolkit's own X connection and finds the root window and atoms through it.
 * X11Connection gives null without a QGuiApplication, on a platform other than X11 or after a
 * connection error, so callers test its result on each use.
 */
#include "platform/session/private/x11_display.h"

#include <QGuiApplication>
#include <cstdlib>
#include <map>
#include <string>

xcb_connection_t* X11Connection() {
  auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
  if (app == nullptr) return nullptr;
  auto* x11 = app->nativeInterface<QNativeInterface::QX11Application>();
  if (x11 == nullptr) return nullptr;
  xcb_connection_t* c = x11->connection();
  return c != nullptr && xcb_connection_has_error(c) == 0 ? c : nullptr;
}

xcb_window_t X11Root() {
  xcb_connection_t* c = X11Connection();
  if (c == nullptr) return 0;
  // The toolkit opens the display's default screen, the one DISPLAY names.
  char* host = nullptr;
  int display = 0, wanted = 0;
  if (xcb_parse_display(nullptr, &host, &display, &wanted) == 0) wanted = 0;
  free(host);
  const xcb_setup_t* setup = xcb_get_setup(c);
  xcb_screen_iterator_t it = xcb_setup_roots_iterator(setup);
  for (int i = 0; it.rem > 0; ++i, xcb_screen_next(&it)) {
    if (i == wanted) return it.data->root;
  }
  // DISPLAY=:0.1 asks for the second root; if the server has no such screen, the first one is
  // taken.
  it = xcb_setup_roots_iterator(setup);
  return it.rem > 0 ? it.data->root : 0;
}

// Each name costs one round trip, then comes from the cache, even without a connection. Failures
// return 0 and are not cached, so a later call asks again.
xcb_atom_t X11Atom(std::string_view name) {
  static std::map<std::string, xcb_atom_t, std::less<>> cache;
  auto found = cache.find(name);
  if (found != cache.end()) return found->second;
  xcb_connection_t* c = X11Connection();
  if (c == nullptr) return 0;
  const XcbReply<xcb_intern_atom_reply_t> reply(
      xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(name.size()), name.data()), nullptr));
  if (reply == nullptr) return 0;
  const xcb_atom_t atom = reply->atom;
  cache.emplace(std::string(name), atom);
  return atom;
}
