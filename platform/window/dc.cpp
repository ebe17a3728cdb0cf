/*
 * Implements device contexts over pixel images. OpenWindowDC creates a DCState for a control's
 * surface, a scratch image or the desktop; callers draw with the CDC inside it, and CloseWindowDC
 * destroys both. Drawing asks Target for the image, or null, and stays within the clip. Lines and
 * blits write through Put, which notes real changes, while solid fills, text and icons report a
 * change each time they draw. GetPixel and StretchBlt read pixels back, and for the desktop they
 * share the DC's cached screen read.
 */
#include "platform/window/dc.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QScreen>
#include <QWidget>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "platform/base/winmsg.h"
#include "platform/data/metrics.h"
#include "platform/data/platform_state.h"
#include "platform/data/private/codepage.h"
#include "platform/data/private/dialog_font.h"
#include "platform/data/private/icon.h"
#include "platform/session/private/desktop_screen.h"
#include "platform/toolkit/private/surface_image.h"
#include "platform/toolkit/private/text_render.h"
#include "platform/toolkit/private/window_impl.h"
#include "platform/window/private/device_context.h"
#include "platform/window/private/gdi_objects.h"
#include "platform/window/private/refresh_rates.h"

namespace {

// The two formats order their channels differently, so a COLORREF must never be stored in an image
// directly. qRgb also sets alpha to 255, which lets Put compare the result with opaque pixels.
QRgb ToRgb(COLORREF c) { return qRgb(GetRValue(c), GetGValue(c), GetBValue(c)); }

}  // namespace

struct DCState {
  HWND owner = nullptr;
  WindowImpl* impl = nullptr;  // null for the desktop
  bool desktop = false;
  QImage scratch;  // target of controls without a surface
  QRect clip;      // client coordinates
  CPen* pen = nullptr;
  CFont* font = nullptr;
  COLORREF textColor = RGB(0, 0, 0);
  COLORREF bkColor = RGB(255, 255, 255);
  QPoint pos{0, 0};
  CDC wrapper;
  // A pixel changed since the window was last told: drawing what is
  // already there repaints nothing.
  bool touched = false;
  // The desktop's pixels as this DC last read them: reads within them come
  // from here, so that one DC sees one moment of the screen and asks the
  // window system once.
  RECT read{0, 0, 0, 0};
  std::vector<COLORREF> readPixels;

  // Serves r from the cache only when it lies wholly inside the last read; otherwise it reads the
  // screen and replaces the cache. With a cached rectangle from (10, 20) that is 4 wide, pixel
  // (12, 21) is at index 1 * 4 + 2 = 6.
  void ReadDesktop(const RECT& r, std::vector<COLORREF>& out) {
    const int w = read.right - read.left;
    if (!readPixels.empty() && r.left >= read.left && r.top >= read.top && r.right <= read.right &&
        r.bottom <= read.bottom) {
      out.clear();
      for (int y = r.top; y < r.bottom; ++y) {
        const size_t row = size_t(y - read.top) * size_t(w);
        for (int x = r.left; x < r.right; ++x) out.push_back(readPixels[row + size_t(x - read.left)]);
      }
      return;
    }
    CurrentScreen().Read(r, out);
    read = r;
    readPixels = out;
    // A short read cannot be indexed by row and column, so it is not kept and the next call asks
    // the screen again.
    if (readPixels.size() != size_t(std::max(r.right - r.left, 0)) * size_t(std::max(r.bottom - r.top, 0))) {
      readPixels.clear();
    }
  }

