/*
 * Ties a widget to its WindowImpl through a dynamic property, so Attach must run before Of can
 * find it, and works out the area a control may draw in.
 */
#include "platform/private/window_impl.h"

#include <QVariant>

#include "platform/winstyle.h"

WindowImpl* WindowImpl::Of(const QWidget* widget) {
  if (widget == nullptr) return nullptr;
  QVariant v = widget->property("velorinWindow");
  return v.isValid() ? static_cast<WindowImpl*>(v.value<void*>()) : nullptr;
}

void WindowImpl::Attach(QWidget* w) {
  widget = w;
  w->setProperty("velorinWindow", QVariant::fromValue<void*>(this));
}

QRect WindowImpl::ClientRect() const {
  if (!widget) return {};
  QRect r(QPoint(0, 0), widget->size());
  // With this edge and no frame, a 100 x 9 widget leaves 98 x 7.
  if (exStyle & WS_EX_STATICEDGE) r.adjust(1, 1, -1, -1);
  r.adjust(frame, frame, -frame, -frame);
  // A widget thinner than its edges ends at zero, not below.
  if (r.width() < 0) r.setWidth(0);
  if (r.height() < 0) r.setHeight(0);
  return QRect(0, 0, r.width(), r.height());
}

void WindowImpl::SurfaceChanged() {
  if (widget) widget->update();
}
