#include "platform/dialogs/private/scroll_bar_widget.h"

#include <QAccessibleWidget>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

#include "platform/base/winmsg.h"
#include "platform/toolkit/private/window_impl.h"
#include "platform/window/wnd.h"

namespace {

// Maps a scroll bar's own action to the request the application receives.
// Returns false for actions that have none.
bool ScrollRequest(int action, UINT* code) {
  switch (action) {
    case QAbstractSlider::SliderSingleStepSub: *code = SB_LINELEFT; return true;
    case QAbstractSlider::SliderSingleStepAdd: *code = SB_LINERIGHT; return true;
    case QAbstractSlider::SliderPageStepSub: *code = SB_PAGELEFT; return true;
    case QAbstractSlider::SliderPageStepAdd: *code = SB_PAGERIGHT; return true;
    case QAbstractSlider::SliderToMinimum: *code = SB_LEFT; return true;
    case QAbstractSlider::SliderToMaximum: *code = SB_RIGHT; return true;
    case QAbstractSlider::SliderMove: *code = SB_THUMBTRACK; return true;
    default: return false;
  }
}

// The scroll bar's keys: the arrows step by a line, Page Up and Page Down
// by a page, Home and End go to the ends. Returns false for other keys.
bool KeyRequest(const QKeyEvent* e, UINT* code) {
  if (e->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return false;
  switch (e->key()) {
    case Qt::Key_Left:
    case Qt::Key_Up: *code = SB_LINELEFT; return true;
    case Qt::Key_Right:
    case Qt::Key_Down: *code = SB_LINERIGHT; return true;
    case Qt::Key_PageUp: *code = SB_PAGELEFT; return true;
    case Qt::Key_PageDown: *code = SB_PAGERIGHT; return true;
    case Qt::Key_Home: *code = SB_LEFT; return true;
    case Qt::Key_End: *code = SB_RIGHT; return true;
    default: return false;
  }
}

// The bars choose a value; they scroll nothing. Assistive technology hears
// of them as sliders, the role for a value in a range, with that value; a
// value it sets arrives as a thumb drag to it would.
class ScrollBarAccessible : public QAccessibleWidget, public QAccessibleValueInterface {
 public:
  explicit ScrollBarAccessible(ScrollBarWidget* bar) : QAccessibleWidget(bar, QAccessible::Slider), m_bar(bar) {}
  void* interface_cast(QAccessible::InterfaceType t) override {
    if (t == QAccessible::ValueInterface) return static_cast<QAccessibleValueInterface*>(this);
    return QAccessibleWidget::interface_cast(t);
  }
  QString text(QAccessible::Text t) const override {
    return t == QAccessible::Value ? QString::number(m_bar->value()) : QAccessibleWidget::text(t);
  }
  QVariant currentValue() const override { return m_bar->value(); }
  void setCurrentValue(const QVariant& value) override { m_bar->DragTo(value.toInt()); }
  QVariant maximumValue() const override { return m_bar->maximum(); }
  QVariant minimumValue() const override { return m_bar->minimum(); }
  QVariant minimumStepSize() const override { return m_bar->singleStep(); }

 private:
  ScrollBarWidget* m_bar;
};

QAccessibleInterface* ScrollBarAccessibleFor(const QString&, QObject* object) {
  if (auto* bar = dynamic_cast<ScrollBarWidget*>(object)) return new ScrollBarAccessible(bar);
  return nullptr;
}

}  // namespace

ScrollBarWidget::ScrollBarWidget(WindowImpl* impl, QWidget* parent) : QScrollBar(Qt::Horizontal, parent), m_impl(impl) {
  static const bool factoryInstalled = (QAccessible::installFactory(ScrollBarAccessibleFor), true);
  (void)factoryInstalled;
  connect(this, &QAbstractSlider::actionTriggered, this, [this](int action) { OnAction(action); });
  connect(this, &QAbstractSlider::sliderReleased, this, [this] {
    Send(SB_THUMBPOSITION, value());
    Send(SB_ENDSCROLL, 0);
    m_endSent = true;
  });
}

void ScrollBarWidget::DragTo(int pos) {
  pos = std::clamp(pos, minimum(), maximum());
  Send(SB_THUMBTRACK, pos);
  Send(SB_THUMBPOSITION, pos);
  Send(SB_ENDSCROLL, 0);
}

void ScrollBarWidget::Send(unsigned code, int pos) {
  if (m_impl->dialog == nullptr) return;
  m_impl->dialog->Dispatch(WM_HSCROLL, WPARAM(code & 0xFFFF) | (WPARAM(pos & 0xFFFF) << 16), LPARAM(m_impl->wnd));
}

void ScrollBarWidget::mousePressEvent(QMouseEvent* e) {
  m_endSent = false;
  QScrollBar::mousePressEvent(e);
}

void ScrollBarWidget::mouseReleaseEvent(QMouseEvent* e) {
  bool wasDragging = isSliderDown();
  QScrollBar::mouseReleaseEvent(e);
  // Arrow and trough clicks end with SB_ENDSCROLL as well; a thumb drag
  // already sent it on release.
  if (!wasDragging && !m_endSent && e->button() == Qt::LeftButton) Send(SB_ENDSCROLL, 0);
  m_endSent = true;
}

void ScrollBarWidget::wheelEvent(QWheelEvent* e) { e->ignore(); }

// A focused bar takes its keys as the requests a click on its parts would
// send, each followed by SB_ENDSCROLL when the key goes up; other keys go on
// to the dialog.
void ScrollBarWidget::keyPressEvent(QKeyEvent* e) {
  UINT code;
  if (!KeyRequest(e, &code)) {
    e->ignore();
    return;
  }
  Send(code, value());
}

void ScrollBarWidget::keyReleaseEvent(QKeyEvent* e) {
  UINT code;
  if (!KeyRequest(e, &code)) {
    e->ignore();
    return;
  }
  if (!e->isAutoRepeat()) Send(SB_ENDSCROLL, 0);
}

void ScrollBarWidget::paintEvent(QPaintEvent* e) {
  QScrollBar::paintEvent(e);
  if (!hasFocus()) return;
  // The style marks no focus on a scroll bar; a keyboard user must see
  // which one the keys move.
  QPainter p(this);
  p.setPen(QPen(palette().color(QPalette::Highlight), 2));
  p.setBrush(Qt::NoBrush);
  p.drawRect(QRectF(rect()).adjusted(1, 1, -1, -1));
}

void ScrollBarWidget::OnAction(int action) {
  UINT code;
  if (!ScrollRequest(action, &code)) return;
  int thumb = sliderPosition();
  setSliderPosition(value());
  Send(code, thumb);
}
