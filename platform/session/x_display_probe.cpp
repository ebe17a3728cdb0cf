/*
 * Loads the X client library at run time, opens one connection to the display and closes it again,
 * reporting whether it came up without an error.
 */
#include "platform/session/x_display_probe.h"

#include <dlfcn.h>

bool XDisplayReachable(const char* display) {
  void* xcb = dlopen("libxcb.so.1", RTLD_NOW | RTLD_LOCAL);
  if (xcb == nullptr) return true;  // let the toolkit report what it finds
  using Connect = void* (*)(const char*, int*);
  using HasError = int (*)(void*);
  using Disconnect = void (*)(void*);
  auto connect = reinterpret_cast<Connect>(dlsym(xcb, "xcb_connect"));
  auto hasError = reinterpret_cast<HasError>(dlsym(xcb, "xcb_connection_has_error"));
  auto disconnect = reinterpret_cast<Disconnect>(dlsym(xcb, "xcb_disconnect"));
  bool ok = true;
  if (connect && hasError && disconnect) {
    void* c = connect(display, nullptr);
    // xcb_connect reports failure through a connection in an error state, which still has to be
    // disconnected.
    ok = c != nullptr && hasError(c) == 0;
    if (c != nullptr) disconnect(c);
  }
  dlclose(xcb);
  return ok;
}
