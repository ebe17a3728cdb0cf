// A shown, active main dialog over the start-up colors.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <memory>
#include <ostream>
#include <string>

#include "color/color_slot.h"
#include "platform/data/platform_state.h"
#include "platform/testing/testing.h"
#include "res/resource.h"
#include "tests/reset_colors.h"
#include "ui/main/main_dlg.h"

inline bool operator==(const ColorSlot& a, const ColorSlot& b) {
  return a.red == b.red && a.green == b.green && a.blue == b.blue;
}
inline std::ostream& operator<<(std::ostream& os, const ColorSlot& c) {
  return os << "(" << c.red << ", " << c.green << ", " << c.blue << ")";
}

// COLORREF as (r, g, b), for readable failures.
struct Rgb {
  int r, g, b;
  bool operator==(const Rgb&) const = default;
};
inline Rgb ToRgb(COLORREF c) { return Rgb{GetRValue(c), GetGValue(c), GetBValue(c)}; }
inline std::ostream& operator<<(std::ostream& os, const Rgb& c) {
  return os << "(" << c.r << ", " << c.g << ", " << c.b << ")";
}

class MainDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetColorSlots();
    dlg = std::make_unique<CMainDlg>();
    ASSERT_TRUE(dlg->CreateModeless());
    vtest::Activate(dlg.get());
  }
  void TearDown() override {
    dlg.reset();
    vtest::ProcessEvents();
    vtest::ResetHooks();
  }
  // Replaces a hex box's text as the user would; the box's slot becomes the
  // current one.
  void TypeInto(int id, const std::string& text) {
    vtest::Focus(dlg.get(), id);
    vtest::Press(vtest::Key::SelectAll);
    vtest::Type(text);
  }
  // Stores a color without a user action and shows it as start-up does.
  void Store(int slot, ColorSlot color) {
    g_colors[slot] = color;
    dlg->SetSlotHexText(IDC_HEX_PALETTE1 + slot, slot);
    dlg->DrawPreview(IDC_PREVIEW1 + slot % 3, slot % 3);
  }
  Rgb PixelAt(int id, int x, int y) const { return ToRgb(vtest::Pixel(dlg.get(), id, x, y)); }
  std::string Text(int id) const { return vtest::Text(dlg.get(), id); }
  // How near a box's pixels come to `color`: the largest channel difference
  // of the nearest pixel. Antialiased text reaches its color in the stems
  // (within a few steps where a stem is thinner than a pixel); its edges
  // blend it with the background.
  int NearestTo(int id, COLORREF color) const {
    const SIZE s = vtest::ClientSize(dlg.get(), id);
    const Rgb want = ToRgb(color);
    int nearest = 256;
    for (int y = 0; y < s.cy; ++y) {
      for (int x = 0; x < s.cx; ++x) {
        const Rgb c = PixelAt(id, x, y);
        nearest = std::min(nearest, std::max({std::abs(c.r - want.r), std::abs(c.g - want.g), std::abs(c.b - want.b)}));
      }
    }
    return nearest;
  }

  std::unique_ptr<CMainDlg> dlg;
};
