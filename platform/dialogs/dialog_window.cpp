#include "platform/dialogs/private/dialog_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QWindow>
#include <algorithm>
#include <vector>

#include "platform/base/winmsg.h"
#include "platform/base/winstyle.h"
#include "platform/dialogs/private/edge_paint.h"
#include "platform/session/private/device_pixels.h"
#include "platform/session/private/key_state.h"
#include "platform/toolkit/private/window_impl.h"
#include "platform/window/private/system_menu.h"
#include "platform/window/wnd.h"

namespace {

int VirtualKeyOf(int qtKey) {
  switch (qtKey) {
    case Qt::Key_Space: return VK_SPACE;
    case Qt::Key_Left: return VK_LEFT;
    case Qt::Key_Up: return VK_UP;
    case Qt::Key_Right: return VK_RIGHT;
    case Qt::Key_Down: return VK_DOWN;
    default: return 0;
  }
}

}  // namespace

DialogWindow::DialogWindow(CWnd* dialog, QWidget* owner) : QDialog(owner), m_dialog(dialog) {
  // Moves without a button pressed come too: over the window, and from
  // anywhere while it captures the mouse.
  setMouseTracking(true);
}

void DialogWindow::Command(int id, unsigned code) {
  m_dialog->Dispatch(WM_COMMAND, WPARAM(UINT(id) & 0xFFFF) | (WPARAM(code) << 16), 0);
}

void DialogWindow::keyPressEvent(QKeyEvent* e) {
  const int key = e->key();
  if (key == Qt::Key_Return || key == Qt::Key_Enter) {
    auto* button = qobject_cast<QPushButton*>(QApplication::focusWidget());
    if (button != nullptr && button->window() == this) {
      button->click();
    } else {
      Command(IDOK, BN_CLICKED);
    }
    return;
  }
  if (key == Qt::Key_Escape) {
    Command(IDCANCEL, BN_CLICKED);
    return;
  }
  if (key == Qt::Key_F1) {
    Command(int(ID_HELP), 0);
    return;
  }
  // Keys no control took reach the dialog as WM_KEYDOWN.
  if (const int virtualKey = VirtualKeyOf(key)) {
    MessageKeyState state(e->modifiers());
    m_dialog->Dispatch(WM_KEYDOWN, WPARAM(virtualKey), LPARAM(1));
  }
  e->ignore();
}

bool DialogWindow::eventFilter(QObject* watched, QEvent* e) {
  if (e->type() == QEvent::Expose && watched == windowHandle()) {
    if (windowHandle()->isExposed()) m_dialog->Dispatch(WM_PAINT, 0, 0);
    return false;
  }
  if (e->type() == QEvent::KeyPress || e->type() == QEvent::ShortcutOverride) {
    auto* k = static_cast<QKeyEvent*>(e);
    const bool tab = (k->key() == Qt::Key_Tab || k->key() == Qt::Key_Backtab) &&
                     !(k->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
    if (tab) {
      if (e->type() == QEvent::KeyPress)
        MoveTabFocus(k->key() == Qt::Key_Backtab || (k->modifiers() & Qt::ShiftModifier));
      e->accept();
      return true;
    }
    bool altSpace = k->key() == Qt::Key_Space && (k->modifiers() & Qt::AltModifier);
    bool menuKey = k->key() == Qt::Key_Menu || (k->key() == Qt::Key_F10 && (k->modifiers() & Qt::ShiftModifier));
    // In an edit box the menu key opens the box's own menu, as users expect.
    if (menuKey && qobject_cast<QLineEdit*>(watched) != nullptr) return false;
    if (altSpace || menuKey) {
      if (e->type() == QEvent::ShortcutOverride) {
        e->accept();
        return true;
      }
      if (altSpace) {
        ShowSystemMenu(m_dialog, mapToGlobal(QPoint(0, 0)));
      } else {
        // From the keyboard: the control with the focus is asked about, at
        // no point.
        QWidget* focus = QApplication::focusWidget();
        m_dialog->Dispatch(WM_CONTEXTMENU, WPARAM(ControlAt(focus ? focus : qobject_cast<QWidget*>(watched))),
                           LPARAM(0xFFFFFFFF));
      }
      return true;
    }
  }
  return QDialog::eventFilter(watched, e);
}

bool DialogWindow::event(QEvent* e) {
  if (e->type() == QEvent::ShortcutOverride || e->type() == QEvent::KeyPress) {
    if (eventFilter(this, e)) return true;
  }
  return QDialog::event(e);
}

void DialogWindow::MoveTabFocus(bool backward) {
  // The dialog manager's rule: the next control in template order that has
  // WS_TABSTOP and can take the focus, wrapping around.
  std::vector<QWidget*> stops;
  for (auto& c : m_dialog->Impl()->controls) {
    WindowImpl* impl = c->Impl();
    if ((impl->style & WS_TABSTOP) && impl->widget && impl->widget->isVisible() && impl->widget->isEnabled()) {
      stops.push_back(impl->widget);
    }
  }
  if (stops.empty()) return;
  QWidget* current = QApplication::focusWidget();
  if (current == nullptr) current = focusWidget();
  auto it = std::find(stops.begin(), stops.end(), current);
  size_t index = 0;
  if (it != stops.end()) {
    size_t at = size_t(it - stops.begin());
    index = backward ? (at + stops.size() - 1) % stops.size() : (at + 1) % stops.size();
  } else if (backward) {
    index = stops.size() - 1;
  }
  stops[index]->setFocus(backward ? Qt::BacktabFocusReason : Qt::TabFocusReason);
}

void DialogWindow::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  // The focus is marked from the start, not only once the keyboard has
  // moved it: a keyboard user must see where the first key goes.
  setAttribute(Qt::WA_KeyboardFocusChange);
}

