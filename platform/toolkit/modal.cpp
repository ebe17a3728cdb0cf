/*
 * Blocks a caller in a nested event loop until a result is set. Exec() can show a dialog for the
 * time of the loop; Wait() shows none and keeps a HeldInput on the application instead, which
 * swallows input outside one allowed widget. Both end through Done(). Runs given a WindowImpl are
 * listed from outermost to innermost, which is what InnermostModal() reads.
 */
#include "platform/toolkit/private/modal.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QKeyEvent>
#include <QPointer>
#include <algorithm>
#include <utility>
#include <vector>

namespace {

std::vector<WindowImpl*>& ModalStack() {
  static std::vector<WindowImpl*> stack;
  return stack;
}

}  // namespace

HeldInput::HeldInput(std::function<void(int key)> onKey, std::function<void()> onPress)
    : m_onKey(std::move(onKey)), m_onPress(std::move(onPress)) {
  qApp->installEventFilter(this);
}

HeldInput::~HeldInput() { Release(); }

void HeldInput::Release() {
  // Safe to repeat, as the destructor does after an early release; qApp is null once the
  // application object is gone.
  if (qApp != nullptr) qApp->removeEventFilter(this);
}

bool HeldInput::eventFilter(QObject* watched, QEvent* event) {
  if (!watched->isWidgetType()) return false;
  if (m_allowed != nullptr) {
    const auto* widget = static_cast<QWidget*>(watched);
    if (widget == m_allowed || m_allowed->isAncestorOf(widget)) return false;
  }
  switch (event->type()) {
    case QEvent::KeyPress:
      if (m_onKey) m_onKey(static_cast<QKeyEvent*>(event)->key());
      return true;
    case QEvent::MouseButtonPress:
      if (m_onPress) m_onPress();
      return true;
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::ContextMenu:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd: return true;
    // A close event starts out accepted, so swallowing it would still let the window close;
    // ignore() is what refuses it.
    case QEvent::Close: event->ignore(); return true;
    default: return false;
  }
}

int ModalRun::Exec(QDialog* window, WindowImpl* impl) {
  if (m_done) return m_result;
  // The dialog may be deleted while the loop runs; the guarded pointer then keeps hide() below
  // from touching it.
  QPointer<QDialog> shown = window;
  QMetaObject::Connection finished;
  if (impl != nullptr) ModalStack().push_back(impl);
  if (window != nullptr) {
    finished = QObject::connect(window, &QDialog::finished, &m_loop, [this](int result) { Done(result); });
    window->setWindowModality(Qt::ApplicationModal);
    window->show();
    window->activateWindow();
  }
  // Showing the window can already lead to Done(). An exit() before the loop runs is lost, so
  // exec() would then miss it and go on waiting.
  if (!m_done) m_loop.exec(QEventLoop::DialogExec);
  if (impl != nullptr) {
    auto& stack = ModalStack();
    stack.erase(std::remove(stack.begin(), stack.end(), impl), stack.end());
  }
  QObject::disconnect(finished);
  if (shown != nullptr) shown->hide();
  return m_result;
}

int ModalRun::Wait(std::function<void()> onEscape, QWidget* open) {
  if (m_done) return m_result;
  // Lives until Exec() has returned, so input is held for the whole loop, and onEscape, captured
  // by reference, outlives it.
  HeldInput held([&onEscape](int key) {
    if (key == Qt::Key_Escape && onEscape) onEscape();
  });
  held.Allow(open);
  return Exec();
}

void ModalRun::Done(int result) {
  // The first result stands: Done(1) followed by Done(2) leaves 1. The loop's own exit code is not
  // used.
  if (m_done) return;
  m_done = true;
  m_result = result;
  m_loop.exit(0);
}

WindowImpl* InnermostModal() { return ModalStack().empty() ? nullptr : ModalStack().back(); }