  QImage* Target() {
    // The control's surface comes before the scratch image. Null means there is nothing to draw
    // on, as for the desktop, and callers must check for it.
    if (impl != nullptr && !impl->surface.isNull()) return &impl->surface;
    return scratch.isNull() ? nullptr : &scratch;
  }
  void Changed() {
    // Cleared first, so that later drawing on the same DC is judged afresh.
    touched = false;
    if (impl != nullptr) impl->SurfaceChanged();
  }
  void ChangedIfTouched() {
    if (touched) Changed();
  }
  void Put(QRgb* at, QRgb c) {
    if (*at == c) return;
    *at = c;
    touched = true;
  }
  // Coordinates are logical; a surface at a scale factor has more device
  // pixels than that, which these fill.
  void Plot(QImage* img, int x, int y, QRgb c) {
    if (!clip.contains(x, y)) return;
    // This path has no bounds check against the image and relies on the clip, which starts as the
    // client rectangle and can only shrink.
    if (img->devicePixelRatio() == 1.0) {
      Put(reinterpret_cast<QRgb*>(img->scanLine(y)) + x, c);
    } else {
      FillDevice(img, SurfaceDeviceRect(*img, QRect(x, y, 1, 1)), c);
    }
  }
  void FillRect(QImage* img, QRect r, QRgb c) {
    // The clip is logical, so it must be applied before the conversion to device pixels.
    r = r.intersected(clip);
    if (img->devicePixelRatio() != 1.0) r = SurfaceDeviceRect(*img, r);
    FillDevice(img, r, c);
  }
  void FillDevice(QImage* img, QRect r, QRgb c) {
    r = r.intersected(img->rect());
    // QRect's right and bottom are inclusive, hence <=; an empty rectangle runs no iteration.
    for (int y = r.top(); y <= r.bottom(); ++y) {
      QRgb* line = reinterpret_cast<QRgb*>(img->scanLine(y));
      for (int x = r.left(); x <= r.right(); ++x) Put(line + x, c);
    }
  }
};

// ---------------------------------------------------------------------------
// Device contexts

HDC OpenWindowDC(HWND hWnd, WindowImpl* impl) {
  if (hWnd == nullptr || impl == nullptr) return nullptr;
  auto* dc = new DCState;
  dc->owner = hWnd;
  // The wrapper points back at the state that contains it. FromHandle hands out this one, so a CDC
  // pointer is valid only until CloseWindowDC.
  dc->wrapper.m_hDC = dc;
  dc->pen = &StockPen();
  dc->font = &StockFont();
  if (impl->kind == WindowKind::Desktop) {
    dc->desktop = true;
    RECT b = CurrentScreen().Bounds();
    dc->clip = QRect(0, 0, b.right, b.bottom);
  } else {
    QRect client = impl->ClientRect();
    if (impl->kind == WindowKind::Surface && !client.isEmpty()) {
      // The surface follows the control's size and its screen's scale
      // factor, keeping what it shows.
      const qreal ratio = SurfaceRatio(impl->widget);
      // Both are compared because the client size can stay the same while the window moves from a
      // screen with factor 1 to one with factor 2.
      if (SurfaceLogicalSize(impl->surface) != client.size() || impl->surface.devicePixelRatio() != ratio) {
        QImage resized =
            NewSurface(client.size(), ratio, impl->widget ? impl->widget->palette().window().color() : Qt::white);
        QPainter p(&resized);
        p.drawImage(0, 0, impl->surface);
        p.end();
        impl->surface = resized;
      }
      dc->impl = impl;
    } else if (impl->kind == WindowKind::Surface || impl->kind == WindowKind::Dialog) {
      // The surface follows the control's size, keeping what it shows.
      if (impl->surface.size() != client.size() && !client.isEmpty()) {
        QImage resized(client.size(), QImage::Format_RGB32);
        resized.fill(impl->widget ? impl->widget->palette().window().color() : Qt::white);
        QPainter p(&resized);
        p.drawImage(0, 0, impl->surface);
        p.end();
        impl->surface = resized;
      } else if (client.isEmpty()) {
        // An empty client drops the surface, so Target returns null and drawing on this DC does
        // nothing.
        impl->surface = QImage();
      }
      dc->impl = impl;
    } else if (!client.isEmpty()) {
      // Other kinds draw into an image that goes away with the DC. impl stays null, so no window
      // is told of a change.
      dc->scratch = QImage(client.size(), QImage::Format_RGB32);
    }
    dc->clip = client;
  }
  ++AfxPlatformState().liveDCs;
  return dc;
}

