// The font dialog: lists the screen fonts, opens on a LOGFONT and returns
// the chosen one in it. With CF_EFFECTS it also offers strikeout, underline
// and a text color; the color is not part of the LOGFONT (GetColor). An
// oblique style comes back with lfItalic 2, so that where a family has both
// an italic and an oblique style each opens again as itself.
#pragma once

#include "platform/base/wintypes.h"

class CWnd;

class CFontDialog {
 public:
  explicit CFontDialog(LOGFONT* logFont = nullptr, DWORD flags = 0, void* printerDC = nullptr, CWnd* parent = nullptr);
  // IDOK when the user confirmed a font, which is then in the LOGFONT.
  INT_PTR DoModal();
  // The text color of the effects, black unless the user chose another.
  COLORREF GetColor() const { return m_color; }

  LOGFONT m_lf;
  DWORD m_flags;

 private:
  LOGFONT* m_target;
  COLORREF m_color = 0;
};
