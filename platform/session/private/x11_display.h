// The X server connection the toolkit opened, shared by the platform's own
// X requests so the program keeps a single connection. Private to the
// platform layer.
#pragma once

#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>
#include <string_view>

// The owner of what xcb hands back from a reply or a check (the reply, or
// an error): malloc'd memory, freed with the owner.
struct XcbFree {
  void operator()(void* p) const { std::free(p); }
};
template <typename T>
using XcbReply = std::unique_ptr<T, XcbFree>;

// Null unless the program runs on an X server (not on the offscreen
// platform, not natively on Wayland).
xcb_connection_t* X11Connection();
// The root window of the X screen the toolkit uses; 0 without X.
xcb_window_t X11Root();
// An atom by name, created if needed; 0 when it cannot be had.
xcb_atom_t X11Atom(std::string_view name);
