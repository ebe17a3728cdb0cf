#include "res/palette_names.h"

// u8 literals: these bytes go into files as UTF-8, not through the code page.
const char* const g_paletteSlotNames[6] = {
    reinterpret_cast<const char*>(u8"パレット1"), reinterpret_cast<const char*>(u8"パレット2"),
    reinterpret_cast<const char*>(u8"パレット3"), reinterpret_cast<const char*>(u8"テキスト1"),
    reinterpret_cast<const char*>(u8"テキスト2"), reinterpret_cast<const char*>(u8"テキスト3"),
};
