// What a pen or font handle stands for, shared by the GDI objects and the
// device contexts that select them.
#pragma once

#include <QFont>

#include "platform/base/wintypes.h"
#include "platform/toolkit/private/text_render.h"
#include "platform/window/gdi_objects.h"

struct GdiObjectState {
  enum class Type { Pen, Font };
  explicit GdiObjectState(Type t) : type(t) {}
  Type type;
  int penStyle = PS_SOLID;
  int penWidth = 1;
  COLORREF penColor = 0;
  LOGFONT logFont{};
  QFont font;
  TextSmoothing smoothing = TextSmoothing::None;
  bool outline = false;  // smoothing asked for whatever the desktop says
  bool created = false;  // a font whose creation failed selects as nothing
};

// What a fresh device context has selected; deleting them does nothing.
CPen& StockPen();
CFont& StockFont();
