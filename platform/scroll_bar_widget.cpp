/*
 * Turns the user's actions on a horizontal scroll bar into WM_HSCROLL requests to the dialog,
 * leaving the value for the application to change. Slider actions pass through OnAction and
 * ScrollRequest to Send, while releases add the closing codes. m_endSent, reset on each press,
 * keeps SB_ENDSCROLL from being sent twice.
 */
#include "platform/private/scroll_bar_widget.h"

#include <QMouseEvent>

#include "platform/private/window_impl.h"
#include "platform/winmsg.h"
#include "platform/wnd.h"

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

}  // namespace

ScrollBarWidget::ScrollBarWidget(WindowImpl* impl, QWidget* parent) : QScrollBar(Qt::Horizontal, parent), m_impl(impl) {
  connect(this, &QAbstractSlider::actionTriggered, this, [this](int action) { OnAction(action); });
  connect(this, &QAbstractSlider::sliderReleased, this, [this] {
    // OnAction puts the thumb back after each move, so this is the value the application last set.
    // The final position goes out before the end notice.
    Send(SB_THUMBPOSITION, value());
    Send(SB_ENDSCROLL, 0);
    m_endSent = true;
  });
}

void ScrollBarWidget::Send(unsigned code, int pos) {
  if (m_impl->dialog == nullptr) return;
  // The code fills the low word and the position the high word, cut to 16 bits: position 300
  // contributes 300 << 16.
  m_impl->dialog->Dispatch(WM_HSCROLL, WPARAM(code & 0xFFFF) | (WPARAM(pos & 0xFFFF) << 16), LPARAM(m_impl->wnd));
}

void ScrollBarWidget::mousePressEvent(QMouseEvent* e) {
  m_endSent = false;
  QScrollBar::mousePressEvent(e);
}

void ScrollBarWidget::mouseReleaseEvent(QMouseEvent* e) {
  // Must be read before the base class handles the release, which clears the slider-down state and
  // emits sliderReleased.
  bool wasDragging = isSliderDown();
  QScrollBar::mouseReleaseEvent(e);
  // Arrow and trough clicks end with SB_ENDSCROLL as well; a thumb drag
  // already sent it on release.
  if (!wasDragging && !m_endSent && e->button() == Qt::LeftButton) Send(SB_ENDSCROLL, 0);
  m_endSent = true;
}

void ScrollBarWidget::wheelEvent(QWheelEvent* e) { e->ignore(); }

void ScrollBarWidget::keyPressEvent(QKeyEvent* e) { e->ignore(); }

void ScrollBarWidget::OnAction(int action) {
  UINT code;
  if (!ScrollRequest(action, &code)) return;
  int thumb = sliderPosition();
  // Qt emits actionTriggered before it adopts the new position as the value, so restoring the old
  // position here cancels the move. The requested position has to be saved first.
  setSliderPosition(value());
  Send(code, thumb);
}
