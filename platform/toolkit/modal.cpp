#include "platform/toolkit/private/modal.h"

#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <vector>

#include "platform/data/platform_state.h"

namespace {

std::vector<WindowImpl*>& ModalStack() {
  static std::vector<WindowImpl*> stack;
  return stack;
}

}  // namespace

void PushModal(WindowImpl* window) { ModalStack().push_back(window); }

void PopModal(WindowImpl* window) {
  auto& stack = ModalStack();
  stack.erase(std::remove(stack.begin(), stack.end(), window), stack.end());
}

WindowImpl* InnermostModal() { return ModalStack().empty() ? nullptr : ModalStack().back(); }

void RunNextModalHook(QWidget* shown) {
  auto hook = std::move(AfxPlatformState().test.nextModalHook);
  AfxPlatformState().test.nextModalHook = nullptr;
  if (hook) QTimer::singleShot(0, shown, [hook, shown] { hook(shown); });
}
