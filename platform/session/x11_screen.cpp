/*
 * Reads the size, monitors, pixels and pointer of the X root window through the toolkit's
 * connection. Bounds and Monitors answer from what Learn stored, and ScreenChanges, an event
 * filter, has the screen forget it when the server reports a change. The filter sees only events
 * that the toolkit dispatches, so the stored values are renewed only while events are being
 * processed. Read clips to these bounds, converts the server's image and blanks what no monitor
 * shows.
 */
#include "platform/session/private/x11_screen.h"

#include <xcb/randr.h>

#include <QAbstractNativeEventFilter>
#include <QByteArray>
#include <QCoreApplication>
#include <algorithm>
#include <cstdlib>
#include <memory>

#include "platform/session/display_session.h"
#include "platform/session/private/x11_display.h"
#include "platform/session/x_pixels.h"

namespace {

// Visual ids are unique across the server, so all screens and depths are searched. The result
// points into the connection's setup data and must not be freed.
const xcb_visualtype_t* FindVisual(const xcb_setup_t* setup, xcb_visualid_t id) {
  for (xcb_screen_iterator_t s = xcb_setup_roots_iterator(setup); s.rem > 0; xcb_screen_next(&s)) {
    for (xcb_depth_iterator_t d = xcb_screen_allowed_depths_iterator(s.data); d.rem > 0; xcb_depth_next(&d)) {
      for (xcb_visualtype_iterator_t v = xcb_depth_visuals_iterator(d.data); v.rem > 0; xcb_visualtype_next(&v)) {
        if (v.data->visual_id == id) return v.data;
      }
    }
  }
  return nullptr;
}

const xcb_format_t* FindFormat(const xcb_setup_t* setup, uint8_t depth) {
  for (xcb_format_iterator_t f = xcb_setup_pixmap_formats_iterator(setup); f.rem > 0; xcb_format_next(&f)) {
    if (f.data->depth == depth) return f.data;
  }
  return nullptr;
}

// Copies a ZPixmap image of `w` x `h` pixels into `out` (row stride
// `outWidth`, starting at `outAt`). False for a layout it cannot read.
bool ConvertImage(const xcb_setup_t* setup, const xcb_get_image_reply_t* image, int w, int h,
                  std::vector<COLORREF>& out, size_t outAt, size_t outWidth) {
  // The reply names only a depth and a visual: the depth leads to the bits per pixel and row
  // padding, the visual to the colour masks.
  const xcb_format_t* format = FindFormat(setup, image->depth);
  const xcb_visualtype_t* visual = FindVisual(setup, image->visual);
  if (format == nullptr || visual == nullptr) return false;
  const XPixelLayout layout{format->bits_per_pixel, format->scanline_pad,
                            setup->image_byte_order == XCB_IMAGE_ORDER_MSB_FIRST, visual->red_mask, visual->green_mask,
                            visual->blue_mask};
  return ConvertXPixels(layout, xcb_get_image_data(image), size_t(xcb_get_image_data_length(image)), w, h, out, outAt,
                        outWidth);
}

// Monitors came with RandR 1.5; the server's version is asked once.
bool HasRandrMonitors(xcb_connection_t* c) {
  // Asked on the first connection passed in; the answer then holds for the life of the process,
  // also after a failed query.
  static const bool has = [c] {
    const xcb_query_extension_reply_t* randr = xcb_get_extension_data(c, &xcb_randr_id);
    if (randr == nullptr || !randr->present) return false;
    XcbReply<xcb_randr_query_version_reply_t> version(
        xcb_randr_query_version_reply(c, xcb_randr_query_version(c, 1, 5), nullptr));
    return version && (version->major_version > 1 || version->minor_version >= 5);
  }();
  return has;
}

// The screen's size and monitors change rarely and the server says when;
// asking for them on every tick would cost several round trips.
class ScreenChanges : public QAbstractNativeEventFilter {
 public:
  ScreenChanges(xcb_connection_t* c, xcb_window_t root, const X11Screen* screen) : m_root(root), m_screen(screen) {
    const xcb_query_extension_reply_t* randr = xcb_get_extension_data(c, &xcb_randr_id);
    if (randr != nullptr && randr->present) {
      // The server assigns RandR's event numbers at run time, so its events are recognised as this
      // base plus an offset. It stays 0 without the extension.
      m_randrBase = randr->first_event;
      // The toolkit selects the same on the root window, all but the
      // resource changes (monitors); selecting replaces its set.
      xcb_randr_select_input(c, root,
                             XCB_RANDR_NOTIFY_MASK_SCREEN_CHANGE | XCB_RANDR_NOTIFY_MASK_OUTPUT_CHANGE |
                                 XCB_RANDR_NOTIFY_MASK_CRTC_CHANGE | XCB_RANDR_NOTIFY_MASK_OUTPUT_PROPERTY |
                                 XCB_RANDR_NOTIFY_MASK_RESOURCE_CHANGE);
    }
    // The root window resized; added to what the toolkit already listens
    // to there.
    XcbReply<xcb_get_window_attributes_reply_t> attributes(
        xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, root), nullptr));
    // A client has one event mask per window, and setting it replaces the old one. The toolkit
    // shares this connection, so without its present bits it would stop receiving its own root
    // window events.
    const uint32_t mask = (attributes ? attributes->your_event_mask : 0) | XCB_EVENT_MASK_STRUCTURE_NOTIFY;
    xcb_change_window_attributes(c, root, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(c);
    QCoreApplication::instance()->installNativeEventFilter(this);
  }
  bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
    if (type != "xcb_generic_event_t") return false;
    const auto* e = static_cast<const xcb_generic_event_t*>(message);
    // The top bit marks events sent by another client; without it both kinds compare equal.
    const uint8_t kind = e->response_type & 0x7F;
    if (kind == XCB_CONFIGURE_NOTIFY) {
      // The toolkit's own windows cause this event too, so only the root's counts.
      if (reinterpret_cast<const xcb_configure_notify_event_t*>(e)->window == m_root) m_screen->Forget();
    } else if (m_randrBase != 0 &&
               (kind == m_randrBase + XCB_RANDR_SCREEN_CHANGE_NOTIFY || kind == m_randrBase + XCB_RANDR_NOTIFY)) {
      m_screen->Forget();
    }
    // The event is only observed; returning true would keep it from the toolkit.
    return false;
  }

 private:
  xcb_window_t m_root;
  const X11Screen* m_screen;
  uint8_t m_randrBase = 0;
};

}  // namespace

