#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "color/color_slot.h"

// The GIMP palette file, the common exchange of palettes between Linux
// desktop programs: a "GIMP Palette" first line, optional "Name:" and
// "Columns:" lines, '#' comments, and one color a line as three decimal
// channels separated by white space, then an optional name. Text is UTF-8.

struct PaletteEntry {
  int red;
  int green;
  int blue;
  std::string name;  // UTF-8, white space around it removed; may be empty
};

enum class PaletteError {
  None,
  NotPalette,      // the first line is not "GIMP Palette"
  BadLine,         // a line that is no color: too few channels, not numbers
  ChannelOutside,  // a channel outside 0..255
};

struct PaletteReadResult {
  PaletteError error = PaletteError::None;
  int line = 0;  // 1-based line of the error
  std::string name;
  std::vector<PaletteEntry> entries;
};

// Reads a whole file's bytes. Blank lines, comments, Windows line ends,
// tabs or spaces, a UTF-8 byte order mark and a missing Columns line are
// read as GIMP reads them; a fault stops the reading at its line.
PaletteReadResult ReadGimpPalette(std::string_view content);

// The order in which the six slots are written, and filled from a palette
// whose colors carry none of their names: palette by palette, background
// then text.
constexpr int kPaletteSlotOrder[SLOT_COUNT] = {SLOT_PALETTE1, SLOT_TEXT1, SLOT_PALETTE2,
                                               SLOT_TEXT2,    SLOT_PALETTE3, SLOT_TEXT3};

// Puts a palette's colors into slots. Entries named exactly as a slot
// (slotNames, indexed by slot) go to that slot, the first such entry for
// each; when no entry is so named, the first six go to the slots in
// kPaletteSlotOrder. Slots given no color keep theirs. Returns how many
// slots were given a color.
int AssignPaletteToSlots(const std::vector<PaletteEntry>& entries, const char* const slotNames[SLOT_COUNT],
                         ColorSlot slots[SLOT_COUNT]);

// The six slots as a GIMP palette, in kPaletteSlotOrder, each line named
// with its slot's name.
std::string WriteGimpPalette(std::string_view paletteName, const ColorSlot slots[SLOT_COUNT],
                             const char* const slotNames[SLOT_COUNT]);

// The six slots as CSS custom properties on :root, --paletteN-bg and
// --paletteN-text, as #RRGGBB.
std::string WriteCssProperties(const ColorSlot slots[SLOT_COUNT]);
