// Device contexts, pens and fonts. A DC draws straight into the pixel
// surface of a control (or reads the screen, for the desktop's DC); the
// control shows what was drawn at its next refresh. DCs, pens and fonts are
// counted, so tests can see any that a handler keeps.
#pragma once

#include <string>

#include "platform/base/wintypes.h"
#include "platform/window/gdi_objects.h"

class CDC {
 public:
  static CDC* FromHandle(HDC hDC);
  HDC GetSafeHdc() const { return m_hDC; }

  // Selecting returns the object selected before, which the caller selects
  // back when done.
  CPen* SelectObject(CPen* pen);
  CFont* SelectObject(CFont* font);

  void FillSolidRect(const RECT* rect, COLORREF color);
  void FillSolidRect(int x, int y, int cx, int cy, COLORREF color);
  COLORREF SetTextColor(COLORREF color);
  COLORREF SetBkColor(COLORREF color);
  int IntersectClipRect(int left, int top, int right, int bottom);
  int IntersectClipRect(const RECT* rect);
  // Draws `count` bytes of code page 932 text with its top-left corner at
  // (x, y), the character cells filled with the background color.
  BOOL TextOut(int x, int y, const char* text, int count);
  BOOL TextOut(int x, int y, const std::string& text);

  // The end point of a line is not drawn; it becomes the current position.
  CPoint MoveTo(int x, int y);
  BOOL LineTo(int x, int y);

  BOOL StretchBlt(int x, int y, int width, int height, CDC* src, int xSrc, int ySrc, int srcWidth, int srcHeight,
                  DWORD rop);
  COLORREF GetPixel(int x, int y) const;

  HDC m_hDC = nullptr;
};

constexpr DWORD SRCCOPY = 0x00CC0020;

HGDIOBJ GetCurrentObject(HDC hDC, UINT type);
// VREFRESH: the refresh rate in Hz of the screen the DC's window stands on
// (the desktop's: the primary screen's); 0 or 1 when it is not known.
constexpr int VREFRESH = 116;
int GetDeviceCaps(HDC hDC, int index);
BOOL DrawIcon(HDC hDC, int x, int y, HICON icon);
