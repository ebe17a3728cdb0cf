#include "platform/toolkit/private/xwayland_focus.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QString>
#include <QWidget>
#include <QWindow>

#include <xcb/xcb.h>

#include "platform/session/private/x11_wm.h"
#include "platform/toolkit/private/held_back_warnings.h"

namespace {

// The toolkit warns each time it would have handed an activation on to the
// window and may not; that is the point here, and says nothing to the user.
bool RefusedActivation(const QString& message) {
  return message.startsWith(QLatin1String("requestActivate() called for")) &&
         message.endsWith(QLatin1String("which has Qt::WindowDoesNotAcceptFocus set."));
}

// Gives the X focus back to the managed window whenever the watched window
// receives it. Owned by the watched widget.
class FocusHandBack : public QObject, public QAbstractNativeEventFilter {
 public:
  FocusHandBack(QWidget* window, uint32_t managed) : QObject(window), m_window(window), m_managed(managed) {
    QCoreApplication::instance()->installNativeEventFilter(this);
  }
  ~FocusHandBack() override {
    if (QCoreApplication::instance() != nullptr) QCoreApplication::instance()->removeNativeEventFilter(this);
  }

  bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
    if (type != "xcb_generic_event_t") return false;
    auto* event = static_cast<xcb_generic_event_t*>(message);
    if ((event->response_type & 0x7F) != XCB_FOCUS_IN) return false;
    auto* in = reinterpret_cast<xcb_focus_in_event_t*>(event);
    // Grabs move no focus; only a real change counts.
    if (in->mode != XCB_NOTIFY_MODE_NORMAL || in->event != m_window->winId()) return false;
    X11SetInputFocus(m_managed);
    return false;
  }

 private:
  QWidget* m_window;
  uint32_t m_managed;
};

}  // namespace

void KeepXWaylandFocusOff(QWidget* window, uint32_t managed) {
  QWindow* handle = window->windowHandle();
  if (handle == nullptr || managed == 0) return;
  HoldBackToolkitWarning(RefusedActivation);
  handle->setFlag(Qt::WindowDoesNotAcceptFocus, true);
  new FocusHandBack(window, managed);
}
