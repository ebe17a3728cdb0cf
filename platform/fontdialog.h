// The font dialog: lists the screen fonts, opens on a LOGFONT and returns
// the chosen one in it.
#pragma once

#include "platform/wintypes.h"

class CWnd;

class CFontDialog {
 public:
  explicit CFontDialog(LOGFONT* logFont = nullptr, DWORD flags = 0, void* printerDC = nullptr,
                       CWnd* parent = nullptr);
  // IDOK when the user confirmed a font, which is then in the LOGFONT.
  INT_PTR DoModal();

  LOGFONT m_lf;
  DWORD m_flags;

 private:
  LOGFONT* m_target;
};
