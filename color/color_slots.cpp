#include "color/color_slot.h"

// constinit: other globals' constructors may read the table, so it must never
// depend on dynamic initialisation order.
constinit ColorSlot g_colors[SLOT_COUNT] = {
    kInitialColors[0], kInitialColors[1], kInitialColors[2], kInitialColors[3], kInitialColors[4], kInitialColors[5],
};

constinit int g_curSlot = 0;
