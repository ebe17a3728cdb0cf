/*
 * Paints a window's stored pixel surface and turns a left press followed by enough movement into
 * one notice to the owning dialog. mousePressEvent records the button and the global point,
 * mouseMoveEvent measures from that point and dispatches, and mouseReleaseEvent drops a press that
 * never became a drag. Painting takes the surface and the edge style from the WindowImpl and
 * records there what it last drew.
 */
#include "platform/dialogs/private/surface_widget.h"

#include <QAccessibleWidget>
#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <cstdint>

#include "platform/base/winmsg.h"
#include "platform/base/winstyle.h"
#include "platform/dialogs/private/edge_paint.h"
#include "platform/toolkit/private/window_impl.h"
#include "platform/window/private/drag_drop.h"
#include "platform/window/wnd.h"

namespace {

// An owner-drawn box shows a picture: assistive technology hears of it as an
// image, with whatever name and description the program gives it.
QAccessibleInterface* SurfaceAccessible(const QString&, QObject* object) {
  if (auto* w = dynamic_cast<SurfaceWidget*>(object)) return new QAccessibleWidget(w, QAccessible::Graphic);
  return nullptr;
}

}  // namespace

SurfaceWidget::SurfaceWidget(WindowImpl* impl, QWidget* parent) : QWidget(parent), m_impl(impl) {
  // The static initializer runs once per process, so further widgets do not install the factory
  // again.
  static const bool factoryInstalled = (QAccessible::installFactory(SurfaceAccessible), true);
  (void)factoryInstalled;
  setAttribute(Qt::WA_OpaquePaintEvent);
  setFocusPolicy(Qt::NoFocus);
  setContextMenuPolicy(Qt::NoContextMenu);
}

void SurfaceWidget::paintEvent(QPaintEvent*) {
  QPainter p(this);
  int edge = (m_impl->exStyle & WS_EX_STATICEDGE) ? 1 : 0;
  if (edge) {
    // Sunken edge: shadow on the top and left, light on the bottom and right.
    const QColor shadow(160, 160, 160), light(255, 255, 255);
    FillEdge(p, rect(), {shadow, shadow, light, light});
  }
  p.drawImage(edge, edge, m_impl->surface);
  m_impl->shown = m_impl->surface;
}

void SurfaceWidget::mousePressEvent(QMouseEvent* e) {
  m_pressed = e->button() == Qt::LeftButton;
  m_pressAt = e->globalPosition().toPoint();
  e->accept();
}

void SurfaceWidget::mouseMoveEvent(QMouseEvent* e) {
  if (!m_pressed || !(e->buttons() & Qt::LeftButton)) return;
  if ((e->globalPosition().toPoint() - m_pressAt).manhattanLength() < QApplication::startDragDistance()) return;
  // Cleared before dispatching, so one press yields at most one notice however far the pointer
  // goes on.
  m_pressed = false;
  if (m_impl->dialog == nullptr || m_impl->dialog->Impl()->widget == nullptr) return;
  WindowImpl* dialog = m_impl->dialog->Impl();
  // Reports where the press began, not where the pointer is now, relative to the area inside the
  // dialog's frame: (50, 40) with a frame of 2 becomes (48, 38).
  const QPoint p = dialog->widget->mapFromGlobal(m_pressAt) - QPoint(dialog->frame, dialog->frame);
  // Each coordinate is cut to 16 bits, so a negative x cannot spill into y's half: -3 is packed as
  // 0xFFFD.
  const LPARAM lp = LPARAM(WORD(std::int16_t(p.x()))) | (LPARAM(WORD(std::int16_t(p.y()))) << 16);
  DispatchDragPress(m_impl->dialog, WPARAM(WM_LBUTTONDOWN) | (WPARAM(m_impl->id & 0xFFFF) << 16), lp);
}

void SurfaceWidget::mouseReleaseEvent(QMouseEvent* e) {
  m_pressed = false;
  e->ignore();
}
