// The font of dialog templates and of fresh device contexts.
#pragma once

#include <QFont>

#include "platform/base/wintypes.h"

// Maps a template font (face in code page 932, size in points) to an
// installed font. Japanese gothic faces map to IPAPGothic, then Noto Sans
// CJK JP; when neither is installed, says once on stderr what is used.
QFont DialogFont(const char* faceName, int pointSize);

// The font a freshly obtained device context holds, and its description.
const LOGFONT& DefaultLogFont();

// lfItalic of a font in the oblique style, which a family may offer beside
// its italic one; any other nonzero lfItalic is the italic style.
constexpr BYTE LF_OBLIQUE = 2;

// The toolkit font for a logical font description.
QFont FontFromLogFont(const LOGFONT& lf);

// The style of `font`'s family that has its weight and slant, as the font
// dialog's style list names it: the family's usual name for them where it
// has one, else the plainest, shortest name ("Bold" before "Condensed
// Bold"). Oblique counts as slanted, as italic does. Empty when the family
// has none.
QString StyleNameOf(const QFont& font);

// The font dialog names sizes in points at 96 dots per inch, whatever the
// screen: a LOGFONT's pixel height and the dialog's point size convert so.
qreal PixelsToDialogPoints(int pixels);
int DialogPointsToPixels(qreal points);

// Dialog base units of a font: average character width and height.
QSize DialogBaseUnits(const QFont& font);