int CloseWindowDC(HDC hDC) {
  if (hDC == nullptr) return 0;
  // The window is told even if nothing was drawn, and this has to happen before the state is
  // deleted.
  hDC->Changed();
  delete hDC;
  --AfxPlatformState().liveDCs;
  return 1;
}

CDC* CDC::FromHandle(HDC hDC) { return hDC ? &hDC->wrapper : nullptr; }

CPen* CDC::SelectObject(CPen* pen) {
  CPen* previous = m_hDC->pen;
  // A pen without a state is refused and the current one stays. The DC keeps only the pointer, so
  // the pen must outlive its selection.
  if (pen != nullptr && pen->m_hObject != nullptr) m_hDC->pen = pen;
  return previous;
}

CFont* CDC::SelectObject(CFont* font) {
  CFont* previous = m_hDC->font;
  if (font != nullptr && font->m_hObject != nullptr && font->m_hObject->created) m_hDC->font = font;
  return previous;
}

void CDC::FillSolidRect(const RECT* rect, COLORREF color) {
  if (rect == nullptr) return;
  FillSolidRect(rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top, color);
}

void CDC::FillSolidRect(int x, int y, int cx, int cy, COLORREF color) {
  // The color stays as the background for later text, even when the checks below leave nothing to
  // fill.
  m_hDC->bkColor = color;
  QImage* img = m_hDC->Target();
  if (img == nullptr || cx <= 0 || cy <= 0) return;
  m_hDC->FillRect(img, QRect(x, y, cx, cy), ToRgb(color));
  m_hDC->Changed();
}

COLORREF CDC::SetTextColor(COLORREF color) {
  COLORREF previous = m_hDC->textColor;
  m_hDC->textColor = color;
  return previous;
}

COLORREF CDC::SetBkColor(COLORREF color) {
  COLORREF previous = m_hDC->bkColor;
  m_hDC->bkColor = color;
  return previous;
}

int CDC::IntersectClipRect(int left, int top, int right, int bottom) {
  // The right and bottom edges are exclusive here but inclusive in a QRect built from two points:
  // 10 to 20 covers 10 to 19. The result is 1 when nothing is left, otherwise 2.
  m_hDC->clip = m_hDC->clip.intersected(QRect(QPoint(left, top), QPoint(right - 1, bottom - 1)));
  return m_hDC->clip.isEmpty() ? 1 : 2;
}

int CDC::IntersectClipRect(const RECT* rect) {
  return rect ? IntersectClipRect(rect->left, rect->top, rect->right, rect->bottom) : 0;
}

BOOL CDC::TextOut(int x, int y, const char* text, int count) {
  QImage* img = m_hDC->Target();
  if (img == nullptr || text == nullptr || count <= 0) return FALSE;
  const QString s = Cp932ToQString(std::string_view(text, size_t(count)));
  const GdiObjectState& font = *m_hDC->font->m_hObject;
  QFontMetrics fm(font.font);
  const QRect cells(x, y, fm.horizontalAdvance(s), fm.height());
  m_hDC->FillRect(img, cells, ToRgb(m_hDC->bkColor));
  // y is the top of the cells while the glyphs stand on a baseline, so y 10 with an ascent of 12
  // draws at 22.
  DrawSmoothedText(img, m_hDC->clip, QPoint(x, y + fm.ascent()), font.font, s, ToRgb(m_hDC->textColor), font.smoothing,
                   font.outline);
  // The text renderer gets the image itself, so touched cannot tell whether it changed a pixel.
  m_hDC->Changed();
  return TRUE;
}

BOOL CDC::TextOut(int x, int y, const std::string& text) { return TextOut(x, y, text.data(), int(text.size())); }

CPoint CDC::MoveTo(int x, int y) {
  CPoint previous(m_hDC->pos.x(), m_hDC->pos.y());
  m_hDC->pos = QPoint(x, y);
  return previous;
}

