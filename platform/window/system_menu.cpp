#include "platform/window/private/system_menu.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>

#include "platform/base/winmsg.h"
#include "platform/data/menu.h"
#include "platform/toolkit/private/window_impl.h"
#include "platform/window/private/popup_menu.h"
#include "platform/window/wnd.h"

void ShowSystemMenu(CWnd* dialog, const QPoint& globalPos) {
  CMenu* menu = dialog->GetSystemMenu(FALSE);
  QWidget* w = dialog->Impl()->widget;
  if (menu == nullptr || w == nullptr) return;
  const UINT id = RunMenuPopup(*menu, w, globalPos, "systemMenu");
  if (id != 0) dialog->Dispatch(WM_SYSCOMMAND, WPARAM(id), 0);
}

namespace {

class KeyboardMover : public QObject {
 public:
  explicit KeyboardMover(QWidget* window) : QObject(window), m_window(window), m_start(window->pos()) {
    setObjectName(QStringLiteral("keyboardMover"));
    window->grabKeyboard();
    qApp->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::KeyPress) {
      auto* k = static_cast<QKeyEvent*>(e);
      const int step = 8;
      switch (k->key()) {
        case Qt::Key_Left: m_window->move(m_window->pos() + QPoint(-step, 0)); return true;
        case Qt::Key_Right: m_window->move(m_window->pos() + QPoint(step, 0)); return true;
        case Qt::Key_Up: m_window->move(m_window->pos() + QPoint(0, -step)); return true;
        case Qt::Key_Down: m_window->move(m_window->pos() + QPoint(0, step)); return true;
        case Qt::Key_Escape:
          m_window->move(m_start);
          Finish();
          return true;
        case Qt::Key_Return:
        case Qt::Key_Enter: Finish(); return true;
        default: return true;
      }
    }
    if (e->type() == QEvent::MouseButtonPress) {
      Finish();
      return true;
    }
    return false;
  }

 private:
  void Finish() {
    qApp->removeEventFilter(this);
    m_window->releaseKeyboard();
    deleteLater();
  }
  QWidget* m_window;
  QPoint m_start;
};

}  // namespace

void StartKeyboardMove(CWnd* dialog) {
  QWidget* w = dialog->Impl()->widget;
  if (w == nullptr || w->findChild<QObject*>(QStringLiteral("keyboardMover"), Qt::FindDirectChildrenOnly)) return;
  new KeyboardMover(w);
}
