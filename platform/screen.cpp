/*
 * Supplies screen pixels from a fixed image or from the toolkit's primary screen, and chooses
 * which source is in use. CurrentScreen prefers the source set in the platform state, then the X
 * server, then the toolkit. Both Read methods here fill the output row by row for the whole
 * requested rectangle, so callers can index it by the rectangle's width even where it leaves the
 * screen.
 */
#include "platform/screen.h"

#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <algorithm>
#include <cstddef>

#include "platform/platform_state.h"
#include "platform/x11_screen.h"

// Negative sizes are clamped to zero before the conversion to size_t, which would otherwise ask
// for a huge buffer; the loops below then do nothing.
ImageScreen::ImageScreen(int width, int height, const std::function<COLORREF(int x, int y)>& pixel)
    : m_width(width), m_height(height), m_pixels(std::size_t(std::max(width, 0)) * std::size_t(std::max(height, 0))) {
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) m_pixels[std::size_t(y) * std::size_t(width) + std::size_t(x)] = pixel(x, y);
  }
}

void ImageScreen::Read(const RECT& rect, std::vector<COLORREF>& out) const {
  out.clear();
  for (int y = rect.top; y < rect.bottom; ++y) {
    for (int x = rect.left; x < rect.right; ++x) {
      bool inside = x >= 0 && y >= 0 && x < m_width && y < m_height;
      out.push_back(inside ? m_pixels[size_t(y) * size_t(m_width) + size_t(x)] : RGB(0, 0, 0));
    }
  }
  // An empty list means no monitor layout was given; passing it on would turn the whole image
  // black.
  if (!m_monitors.empty()) BlankOutsideMonitors(rect, m_monitors, out);
}

std::vector<RECT> ImageScreen::Monitors() const {
  return m_monitors.empty() ? std::vector<RECT>{Bounds()} : m_monitors;
}

void BlankOutsideMonitors(const RECT& rect, const std::vector<RECT>& monitors, std::vector<COLORREF>& pixels) {
  // `at` follows the row-by-row order that Read writes, so `rect` must be the rectangle the pixels
  // were read for. The size checks stop the walk if the buffer is shorter.
  size_t at = 0;
  for (int y = rect.top; y < rect.bottom && at < pixels.size(); ++y) {
    for (int x = rect.left; x < rect.right && at < pixels.size(); ++x, ++at) {
      const bool shown = std::any_of(monitors.begin(), monitors.end(), [x, y](const RECT& m) {
        return x >= m.left && x < m.right && y >= m.top && y < m.bottom;
      });
      if (!shown) pixels[at] = RGB(0, 0, 0);
    }
  }
}

namespace {

// The primary screen's pixels, grabbed from the window system (the root
// window on X11, so other programs' windows are included).
class RealScreen : public ScreenSource {
 public:
  RECT Bounds() const override {
    QScreen* s = QGuiApplication::primaryScreen();
    if (s == nullptr) return RECT{0, 0, 0, 0};
    QRect g = s->geometry();
    return RECT{0, 0, g.width(), g.height()};
  }
  void Read(const RECT& rect, std::vector<COLORREF>& out) const override {
    const int w = rect.right - rect.left;
    const int h = rect.bottom - rect.top;
    // Everything starts black, so each early return below still leaves a buffer of the full size.
    out.assign(size_t(std::max(w, 0)) * size_t(std::max(h, 0)), RGB(0, 0, 0));
    QScreen* s = QGuiApplication::primaryScreen();
    if (s == nullptr || w <= 0 || h <= 0) return;
    RECT b = Bounds();
    QRect want(rect.left, rect.top, w, h);
    QRect have = want.intersected(QRect(0, 0, b.right, b.bottom));
    if (have.isEmpty()) return;
    QImage img = s->grabWindow(0, have.x(), have.y(), have.width(), have.height()).toImage();
    if (img.isNull()) return;
    // The copy loop reads each scan line as 32-bit QRgb values, which needs this format.
    img = img.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < img.height() && y < have.height(); ++y) {
      const QRgb* line = reinterpret_cast<const QRgb*>(img.constScanLine(y));
      for (int x = 0; x < img.width() && x < have.width(); ++x) {
        QRgb p = line[x];
        // Shifts from the grabbed part to the requested rectangle: with rect.left = -10 the grab
        // starts at x = 0, and its first column lands in output column 10.
        size_t at = size_t(have.y() - rect.top + y) * size_t(w) + size_t(have.x() - rect.left + x);
        out[at] = RGB(qRed(p), qGreen(p), qBlue(p));
      }
    }
  }
};

}  // namespace

// The choice is made again on each call, so a source supplied later takes effect at once.
const ScreenSource& CurrentScreen() {
  static RealScreen real;
  if (const ScreenSource* supplied = AfxPlatformState().screen) return *supplied;
  // On an X server its own pixels, in device pixels across every monitor.
  if (const ScreenSource* x11 = X11ScreenIfAvailable()) return *x11;
  return real;
}
