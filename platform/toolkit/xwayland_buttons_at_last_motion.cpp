/*
 * Rewrites XInput button presses and releases, before the toolkit handles them, so that they carry
 * the position of the last motion. Motions are recorded, and button events before the first one
 * pass unchanged. The factory creates the filter under XWayland only, and it works until the
 * returned object is destroyed.
 */
#include "platform/toolkit/private/xwayland_buttons_at_last_motion.h"

#include <QCoreApplication>

#include "platform/session/display_session.h"
#include "platform/session/private/x11_display.h"

XWaylandButtonsAtTheLastMotion::XWaylandButtonsAtTheLastMotion() {
  xcb_connection_t* c = X11Connection();
  const xcb_query_extension_reply_t* input = c != nullptr ? xcb_get_extension_data(c, &xcb_input_id) : nullptr;
  if (input != nullptr && input->present) m_opcode = input->major_opcode;
  if (QCoreApplication::instance() != nullptr) QCoreApplication::instance()->installNativeEventFilter(this);
}

XWaylandButtonsAtTheLastMotion::~XWaylandButtonsAtTheLastMotion() {
  if (QCoreApplication::instance() != nullptr) QCoreApplication::instance()->removeNativeEventFilter(this);
}

bool XWaylandButtonsAtTheLastMotion::nativeEventFilter(const QByteArray& type, void* message, qintptr*) {
  if (m_opcode == 0 || type != "xcb_generic_event_t") return false;
  auto* e = static_cast<xcb_ge_generic_event_t*>(message);
  if ((e->response_type & 0x7F) != XCB_GE_GENERIC || e->extension != m_opcode) return false;
  // Motion, press and release share one layout.
  auto* d = reinterpret_cast<xcb_input_button_press_event_t*>(e);
  if (e->event_type == XCB_INPUT_MOTION) {
    m_rootX = d->root_x;
    m_rootY = d->root_y;
    m_seen = true;
  } else if ((e->event_type == XCB_INPUT_BUTTON_PRESS || e->event_type == XCB_INPUT_BUTTON_RELEASE) && m_seen) {
    // The window position shifts by the same distance as the root position: a press at root x 503
    // after motion at 500 turns event_x 43 into 40. Overwriting root_x first would make that
    // distance zero.
    d->event_x += m_rootX - d->root_x;
    d->event_y += m_rootY - d->root_y;
    d->root_x = m_rootX;
    d->root_y = m_rootY;
  }
  return false;
}

std::unique_ptr<XWaylandButtonsAtTheLastMotion> ButtonsAtTheLastMotionOnXWayland() {
  if (CurrentWindowSystem().kind != WindowSystemKind::XWayland) return nullptr;
  return std::make_unique<XWaylandButtonsAtTheLastMotion>();
}
