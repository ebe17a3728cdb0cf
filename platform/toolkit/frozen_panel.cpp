/*
 * Paints the parts of a still image that belong to some monitors into one frameless window. The
 * constructor pairs each monitor's rectangle in the image with its place in the window;
 * paintEvent() draws the pairs, straight from the image where the pixel counts agree and otherwise
 * from a copy made by Scaled(). The `over` callback then paints on top. The screen is held by
 * plain pointer and read at each paint, so it must outlive the window.
 */
#include "platform/toolkit/private/frozen_panel.h"

#include <QPainter>
#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/session/display_session.h"
#include "platform/session/private/frozen_screen.h"

Qt::WindowFlags UnmanagedWhereWindowsArePlaced() {
  return CurrentWindowSystem().placesWindows ? Qt::X11BypassWindowManagerHint : Qt::WindowFlags();
}

FrozenPanel::FrozenPanel(const FrozenScreen* screen, std::vector<size_t> monitors, const QRect& at,
                         std::function<void(QPainter&, const QWidget*)> over, std::function<void()> onDrawn)
    : QWidget(nullptr,
              Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | UnmanagedWhereWindowsArePlaced()),
      m_screen(screen),
      m_at(at),
      m_over(std::move(over)),
      m_onDrawn(std::move(onDrawn)) {
  const std::vector<RECT> device = screen->Monitors();
  const std::vector<RECT>& logical = screen->LogicalMonitors();
  for (const size_t i : monitors) {
    const RECT& d = device[i];
    const RECT& l = logical[i];
    // The source is in the image's pixels, the target in logical pixels from the window's corner:
    // a monitor at logical left 1920 in a window at -1280 gets target left 3200.
    m_parts.push_back(Part{QRect(d.left, d.top, d.right - d.left, d.bottom - d.top),
                           QRect(l.left - at.left(), l.top - at.top(), l.right - l.left, l.bottom - l.top)});
  }
  // Promises that paintEvent() covers the whole window, since the toolkit then clears nothing
  // beforehand; hence the black fill there for gaps between monitors.
  setAttribute(Qt::WA_OpaquePaintEvent);
  setAttribute(Qt::WA_NoSystemBackground);
  setAttribute(Qt::WA_DeleteOnClose, false);
  // Without tracking, motion would arrive only while a button is held.
  setMouseTracking(true);
  setCursor(Qt::CrossCursor);
  setFocusPolicy(Qt::NoFocus);
}

void FrozenPanel::paintEvent(QPaintEvent*) {
  const qreal ratio = devicePixelRatioF();
  QPainter p(this);
  // Outside every monitor (monitors of different sizes side by side):
  // nothing anybody sees.
  if (m_parts.size() > 1) p.fillRect(rect(), Qt::black);
  for (size_t k = 0; k < m_parts.size(); ++k) {
    const QRect& source = m_parts[k].source;
    const QRect& target = m_parts[k].target;
    // At ratio 1.5 a 1280 x 800 target covers 1920 x 1200 device pixels, and only a source of
    // exactly that size is drawn unscaled.
    const QSize device(int(std::lround(target.width() * ratio)), int(std::lround(target.height() * ratio)));
    if (device == source.size()) {
      // Each image pixel on the device pixel it came from.
      p.drawImage(QRectF(target), m_screen->Image(), QRectF(source));
    } else {
      // Where the window system cannot give the window the image's pixels
      // one for one, each of its pixels shows the image pixel at its
      // top-left corner, the one the pointer samples there.
      if (m_scaled.size() <= k) m_scaled.resize(m_parts.size());
      // Kept between paints and made again only when the device size changes, so the image has to
      // stay the same meanwhile.
      if (m_scaled[k].size() != device) m_scaled[k] = Scaled(source, device);
      p.drawImage(QRectF(target), m_scaled[k]);
    }
  }
  if (m_over) m_over(p, this);
  if (!m_drawn) {
    // Set before the call, because the callback may ask Drawn() and must already get true.
    m_drawn = true;
    if (m_onDrawn) m_onDrawn();
  }
}

QImage FrozenPanel::Scaled(const QRect& source, const QSize& device) const {
  QImage out(device, QImage::Format_RGB32);
  const QImage& image = m_screen->Image();
  std::vector<int> columns(size_t(device.width()));
  for (int x = 0; x < device.width(); ++x) {
    // Rounds down: 3 source columns over 6 device columns give 0, 0, 1, 1, 2, 2. The min keeps the
    // index inside the source.
    columns[size_t(x)] = source.left() + std::min(source.width() - 1, int(double(x) * source.width() / device.width()));
  }
  for (int y = 0; y < device.height(); ++y) {
    const int row = source.top() + std::min(source.height() - 1, int(double(y) * source.height() / device.height()));
    // Reads the row as 32-bit pixels, so the image must be in such a format.
    const QRgb* from = reinterpret_cast<const QRgb*>(image.constScanLine(row));
    QRgb* to = reinterpret_cast<QRgb*>(out.scanLine(y));
    for (int x = 0; x < device.width(); ++x) to[x] = from[columns[size_t(x)]];
  }
  return out;
}