X11Screen::X11Screen() = default;
X11Screen::~X11Screen() = default;

// Fills the stored bounds and monitors. Without a connection or a geometry reply both stay empty
// and m_known stays false, so the next Bounds or Monitors call tries again.
void X11Screen::Learn() const {
  xcb_connection_t* c = X11Connection();
  const xcb_window_t root = X11Root();
  m_bounds = RECT{0, 0, 0, 0};
  m_monitors.clear();
  if (c == nullptr || root == 0) return;
  // Created before the queries, so that events are already selected when the state is read; a
  // change in between is then reported.
  if (!m_changes) m_changes = std::make_unique<ScreenChanges>(c, root, this);
  // Marked known first: a change that arrives while asking is not lost.
  m_known = true;
  XcbReply<xcb_get_geometry_reply_t> g(xcb_get_geometry_reply(c, xcb_get_geometry(c, root), nullptr));
  if (!g) {
    m_known = false;
    return;
  }
  m_bounds = RECT{0, 0, int(g->width), int(g->height)};
  const RECT bounds = m_bounds;
  std::vector<RECT>& out = m_monitors;
  if (HasRandrMonitors(c)) {
    XcbReply<xcb_randr_get_monitors_reply_t> monitors(
        xcb_randr_get_monitors_reply(c, xcb_randr_get_monitors(c, root, 1), nullptr));
    if (monitors) {
      for (auto it = xcb_randr_get_monitors_monitors_iterator(monitors.get()); it.rem > 0;
           xcb_randr_monitor_info_next(&it)) {
        const xcb_randr_monitor_info_t* m = it.data;
        // On a 1920x1080 screen, a monitor at x 1600 that is 1280 wide reaches to 2880; it is cut
        // at 1920 and keeps 320 columns.
        RECT r{m->x, m->y, m->x + m->width, m->y + m->height};
        // Only the part on the screen holds pixels.
        r.left = std::max(r.left, bounds.left);
        r.top = std::max(r.top, bounds.top);
        r.right = std::min(r.right, bounds.right);
        r.bottom = std::min(r.bottom, bounds.bottom);
        if (r.right <= r.left || r.bottom <= r.top) continue;
        if (m->primary) {
          // Callers expect the primary first; the others keep the server's order.
          out.insert(out.begin(), r);
        } else {
          out.push_back(r);
        }
      }
    }
  }
  // Reached with an empty list when RandR is older than 1.5, the query failed or each monitor was
  // clipped away: the whole screen then counts as one monitor.
  if (out.empty()) out.push_back(bounds);
}

