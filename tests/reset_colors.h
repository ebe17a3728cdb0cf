// Puts the six color slots and the current slot back to how every run of
// the program starts, for fixtures that need a fresh program.
#pragma once

#include <algorithm>
#include <iterator>

#include "color/color_slot.h"

inline void ResetColorSlots() {
  std::copy(std::begin(kInitialColors), std::end(kInitialColors), std::begin(g_colors));
  g_curSlot = 0;
}
