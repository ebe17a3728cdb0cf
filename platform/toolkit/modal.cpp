#include "platform/toolkit/private/modal.h"

#include <QDialog>
#include <QPointer>
#include <algorithm>
#include <vector>

namespace {

std::vector<WindowImpl*>& ModalStack() {
  static std::vector<WindowImpl*> stack;
  return stack;
}

}  // namespace

int ModalRun::Exec(QDialog* window, WindowImpl* impl) {
  if (m_done) return m_result;
  QPointer<QDialog> shown = window;
  QMetaObject::Connection finished;
  if (impl != nullptr) ModalStack().push_back(impl);
  if (window != nullptr) {
    finished = QObject::connect(window, &QDialog::finished, &m_loop, [this](int result) { Done(result); });
    window->setWindowModality(Qt::ApplicationModal);
    window->show();
    window->activateWindow();
  }
  if (!m_done) m_loop.exec(QEventLoop::DialogExec);
  if (impl != nullptr) {
    auto& stack = ModalStack();
    stack.erase(std::remove(stack.begin(), stack.end(), impl), stack.end());
  }
  QObject::disconnect(finished);
  if (shown != nullptr) shown->hide();
  return m_result;
}

void ModalRun::Done(int result) {
  if (m_done) return;
  m_done = true;
  m_result = result;
  m_loop.exit(0);
}

WindowImpl* InnermostModal() { return ModalStack().empty() ? nullptr : ModalStack().back(); }
