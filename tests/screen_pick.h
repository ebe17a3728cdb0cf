// 画面の色 run to the end on a screen of one color: the capture window
// samples once at (5, 5) and Enter takes the color for the current slot.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "platform/base/wintypes.h"
#include "platform/session/screen.h"
#include "platform/testing/testing.h"
#include "res/resource.h"

inline void PickFromPlainScreen(CDialog* dialog, COLORREF color) {
  // Kept until the next pick replaces it: the test driver holds on to it.
  static std::unique_ptr<ImageScreen> screen;
  auto next = std::make_unique<ImageScreen>(64, 64, [color](int, int) { return color; });
  vtest::HoldTimers(true);
  vtest::SetScreen(next.get());
  screen = std::move(next);
  vtest::SetCursor(5, 5);
  vtest::OnNextModal([] {
    CDialog* capture = vtest::InnermostDialog();
    ASSERT_NE(capture, nullptr);
    vtest::FireTimer(capture, IDT_CAPTURE);
    vtest::Press(vtest::Key::Enter);
  });
  vtest::Click(dialog, IDC_SCREENCOLOR);
}
