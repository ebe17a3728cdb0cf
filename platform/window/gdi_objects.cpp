/*
 * Creates, counts and frees the heap state behind pen and font handles, and supplies two static
 * stock objects. Each create call first drops the state held before, then adds to a live count
 * that DeleteObject lowers again. Destructors go through DeleteObject too, so stock handles must
 * be recognised there.
 */
#include "platform/window/gdi_objects.h"

#include <algorithm>
#include <cstring>

#include "platform/base/winmsg.h"
#include "platform/data/platform_state.h"
#include "platform/data/private/dialog_font.h"
#include "platform/window/private/gdi_objects.h"

CPen& StockPen() {
  static CPen pen;
  static GdiObjectState state{GdiObjectState::Type::Pen};
  pen.m_hObject = &state;
  return pen;
}

CFont& StockFont() {
  static CFont font;
  static GdiObjectState state = [] {
    GdiObjectState s{GdiObjectState::Type::Font};
    s.logFont = DefaultLogFont();
    s.font = FontFromLogFont(s.logFont);
    s.smoothing = SmoothingFor(s.font, s.logFont.lfQuality);
    s.created = true;
    return s;
  }();
  font.m_hObject = &state;
  return font;
}

// ---------------------------------------------------------------------------
// GDI objects

CGdiObject::~CGdiObject() { DeleteObject(); }

BOOL CGdiObject::DeleteObject() {
  if (m_hObject == nullptr) return FALSE;
  // Stock states are static and were never counted, so they must be turned away before the
  // decrement and the delete.
  if (m_hObject == StockPen().m_hObject || m_hObject == StockFont().m_hObject) return FALSE;
  if (m_hObject->type == GdiObjectState::Type::Pen) {
    --AfxPlatformState().livePens;
  } else {
    --AfxPlatformState().liveFonts;
  }
  delete m_hObject;
  m_hObject = nullptr;
  return TRUE;
}

CPen::CPen(int style, int width, COLORREF color) { CreatePen(style, width, color); }

BOOL CPen::CreatePen(int style, int width, COLORREF color) {
  DeleteObject();
  auto* s = new GdiObjectState{GdiObjectState::Type::Pen};
  s->penStyle = style;
  // A width of 0 or less is stored as 1.
  s->penWidth = std::max(width, 1);
  s->penColor = color;
  m_hObject = s;
  ++AfxPlatformState().livePens;
  return TRUE;
}

BOOL CFont::CreateFontIndirect(const LOGFONT* logFont) {
  DeleteObject();
  auto* s = new GdiObjectState{GdiObjectState::Type::Font};
  m_hObject = s;
  ++AfxPlatformState().liveFonts;
  // With no description the handle stays, counted but with created false, until DeleteObject frees
  // it.
  if (logFont == nullptr) return FALSE;
  s->logFont = *logFont;
  s->font = FontFromLogFont(*logFont);
  s->smoothing = SmoothingFor(s->font, logFont->lfQuality);
  s->outline = logFont->lfQuality == ANTIALIASED_QUALITY || logFont->lfQuality == CLEARTYPE_QUALITY;
  s->created = true;
  return TRUE;
}

int GetObject(HGDIOBJ obj, int size, void* buffer) {
  if (obj == nullptr || buffer == nullptr || obj->type != GdiObjectState::Type::Font) return 0;
  // A short buffer gets only the leading bytes: size 4 copies 4, while an oversized one stops at
  // sizeof(LOGFONT).
  int n = std::min<int>(size, int(sizeof(LOGFONT)));
  std::memcpy(buffer, &obj->logFont, size_t(n));
  return n;
}
