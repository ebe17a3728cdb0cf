#pragma once

// The six colors the user edits and the index of the one being edited.
// Handlers read and write these globals directly; there is no other copy.

// One color, each channel 0..255. Every way into a slot (bars, hex boxes,
// capture, middle color, 調整) stores only that range, so every consumer can
// rely on it.
struct ColorSlot {
  int red;
  int green;
  int blue;
};

// Slots 0..2 are the backgrounds of palettes 1..3, slots 3..5 their text
// colors. Slot s belongs to palette s % 3; the text slot of palette p is p + 3.
constexpr int SLOT_PALETTE1 = 0;
constexpr int SLOT_PALETTE2 = 1;
constexpr int SLOT_PALETTE3 = 2;
constexpr int SLOT_TEXT1 = 3;
constexpr int SLOT_TEXT2 = 4;
constexpr int SLOT_TEXT3 = 5;
constexpr int SLOT_COUNT = 6;

// What every run starts with; nothing is kept between runs.
constexpr ColorSlot kInitialColors[SLOT_COUNT] = {
    {255, 255, 255},  // palette 1 background: white
    {0, 0, 255},      // palette 2 background: blue
    {0, 0, 0},        // palette 3 background: black
    {0, 0, 0},        // palette 1 text: black
    {255, 0, 0},      // palette 2 text: red
    {255, 255, 255},  // palette 3 text: white
};

// Statically initialised to kInitialColors, so it is valid before any
// constructor of another translation unit runs.
extern ColorSlot g_colors[SLOT_COUNT];

// Index 0..5 of the slot the scroll bars show; 0 at start. The checked radio
// button is always the one for this slot.
extern int g_curSlot;