void DialogWindow::closeEvent(QCloseEvent* e) {
  e->ignore();
  m_dialog->Dispatch(WM_SYSCOMMAND, SC_CLOSE, 0);
}

void DialogWindow::contextMenuEvent(QContextMenuEvent* e) {
  // While the window captures the mouse, its buttons belong to the
  // application (a right button release, say, is a command of its own).
  if (QWidget::mouseGrabber() == this) return;
  const QPoint at = LogicalToDevice(e->globalPos());
  const LPARAM lp = LPARAM(WORD(std::int16_t(at.x()))) | (LPARAM(WORD(std::int16_t(at.y()))) << 16);
  m_dialog->Dispatch(WM_CONTEXTMENU, WPARAM(ControlAt(childAt(e->pos()))), lp);
}

CWnd* DialogWindow::ControlAt(QWidget* w) const {
  for (; w != nullptr && w != this; w = w->parentWidget()) {
    if (WindowImpl* impl = WindowImpl::Of(w)) {
      if (impl->wnd != nullptr) return impl->wnd;
    }
  }
  return m_dialog;
}

void DialogWindow::mouseReleaseEvent(QMouseEvent* e) {
  UINT message = 0;
  if (e->button() == Qt::LeftButton) message = WM_LBUTTONUP;
  if (e->button() == Qt::RightButton) message = WM_RBUTTONUP;
  if (message != 0) MouseMessage(message, e);
}

void DialogWindow::mouseMoveEvent(QMouseEvent* e) { MouseMessage(WM_MOUSEMOVE, e); }

void DialogWindow::MouseMessage(unsigned message, QMouseEvent* e) {
  // Client coordinates, which lie outside the client area for a pointer
  // elsewhere on the screen.
  const int frame = m_dialog->Impl()->frame;
  QPoint p = e->position().toPoint() - QPoint(frame, frame);
  LPARAM lp = LPARAM(WORD(std::int16_t(p.x()))) | (LPARAM(WORD(std::int16_t(p.y()))) << 16);
  m_dialog->Dispatch(message, 0, lp);
}

void DialogWindow::paintEvent(QPaintEvent* e) {
  WindowImpl* impl = m_dialog->Impl();
  if (isMinimized() && !impl->surface.isNull()) {
    QPainter p(this);
    p.drawImage(0, 0, impl->surface);
    return;
  }
  QDialog::paintEvent(e);
  if (impl->frame > 0) {
    // A raised edge, light on the top and left, dark on the bottom and
    // right; the rest of the frame is the window's face.
    QPainter p(this);
    const QColor light[] = {QColor(227, 227, 227), QColor(255, 255, 255)};
    const QColor dark[] = {QColor(105, 105, 105), QColor(160, 160, 160)};
    for (int i = 0; i < 2; ++i) FillEdge(p, rect().adjusted(i, i, -i, -i), {light[i], light[i], dark[i], dark[i]});
  }
}
