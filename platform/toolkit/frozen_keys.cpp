#include "platform/toolkit/private/frozen_keys.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>

namespace {

// How long the keyboard grab is tried once the window is shown, every
// 20 ms: until the window is mapped the server refuses it.
constexpr int kGrabTries = 250;

void TryKeyboardGrab(QWidget* window, int triesLeft) {
  // The window manager of an XWayland desktop keeps the X focus away from a
  // window it does not manage (the focus can even be none, where the server
  // drops every key): the window over the frozen desktop takes the keyboard
  // as a whole, which the server honours whatever the focus. Released when
  // the window goes.
  QPointer<QWidget> guarded(window);
  QWindow* handle = window->windowHandle();
  if (handle == nullptr || !window->isVisible()) return;
  if (handle->isExposed() && handle->setKeyboardGrabEnabled(true)) return;
  if (triesLeft > 0) {
    QTimer::singleShot(20, window, [guarded, triesLeft] {
      if (guarded != nullptr) TryKeyboardGrab(guarded, triesLeft - 1);
    });
  }
}

}  // namespace

void HoldKeyboard(QWidget* window) { TryKeyboardGrab(window, kGrabTries); }

bool ForwardKey(QWidget* over, QEvent* event) {
  // Keys that reach the frozen desktop (natively always: the window drawn
  // in it is never on the screen; on X when the window manager gave it the
  // focus) belong to the window over it.
  if (over == nullptr || !over->isVisible()) return false;
  QWidget* target = over->focusWidget() != nullptr ? over->focusWidget() : over;
  auto* key = static_cast<QKeyEvent*>(event);
  QKeyEvent copy(key->type(), key->key(), key->modifiers(), key->text(), key->isAutoRepeat(), key->count());
  QCoreApplication::sendEvent(target, &copy);
  event->setAccepted(copy.isAccepted());
  return true;
}
