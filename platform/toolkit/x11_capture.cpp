#include "platform/toolkit/private/x11_capture.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <cstdlib>
#include <vector>

#include "platform/session/private/x11_display.h"
#include "platform/session/private/x11_wm.h"

namespace {

// How often the pointer grab is asserted again while the capture runs, for
// a loss no event tells of. Each assertion is a round trip to the server,
// so at rest it is rare; while a window manager takes over (it may take the
// window away and back, and the pointer with it, several times) it is
// frequent, for a while.
constexpr int kRegrabMs = 1000;
constexpr int kRegrabBusyMs = 100;
constexpr int kBusyRegrabs = 50;
// After the window is shown again: every 20 ms, for up to five seconds.
constexpr int kRegrabRetryMs = 20;
constexpr int kRegrabTries = 250;

// The keys a capture answers to, by keysym, and what they become.
struct CaptureKey {
  uint32_t keysym;
  int qtKey;
  const char* text;
};
constexpr CaptureKey kKeys[] = {
    {0xff1b, Qt::Key_Escape, "\x1b"}, {0xff0d, Qt::Key_Return, "\r"}, {0xff8d, Qt::Key_Enter, "\r"},
    {0x0020, Qt::Key_Space, " "},     {0xff51, Qt::Key_Left, ""},     {0xff52, Qt::Key_Up, ""},
    {0xff53, Qt::Key_Right, ""},      {0xff54, Qt::Key_Down, ""},
};

// Shift or not, each with Caps Lock and Num Lock on or off, so that the
// keys work whatever the lock keys say.
constexpr uint16_t kModifierSets[] = {
    0,
    XCB_MOD_MASK_LOCK,
    XCB_MOD_MASK_2,
    XCB_MOD_MASK_LOCK | XCB_MOD_MASK_2,
    XCB_MOD_MASK_SHIFT,
    XCB_MOD_MASK_SHIFT | XCB_MOD_MASK_LOCK,
    XCB_MOD_MASK_SHIFT | XCB_MOD_MASK_2,
    XCB_MOD_MASK_SHIFT | XCB_MOD_MASK_LOCK | XCB_MOD_MASK_2,
};

struct GrabbedKey {
  xcb_keycode_t keycode;
  uint16_t modifiers;
  const CaptureKey* key;
};

// The keycodes that produce `keysym` without a modifier or with Shift.
std::vector<xcb_keycode_t> KeycodesOf(xcb_connection_t* c, uint32_t keysym) {
  std::vector<xcb_keycode_t> out;
  const xcb_setup_t* setup = xcb_get_setup(c);
  const int count = setup->max_keycode - setup->min_keycode + 1;
  const XcbReply<xcb_get_keyboard_mapping_reply_t> map(
      xcb_get_keyboard_mapping_reply(c, xcb_get_keyboard_mapping(c, setup->min_keycode, uint8_t(count)), nullptr));
  if (map == nullptr) return out;
  const xcb_keysym_t* syms = xcb_get_keyboard_mapping_keysyms(map.get());
  const int per = map->keysyms_per_keycode;
  const int length = xcb_get_keyboard_mapping_keysyms_length(map.get());
  for (int k = 0; k < count; ++k) {
    for (int i = 0; i < per && i < 2 && k * per + i < length; ++i) {
      if (syms[k * per + i] == keysym) {
        out.push_back(xcb_keycode_t(setup->min_keycode + k));
        break;
      }
    }
  }
  return out;
}

class CaptureKeeper : public QObject, public QAbstractNativeEventFilter {
 public:
  explicit CaptureKeeper(QWidget* window) : m_window(window) {
    QCoreApplication::instance()->installNativeEventFilter(this);
    connect(&m_regrab, &QTimer::timeout, this, [this] {
      Regrab();
      if (m_busyRegrabs > 0 && --m_busyRegrabs == 0) m_regrab.setInterval(kRegrabMs);
    });
    m_regrab.start(kRegrabMs);
    connect(window, &QObject::destroyed, this, [this] { Finish(); });
    // Written into the window before it is shown. Asked of a window manager
    // later, the desktop would move the window's whole family (the main
    // dialog it belongs to included) to every desktop for good; a window
    // manager that replaces another reads it from the window instead.
    X11ShowOnAllDesktops(window);
    X11AddWmStates(window, {"_NET_WM_STATE_STICKY", "_NET_WM_STATE_ABOVE"});
    X11WhenWindowManagerChanges(this, [this] {
      if (!m_window.isNull()) X11AddWmStates(m_window, {"_NET_WM_STATE_ABOVE"});
      m_busyRegrabs = kBusyRegrabs;
      m_regrab.setInterval(kRegrabBusyMs);
    });
    GrabKeys();
  }
  ~CaptureKeeper() override { Stop(); }
  QWidget* window() const { return m_window; }
  // Ends the keeping; the keeper deletes itself.
  void Finish();

  bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
    if (type != "xcb_generic_event_t" || m_window.isNull()) return false;
    const auto* e = static_cast<const xcb_generic_event_t*>(message);
    const uint8_t kind = e->response_type & 0x7F;
    if (kind == XCB_KEY_PRESS || kind == XCB_KEY_RELEASE) {
      const auto* k = reinterpret_cast<const xcb_key_press_event_t*>(e);
      if (k->event != X11Root()) return false;
      const CaptureKey* key = Find(k->detail);
      if (key == nullptr) return false;
      if (kind == XCB_KEY_PRESS) Deliver(*key, k->state);
      return true;
    }
    if (kind == XCB_MAP_NOTIFY) {
      const auto* m = reinterpret_cast<const xcb_map_notify_event_t*>(e);
      // Shown again (another desktop, a new window manager): the server
      // dropped the grab when the window was hidden.
      if (m->window == xcb_window_t(m_window->winId())) {
        QTimer::singleShot(0, this, [this] {
          RegrabUntilHeld(kRegrabTries);
          if (!m_window.isNull()) X11KeepOnAllDesktops(m_window);
        });
      }
    }
    if (kind == XCB_PROPERTY_NOTIFY) {
      const auto* p = reinterpret_cast<const xcb_property_notify_event_t*>(e);
      // The window manager has placed the window on a desktop: on one only,
      // it is asked again for every one.
      if (p->window == xcb_window_t(m_window->winId()) && p->atom == X11Atom("_NET_WM_DESKTOP")) {
        QTimer::singleShot(0, this, [this] {
          if (!m_window.isNull()) X11KeepOnAllDesktops(m_window);
        });
      }
    }
    return false;
  }

 private:
  void Stop() {
    if (QCoreApplication::instance() != nullptr) QCoreApplication::instance()->removeNativeEventFilter(this);
    m_regrab.stop();
    UngrabKeys();
  }

  // True when the grab holds, or is not wanted any more.
  bool Regrab() {
    if (m_window.isNull() || QWidget::mouseGrabber() != m_window) return true;
    QWindow* handle = m_window->windowHandle();
    return handle != nullptr && handle->isExposed() && handle->setMouseGrabEnabled(true);
  }

  // A window just shown again is exposed a moment later; the grab is tried
  // until it holds, so that the next click already reaches the window.
  void RegrabUntilHeld(int triesLeft) {
    if (Regrab() || triesLeft <= 0) return;
    QTimer::singleShot(kRegrabRetryMs, this, [this, triesLeft] { RegrabUntilHeld(triesLeft - 1); });
  }

  void GrabKeys() {
    xcb_connection_t* c = X11Connection();
    const xcb_window_t root = X11Root();
    if (c == nullptr || root == 0) return;
    struct Pending {
      GrabbedKey key;
      xcb_void_cookie_t cookie;
    };
    std::vector<Pending> pending;
    for (const CaptureKey& key : kKeys) {
      for (xcb_keycode_t code : KeycodesOf(c, key.keysym)) {
        for (uint16_t mods : kModifierSets) {
          pending.push_back({GrabbedKey{code, mods, &key},
                             xcb_grab_key_checked(c, 0, root, mods, code, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC)});
        }
      }
    }
    // A combination another program holds (BadAccess) stays with it.
    for (const Pending& p : pending) {
      const XcbReply<xcb_generic_error_t> error(xcb_request_check(c, p.cookie));
      if (error == nullptr) m_keys.push_back(p.key);
    }
  }

  void UngrabKeys() {
    xcb_connection_t* c = X11Connection();
    const xcb_window_t root = X11Root();
    if (c != nullptr && root != 0) {
      for (const GrabbedKey& k : m_keys) xcb_ungrab_key(c, k.keycode, root, k.modifiers);
      xcb_flush(c);
    }
    m_keys.clear();
  }

  const CaptureKey* Find(xcb_keycode_t code) const {
    for (const GrabbedKey& k : m_keys) {
      if (k.keycode == code) return k.key;
    }
    return nullptr;
  }

  // As if the key had been pressed in the window itself.
  void Deliver(const CaptureKey& key, uint16_t state) {
    const Qt::KeyboardModifiers mods = (state & XCB_MOD_MASK_SHIFT) ? Qt::ShiftModifier : Qt::NoModifier;
    QKeyEvent press(QEvent::KeyPress, key.qtKey, mods, QString::fromLatin1(key.text));
    QPointer<QWidget> target = m_window;
    QCoreApplication::sendEvent(target, &press);
  }

  QPointer<QWidget> m_window;
  QTimer m_regrab;
  int m_busyRegrabs = 0;  // frequent assertions left after a window manager change
  std::vector<GrabbedKey> m_keys;
};

CaptureKeeper* g_keeper = nullptr;

void CaptureKeeper::Finish() {
  if (g_keeper == this) g_keeper = nullptr;
  // At once: the keys go back to the other programs now, not when the
  // event loop next runs.
  Stop();
  deleteLater();
}

}  // namespace

void X11HoldCapture(QWidget* window) {
  if (window == nullptr || X11Connection() == nullptr) return;
  window = window->window();
  if (g_keeper != nullptr) {
    if (g_keeper->window() == window) return;
    g_keeper->Finish();
  }
  g_keeper = new CaptureKeeper(window);
}

void X11ReleaseCapture(QWidget* window) {
  if (g_keeper == nullptr || window == nullptr) return;
  if (g_keeper->window() == window->window() || g_keeper->window() == nullptr) g_keeper->Finish();
}
