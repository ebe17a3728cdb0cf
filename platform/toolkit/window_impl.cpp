#include "platform/toolkit/private/window_impl.h"

#include <QMetaObject>
#include <QVariant>

#include "platform/base/winstyle.h"

// The widget keeps its window as a typed property: a value of any other type
// under the name reads as no window, never as a wrong one.
WindowImpl* WindowImpl::Of(const QWidget* widget) {
  if (widget == nullptr) return nullptr;
  const QVariant v = widget->property("velorinWindow");
  return v.metaType() == QMetaType::fromType<WindowImpl*>() ? v.value<WindowImpl*>() : nullptr;
}

void WindowImpl::Attach(QWidget* w) {
  widget = w;
  w->setProperty("velorinWindow", QVariant::fromValue(this));
}

QRect WindowImpl::ClientRect() const {
  if (!widget) return {};
  QRect r(QPoint(0, 0), widget->size());
  if (exStyle & WS_EX_STATICEDGE) r.adjust(1, 1, -1, -1);
  r.adjust(frame, frame, -frame, -frame);
  if (r.width() < 0) r.setWidth(0);
  if (r.height() < 0) r.setHeight(0);
  return QRect(0, 0, r.width(), r.height());
}

void WindowImpl::SurfaceChanged() {
  if (!widget || surfaceCheckPending) return;
  // Looked at once the handler drawing now has finished: a tick that draws
  // what the window already shows (the magnifier over a still screen, its
  // marker drawn again) repaints nothing.
  surfaceCheckPending = true;
  QMetaObject::invokeMethod(
      widget,
      [w = widget] {
        WindowImpl* impl = Of(w);
        if (impl == nullptr) return;
        impl->surfaceCheckPending = false;
        if (impl->surface != impl->shown || impl->surface.isNull()) w->update();
      },
      Qt::QueuedConnection);
}
