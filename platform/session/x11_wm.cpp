/*
 * Deals with the X11 window manager through its root window conventions: window states, desktops,
 * support for staying on top, its arrival, and the input focus. A mapped window is changed by a
 * message to the manager, an unmapped one by writing the property that the manager reads when the
 * window is shown. WindowManagerWatch is a single event filter, started by the first registration,
 * that runs the registered functions when a manager appears. Without an X connection requests do
 * nothing, and the queries return 0 or, for staying on top, true.
 */
#include "platform/session/private/x11_wm.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <cstdlib>
#include <vector>

#include "platform/session/private/x11_display.h"

namespace {

constexpr uint32_t kAllDesktops = 0xFFFFFFFF;
constexpr uint32_t kNetWmStateAdd = 1;
// How long after a window manager announces itself its adoption of the
// existing windows is waited for.
constexpr qint64 kAdoptionMs = 10000;

// The connection is tested first because winId() is an X window only on that platform. winId()
// creates the native window if there is none yet, so properties can be set before the first show.
xcb_window_t WindowOf(QWidget* window) {
  if (window == nullptr || X11Connection() == nullptr) return 0;
  return xcb_window_t(window->winId());
}

// A failed query, as for a destroyed window, counts as unmapped. A mapped window inside an
// unmapped parent counts as mapped.
bool IsMapped(xcb_connection_t* c, xcb_window_t w) {
  const XcbReply<xcb_get_window_attributes_reply_t> a(
      xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, w), nullptr));
  return a != nullptr && a->map_state != XCB_MAP_STATE_UNMAPPED;
}

// A request to the window manager, as the conventions say: a client message
// to the root window.
void SendToWindowManager(xcb_connection_t* c, xcb_window_t w, xcb_atom_t type, const uint32_t (&data)[5]) {
  xcb_client_message_event_t e{};
  e.response_type = XCB_CLIENT_MESSAGE;
  e.format = 32;
  e.window = w;
  e.type = type;
  std::copy(std::begin(data), std::end(data), e.data.data32);
  // With these masks the server delivers the event to clients that listen for redirected children
  // of the root, which is how it reaches the manager.
  xcb_send_event(c, 0, X11Root(), XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                 reinterpret_cast<const char*>(&e));
}

std::vector<xcb_atom_t> ReadAtoms(xcb_connection_t* c, xcb_window_t w, xcb_atom_t property) {
  std::vector<xcb_atom_t> out;
  const XcbReply<xcb_get_property_reply_t> r(
      xcb_get_property_reply(c, xcb_get_property(c, 0, w, property, XCB_ATOM_ATOM, 0, 1024), nullptr));
  if (r != nullptr && r->format == 32 && r->type == XCB_ATOM_ATOM) {
    const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(r.get()));
    // The length is in bytes and an atom takes four; the request above reads at most 1024 atoms.
    out.assign(atoms, atoms + xcb_get_property_value_length(r.get()) / 4);
  }
  return out;
}

// Watches the root window for a window manager's arrival and calls the
// registered functions.
class WindowManagerWatch : public QAbstractNativeEventFilter {
 public:
  static WindowManagerWatch& Get() {
    // Never deleted, so no destructor runs at exit after the application object has gone.
    static WindowManagerWatch* watch = new WindowManagerWatch;
    return *watch;
  }

  void Add(QObject* context, std::function<void()> fn) {
    // Tried on each registration until the connection and the application exist; the function is
    // stored either way.
    Start();
    m_listeners.push_back({QPointer<QObject>(context), std::move(fn)});
  }

  bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
    if (type != "xcb_generic_event_t") return false;
    const auto* e = static_cast<const xcb_generic_event_t*>(message);
    if ((e->response_type & 0x7F) != XCB_PROPERTY_NOTIFY) return false;
    const auto* p = reinterpret_cast<const xcb_property_notify_event_t*>(e);
    if (p->window != X11Root()) return false;
    // A new manager sets this property when it starts, and may take over the existing windows only
    // later. Changes of the client list in the next 10 seconds therefore notify again: one after
    // 4000 ms does, one after 12000 ms doesn't. Before any announcement the timer is invalid, so
    // the list of a manager that was already running is ignored.
    if (p->atom == X11Atom("_NET_SUPPORTING_WM_CHECK")) {
      m_announced.start();
      Notify();
    } else if (p->atom == X11Atom("_NET_CLIENT_LIST") && m_announced.isValid() && m_announced.elapsed() < kAdoptionMs) {
      Notify();
    }
    return false;
  }

 private:
  struct Listener {
    QPointer<QObject> context;
    std::function<void()> fn;
  };

  void Start() {
    if (m_started) return;
    xcb_connection_t* c = X11Connection();
    if (c == nullptr || QCoreApplication::instance() == nullptr) return;
    m_started = true;
    // Property changes of the root window, added to what the toolkit
    // already asked for there.
    const xcb_window_t root = X11Root();
    const XcbReply<xcb_get_window_attributes_reply_t> a(
        xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, root), nullptr));
    // Keeps the bits already set on the shared connection, including those that the screen's
    // change filter may have added.
    const uint32_t mask = (a ? a->your_event_mask : 0) | XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_change_window_attributes(c, root, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(c);
    QCoreApplication::instance()->installNativeEventFilter(this);
  }

  void Notify() {
    // Functions whose context object was destroyed are dropped here, so nobody has to unregister.
    m_listeners.erase(
        std::remove_if(m_listeners.begin(), m_listeners.end(), [](const Listener& l) { return l.context.isNull(); }),
        m_listeners.end());
    // A listener may add another.
    const std::vector<Listener> now = m_listeners;
    for (const Listener& l : now) {
      // Tested again because a function called earlier in this round may have destroyed the
      // context.
      if (!l.context.isNull()) l.fn();
    }
  }

  bool m_started = false;
  QElapsedTimer m_announced;
  std::vector<Listener> m_listeners;
};

}  // namespace