BOOL CDC::LineTo(int x, int y) {
  QImage* img = m_hDC->Target();
  const GdiObjectState* pen = m_hDC->pen->m_hObject;
  const QPoint from = m_hDC->pos;
  // The position moves even when there is no image to draw on.
  m_hDC->pos = QPoint(x, y);
  if (img == nullptr) return TRUE;
  const QRgb c = ToRgb(pen->penColor);
  const int w = pen->penWidth;
  // Bresenham from the current position. A one-pixel pen leaves out the end
  // point; a wider pen is a square of its width stamped along the line, both
  // ends included, centred as the platform centres even widths.
  int x0 = from.x(), y0 = from.y();
  const int dx = std::abs(x - x0), sx = x0 < x ? 1 : -1;
  const int dy = -std::abs(y - y0), sy = y0 < y ? 1 : -1;
  // From (0, 0) to (3, 1), dx is 3, dy is -1 and err starts at 2. A one-pixel pen plots (0, 0),
  // (1, 0) and (2, 1), then stops at the end point.
  int err = dx + dy;
  for (;;) {
    bool last = x0 == x && y0 == y;
    if (last && w == 1) break;
    if (w == 1) {
      m_hDC->Plot(img, x0, y0, c);
    } else {
      // At x 10 a width of 2 covers 9 and 10, and a width of 3 covers 9 to 11.
      m_hDC->FillRect(img, QRect(x0 - w / 2, y0 - w / 2, w, w), c);
    }
    if (last) break;
    int e2 = 2 * err;
    if (e2 >= dy) {
      err += dy;
      x0 += sx;
    }
    if (e2 <= dx) {
      err += dx;
      y0 += sy;
    }
  }
  m_hDC->ChangedIfTouched();
  return TRUE;
}

// The raster operation is ignored: every call copies. The source is read out in full before
// anything is written, so a DC can be its own source.
BOOL CDC::StretchBlt(int x, int y, int width, int height, CDC* src, int xSrc, int ySrc, int srcWidth, int srcHeight,
                     DWORD) {
  QImage* img = m_hDC->Target();
  if (img == nullptr || src == nullptr || width <= 0 || height <= 0 || srcWidth <= 0 || srcHeight <= 0) {
    return FALSE;
  }
  // Read the source rectangle once.
  std::vector<COLORREF> pixels;
  DCState* s = src->m_hDC;
  RECT r{xSrc, ySrc, xSrc + srcWidth, ySrc + srcHeight};
  if (s->desktop) {
    s->ReadDesktop(r, pixels);
    // What a screen cannot give reads as black.
    pixels.resize(size_t(srcWidth) * size_t(srcHeight), RGB(0, 0, 0));
  } else {
    pixels.assign(size_t(srcWidth) * size_t(srcHeight), RGB(0, 0, 0));
    if (QImage* si = s->Target()) {
      for (int j = 0; j < srcHeight; ++j) {
        for (int i = 0; i < srcWidth; ++i) {
          QRgb p;
          if (SurfacePixel(*si, xSrc + i, ySrc + j, &p)) {
            pixels[size_t(j) * size_t(srcWidth) + size_t(i)] = RGB(qRed(p), qGreen(p), qBlue(p));
          }
        }
      }
    }
  }
  // Every device pixel of the destination takes the source pixel its
  // position falls on: at a scale factor the enlargement is finer than the
  // logical grid, each source pixel still a block of its own.
  const qreal ratio = img->devicePixelRatio();
  const int left = SurfaceEdge(x, ratio), top = SurfaceEdge(y, ratio);
  // The size is the difference of two converted edges, so blits that share a logical edge also
  // meet in device pixels.
  const int deviceWidth = SurfaceEdge(x + width, ratio) - left, deviceHeight = SurfaceEdge(y + height, ratio) - top;
  if (deviceWidth <= 0 || deviceHeight <= 0) return FALSE;
  QRect dest = QRect(x, y, width, height).intersected(m_hDC->clip);
  dest = ratio == 1.0 ? dest.intersected(img->rect()) : SurfaceDeviceRect(*img, dest);
  if (dest.isEmpty()) {
    m_hDC->Changed();
    return TRUE;
  }
  // The source column of each destination column, worked out once.
  std::vector<int> column(static_cast<size_t>(dest.width()));
  for (int dx = dest.left(); dx <= dest.right(); ++dx) {
    // Counted from the unclipped left edge, so clipping does not shift the picture. Four source
    // columns over eight device columns give 0, 0, 1, 1, 2, 2, 3, 3. The wide type keeps the
    // product from overflowing.
    column[size_t(dx - dest.left())] = int((long long)(dx - left) * srcWidth / deviceWidth);
  }
  std::vector<QRgb> row(static_cast<size_t>(srcWidth));
  int rowOf = -1;
  for (int dy = dest.top(); dy <= dest.bottom(); ++dy) {
    const int j = int((long long)(dy - top) * srcHeight / deviceHeight);
    // Enlarging repeats source rows, so a row is converted only when its index changes.
    if (j != rowOf) {
      for (int i = 0; i < srcWidth; ++i) row[size_t(i)] = ToRgb(pixels[size_t(j) * size_t(srcWidth) + size_t(i)]);
      rowOf = j;
    }
    QRgb* line = reinterpret_cast<QRgb*>(img->scanLine(dy)) + dest.left();
    for (size_t k = 0; k < column.size(); ++k) m_hDC->Put(line + k, row[size_t(column[k])]);
  }
  m_hDC->ChangedIfTouched();
  return TRUE;
}