RECT X11Screen::Bounds() const {
  if (!m_known) Learn();
  return m_bounds;
}

std::vector<RECT> X11Screen::Monitors() const {
  if (!m_known) Learn();
  return m_monitors;
}

// The buffer is sized and blackened first, so each early return leaves a full black image of the
// requested size. A rectangle with its sides reversed gives an empty one.
void X11Screen::Read(const RECT& rect, std::vector<COLORREF>& out) const {
  const int w = std::max(rect.right - rect.left, 0);
  const int h = std::max(rect.bottom - rect.top, 0);
  out.assign(size_t(w) * size_t(h), RGB(0, 0, 0));
  xcb_connection_t* c = X11Connection();
  const xcb_window_t root = X11Root();
  if (c == nullptr || root == 0 || w == 0 || h == 0) return;
  const RECT b = Bounds();
  // The request must lie on the root window, or the server refuses it.
  const int left = std::max(rect.left, b.left), top = std::max(rect.top, b.top);
  const int right = std::min(rect.right, b.right), bottom = std::min(rect.bottom, b.bottom);
  if (right <= left || bottom <= top) return;
  xcb_generic_error_t* error = nullptr;
  XcbReply<xcb_get_image_reply_t> image(
      xcb_get_image_reply(c,
                          xcb_get_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, root, int16_t(left), int16_t(top),
                                        uint16_t(right - left), uint16_t(bottom - top), ~0u),
                          &error));
  // Takes over the error that xcb allocated, which the caller has to free.
  XcbReply<xcb_generic_error_t> refused(error);
  if (!image) return;
  // Where the clipped part starts in the requested rectangle. For a rectangle from (-10, -5), 100
  // wide, the first screen pixel goes to 5 * 100 + 10 = 510.
  const size_t at = size_t(top - rect.top) * size_t(w) + size_t(left - rect.left);
  if (!ConvertImage(xcb_get_setup(c), image.get(), right - left, bottom - top, out, at, size_t(w))) {
    // The conversion may have written part of the image before failing.
    std::fill(out.begin(), out.end(), RGB(0, 0, 0));
    return;
  }
  // The root window can be larger than its monitors together, as with two of different heights
  // side by side.
  BlankOutsideMonitors(rect, Monitors(), out);
}

// The screen object lives as long as the process, because its event filter keeps a pointer to it.
// Availability is tested anew on each call.
const ScreenSource* X11ScreenIfAvailable() {
  static X11Screen screen;
  return X11Connection() != nullptr && X11Root() != 0 ? &screen : nullptr;
}

bool X11Screen::Pointer(POINT* point) const {
  xcb_connection_t* c = X11Connection();
  const xcb_window_t root = X11Root();
  if (c == nullptr || root == 0 || point == nullptr) return false;
  XcbReply<xcb_query_pointer_reply_t> p(xcb_query_pointer_reply(c, xcb_query_pointer(c, root), nullptr));
  // When the pointer is on another screen of the display, its coordinates don't refer to this
  // root, and the caller's point stays untouched.
  if (!p || !p->same_screen) return false;
  *point = POINT{p->root_x, p->root_y};
  return true;
}

bool X11Screen::MovePointer(POINT to) const {
  xcb_connection_t* c = X11Connection();
  const xcb_window_t root = X11Root();
  if (c == nullptr || root == 0) return false;
  xcb_warp_pointer(c, XCB_NONE, root, 0, 0, 0, 0, int16_t(to.x), int16_t(to.y));
  // No reply is awaited, so the request must be pushed out here. True means that it was sent, not
  // that the pointer has moved.
  xcb_flush(c);
  return true;
}

// Decided from facts about the session, since an image request can succeed and still return only
// black.
bool X11Screen::Readable() const { return ScreenReadableIn(CurrentDisplaySessionFacts()); }
