// The platform's own texts, kept together as a system keeps its common
// dialogs' resources: the system menu's items and the font dialog's label,
// color names, style words, sample and the names its lists carry for
// assistive technology. UTF-8; each in English and in
// Japanese where the platform shows it in either. Font face names are data,
// not texts, and stay with the font mapping. Private to the platform layer.
#pragma once

#include <span>

struct PlatformText {
  const char* english;   // null where only the Japanese text is shown
  const char* japanese;
};

enum class PlatformTextId {
  SystemMenuMove,
  SystemMenuClose,
  FontColorLabel,
  FontSample,  // the sample line of a Japanese session's font dialog
  // What assistive technology calls the font dialog's lists and sample.
  FontDialogFamilies,
  FontDialogStyles,
  FontDialogSizes,
  FontDialogSample,
};

const PlatformText& PlatformString(PlatformTextId id);

// The names of the font dialog's sixteen colors, in the order of its list.
std::span<const PlatformText> FontColorNames();
// Style words a font names its styles with, and how a Japanese font dialog
// shows them.
std::span<const PlatformText> FontStyleWords();
