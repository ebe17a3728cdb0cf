#include "platform/toolkit/private/modal.h"

#include <algorithm>
#include <vector>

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