// Only adds states, by either route; those the window already has stay.
void X11AddWmStates(QWidget* window, std::initializer_list<const char*> states) {
  xcb_connection_t* c = X11Connection();
  const xcb_window_t w = WindowOf(window);
  if (c == nullptr || w == 0) return;
  const xcb_atom_t property = X11Atom("_NET_WM_STATE");
  if (IsMapped(c, w)) {
    for (const char* name : states) {
      // The fields are the action, one state, no second state, and 1 for a request from a normal
      // application. Each state gets its own message.
      const uint32_t data[5] = {kNetWmStateAdd, X11Atom(name), 0, 1, 0};
      SendToWindowManager(c, w, property, data);
    }
  } else {
    // The window manager reads the state when the window is shown; the
    // toolkit adds its own states to these then.
    std::vector<xcb_atom_t> atoms = ReadAtoms(c, w, property);
    for (const char* name : states) {
      const xcb_atom_t a = X11Atom(name);
      // Skipping those present keeps the list from growing when this is called again before the
      // window is shown.
      if (std::find(atoms.begin(), atoms.end(), a) == atoms.end()) atoms.push_back(a);
    }
    // Replaces the property with the merged list, so what was read above must be part of it.
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, w, property, XCB_ATOM_ATOM, 32, uint32_t(atoms.size()), atoms.data());
  }
  xcb_flush(c);
}

void X11ShowOnAllDesktops(QWidget* window) {
  xcb_connection_t* c = X11Connection();
  const xcb_window_t w = WindowOf(window);
  if (c == nullptr || w == 0) return;
  const xcb_atom_t property = X11Atom("_NET_WM_DESKTOP");
  if (IsMapped(c, w)) {
    const uint32_t data[5] = {kAllDesktops, 1, 0, 0, 0};
    SendToWindowManager(c, w, property, data);
  } else {
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, w, property, XCB_ATOM_CARDINAL, 32, 1, &kAllDesktops);
  }
  xcb_flush(c);
}

// Repairs a shown window that the manager has put on a single desktop. An unmapped one is left
// alone.
void X11KeepOnAllDesktops(QWidget* window) {
  xcb_connection_t* c = X11Connection();
  const xcb_window_t w = WindowOf(window);
  if (c == nullptr || w == 0 || !IsMapped(c, w)) return;
  const xcb_atom_t property = X11Atom("_NET_WM_DESKTOP");
  const XcbReply<xcb_get_property_reply_t> r(
      xcb_get_property_reply(c, xcb_get_property(c, 0, w, property, XCB_ATOM_CARDINAL, 0, 1), nullptr));
  // A missing or malformed property doesn't prove that the window is on one desktop, so nothing is
  // sent then.
  const bool onOne = r != nullptr && r->format == 32 && xcb_get_property_value_length(r.get()) == 4 &&
                     *static_cast<const uint32_t*>(xcb_get_property_value(r.get())) != kAllDesktops;
  if (!onOne) return;
  // The server handles a connection's requests in order, so the tie to another window is gone
  // before the manager gets the desktop request.
  xcb_delete_property(c, w, XCB_ATOM_WM_TRANSIENT_FOR);
  const uint32_t data[5] = {kAllDesktops, 1, 0, 0, 0};
  SendToWindowManager(c, w, property, data);
  xcb_flush(c);
}

// False only when a manager is running and doesn't list the "above" state as supported. One that
// sets no _NET_SUPPORTED at all yields an empty list and so false.
bool X11WindowManagerKeepsOnTop() {
  xcb_connection_t* c = X11Connection();
  const xcb_window_t root = X11Root();
  if (c == nullptr || root == 0) return true;
  // A window manager is the client that redirects the root's children.
  const XcbReply<xcb_get_window_attributes_reply_t> a(
      xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, root), nullptr));
  // all_event_masks joins the selections of all clients, so the manager's shows up here though it
  // is another program.
  const bool managed = a != nullptr && (a->all_event_masks & XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT) != 0;
  if (!managed) return true;
  const std::vector<xcb_atom_t> supported = ReadAtoms(c, root, X11Atom("_NET_SUPPORTED"));
  return std::find(supported.begin(), supported.end(), X11Atom("_NET_WM_STATE_ABOVE")) != supported.end();
}

// The function isn't called at registration, only on a later arrival, and no more once `context`
// is destroyed.
void X11WhenWindowManagerChanges(QObject* context, std::function<void()> fn) {
  if (X11Connection() == nullptr || context == nullptr) return;
  WindowManagerWatch::Get().Add(context, std::move(fn));
}

uint32_t X11InputFocus() {
  xcb_connection_t* c = X11Connection();
  if (c == nullptr) return 0;
  const XcbReply<xcb_get_input_focus_reply_t> focus(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
  // None is 0 and PointerRoot 1: neither names a window.
  return focus != nullptr && focus->focus > 1 ? focus->focus : 0;
}

void X11SetInputFocus(uint32_t window) {
  xcb_connection_t* c = X11Connection();
  if (c == nullptr || window == 0) return;
  // A window destroyed meanwhile is an error nobody needs to see.
  const XcbReply<xcb_generic_error_t> error(xcb_request_check(
      c, xcb_set_input_focus_checked(c, XCB_INPUT_FOCUS_PARENT, xcb_window_t(window), XCB_CURRENT_TIME)));
}
