// The desktop frozen in a screenshot, for one pick: it owns the image (as
// the screen source the program reads while it lives) and the windows that
// show it, and is known to the platform's state as the current frozen
// screen. Made when the screenshot has come, gone when the pick ends.
// Private to the platform layer.
#pragma once

#include <memory>

#include "platform/services/private/portal_screenshot.h"

class FrozenScreen;
class FrozenView;

class FrozenDesktop {
 public:
  explicit FrozenDesktop(Screenshot shot);
  // Off the screen; the image is freed and its memory given back.
  ~FrozenDesktop();
  FrozenDesktop(const FrozenDesktop&) = delete;
  FrozenDesktop& operator=(const FrozenDesktop&) = delete;

  // Shows it and waits for its first frame (see FrozenView::Show): a
  // FrozenShown.
  int Show(int timeoutMs);

 private:
  std::unique_ptr<FrozenScreen> m_screen;
  std::unique_ptr<FrozenView> m_view;
};
