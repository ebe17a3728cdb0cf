/*
 * Runs a dialog's system menu and moves its window by keyboard. A menu choice is dispatched to the
 * dialog as a message. The move lives in a helper object, a child of the window, that takes the
 * keyboard on construction and gives it up when it finishes.
 */
#include "platform/window/private/system_menu.h"

#include <QApplication>

#include "platform/base/winmsg.h"
#include "platform/data/menu.h"
#include "platform/toolkit/private/modal.h"
#include "platform/toolkit/private/window_impl.h"
#include "platform/window/private/popup_menu.h"
#include "platform/window/wnd.h"

void ShowSystemMenu(CWnd* dialog, const QPoint& globalPos) {
  CMenu* menu = dialog->GetSystemMenu(FALSE);
  QWidget* w = dialog->Impl()->widget;
  if (menu == nullptr || w == nullptr) return;
  const UINT id = RunMenuPopup(*menu, w, globalPos, "systemMenu");
  // An id of 0 means nothing was chosen, so no message goes out.
  if (id != 0) dialog->Dispatch(WM_SYSCOMMAND, WPARAM(id), 0);
}

namespace {

class KeyboardMover : public QObject {
 public:
  // The program's input is held as under a modal run, and its keys and
  // clicks steer the move.
  explicit KeyboardMover(QWidget* window)
      : QObject(window),
        m_window(window),
        m_start(window->pos()),
        m_held([this](int key) { OnKey(key); }, [this] { Finish(); }) {
    setObjectName(QStringLiteral("keyboardMover"));
    window->grabKeyboard();
  }

 private:
  void OnKey(int key) {
    // Each arrow press shifts the window by this much: from x = 100, Left gives 92.
    const int step = 8;
    switch (key) {
      case Qt::Key_Left: m_window->move(m_window->pos() + QPoint(-step, 0)); break;
      case Qt::Key_Right: m_window->move(m_window->pos() + QPoint(step, 0)); break;
      case Qt::Key_Up: m_window->move(m_window->pos() + QPoint(0, -step)); break;
      case Qt::Key_Down: m_window->move(m_window->pos() + QPoint(0, step)); break;
      case Qt::Key_Escape:
        m_window->move(m_start);
        Finish();
        break;
      case Qt::Key_Return:
      case Qt::Key_Enter: Finish(); break;
      default: break;
    }
  }
  void Finish() {
    m_held.Release();
    m_window->releaseKeyboard();
    // Finish runs from a callback that m_held owns, so deletion waits for the event loop instead
    // of destroying the callback under way.
    deleteLater();
  }
  QWidget* m_window;
  QPoint m_start;
  HeldInput m_held;
};

}  // namespace

void StartKeyboardMove(CWnd* dialog) {
  QWidget* w = dialog->Impl()->widget;
  // The object name marks a move in progress; a second mover would record a half-moved position as
  // its start.
  if (w == nullptr || w->findChild<QObject*>(QStringLiteral("keyboardMover"), Qt::FindDirectChildrenOnly)) return;
  new KeyboardMover(w);
}