COLORREF CDC::GetPixel(int x, int y) const {
  if (m_hDC->desktop) {
    std::vector<COLORREF> p;
    // A pixel outside the cached rectangle replaces the cache with just that pixel. Reading a
    // larger area first, as StretchBlt does, spares one screen request per pixel.
    m_hDC->ReadDesktop(RECT{x, y, x + 1, y + 1}, p);
    return p.empty() ? CLR_INVALID : p[0];
  }
  QImage* img = m_hDC->Target();
  QRgb p;
  if (img == nullptr || !m_hDC->clip.contains(x, y) || !SurfacePixel(*img, x, y, &p)) return CLR_INVALID;
  return RGB(qRed(p), qGreen(p), qBlue(p));
}

HGDIOBJ GetCurrentObject(HDC hDC, UINT type) {
  if (hDC == nullptr) return nullptr;
  // This returns the shared object state, not the CFont or CPen that was selected.
  if (type == OBJ_FONT) return hDC->font->m_hObject;
  if (type == OBJ_PEN) return hDC->pen->m_hObject;
  return nullptr;
}

namespace {

class WindowSystemRefreshRates : public RefreshRates {
 public:
  int RefreshRate(const QScreen* screen) const override {
    // Rounded to the nearest whole number, so 59.94 Hz gives 60.
    return screen != nullptr ? int(std::lround(screen->refreshRate())) : 0;
  }
};

}  // namespace

const RefreshRates& CurrentRefreshRates() {
  static const WindowSystemRefreshRates system;
  // Looked up on each call, so a supplied source takes effect at once and removing it brings the
  // window system's back.
  const RefreshRates* supplied = AfxPlatformState().refreshRates;
  return supplied != nullptr ? *supplied : system;
}

int GetDeviceCaps(HDC hDC, int index) {
  if (hDC == nullptr || index != VREFRESH) return 0;
  // The screen the window stands on; the desktop's is the primary one.
  QWidget* widget = hDC->impl != nullptr ? hDC->impl->widget.data() : nullptr;
  const QScreen* screen = widget != nullptr ? widget->screen() : QGuiApplication::primaryScreen();
  return CurrentRefreshRates().RefreshRate(screen);
}

BOOL DrawIcon(HDC hDC, int x, int y, HICON icon) {
  if (hDC == nullptr || icon == nullptr) return FALSE;
  QImage* img = hDC->Target();
  if (img == nullptr) return FALSE;
  QPainter p(img);
  // QPainter takes logical coordinates on a scaled image too, so the clip needs no conversion.
  p.setClipRect(hDC->clip);
  p.drawImage(x, y, IconImageAt(icon, GetSystemMetrics(SM_CXICON)));
  p.end();
  hDC->Changed();
  return TRUE;
}
