// The names the six slots carry in palette files, in slot order (palette
// backgrounds 1..3, then text colors 1..3). UTF-8, as palette files are,
// whatever the program's code page.
#pragma once

extern const char* const g_paletteSlotNames[6];
