// Pens and fonts: handles to what a device context draws with. They are
// counted, so tests can see any that a handler keeps.
#pragma once

#include "platform/base/wintypes.h"

struct GdiObjectState;
using HGDIOBJ = GdiObjectState*;
using HPEN = HGDIOBJ;
using HFONT = HGDIOBJ;

class CGdiObject {
 public:
  CGdiObject() = default;
  virtual ~CGdiObject();
  CGdiObject(const CGdiObject&) = delete;
  CGdiObject& operator=(const CGdiObject&) = delete;

  BOOL DeleteObject();
  HGDIOBJ GetSafeHandle() const { return m_hObject; }

  HGDIOBJ m_hObject = nullptr;
};

class CPen : public CGdiObject {
 public:
  CPen() = default;
  CPen(int style, int width, COLORREF color);
  BOOL CreatePen(int style, int width, COLORREF color);
};

class CFont : public CGdiObject {
 public:
  // Creates the font that best matches the description; the face name is
  // code page 932.
  BOOL CreateFontIndirect(const LOGFONT* logFont);
};

// Copies a font's LOGFONT; returns the bytes written, 0 for anything else.
int GetObject(HGDIOBJ obj, int size, void* buffer);
