/*
 * Serves a still image as the screen: pixels come from the image, and the pointer is a stored
 * sample in image pixels. The sample is set directly by MovePointer, or by Place, which converts a
 * logical position. Place is fed either by motion events or by the position callback: once a
 * callback is set, motion events no longer move the sample. The logical and device lists are
 * paired by index, and walking them stops at the shorter one.
 */
#include "platform/session/private/frozen_screen.h"

#include <algorithm>
#include <cmath>

#include "platform/data/platform_state.h"

namespace {

bool Inside(const RECT& r, int x, int y) { return x >= r.left && y >= r.top && x < r.right && y < r.bottom; }

}  // namespace

// The conversion to RGB32 is what lets Read treat a scan line as an array of QRgb.
FrozenScreen::FrozenScreen(QImage image, std::vector<RECT> logical, std::vector<RECT> device, double factor)
    : m_image(image.convertToFormat(QImage::Format_RGB32)),
      m_logical(std::move(logical)),
      m_device(std::move(device)),
      m_factor(factor) {}

RECT FrozenScreen::Bounds() const { return RECT{0, 0, m_image.width(), m_image.height()}; }

// Adds one entry for each pixel of `rect`, row by row, also for those off the image, so a caller
// can find a pixel by its place in the rectangle.
void FrozenScreen::Read(const RECT& rect, std::vector<COLORREF>& out) const {
  out.clear();
  for (int y = rect.top; y < rect.bottom; ++y) {
    const bool row = y >= 0 && y < m_image.height();
    const QRgb* line = row ? reinterpret_cast<const QRgb*>(m_image.constScanLine(y)) : nullptr;
    for (int x = rect.left; x < rect.right; ++x) {
      bool shown = row && x >= 0 && x < m_image.width();
      if (shown) shown = std::any_of(m_device.begin(), m_device.end(), [x, y](const RECT& m) { return Inside(m, x, y); });
      const QRgb p = shown ? line[x] : 0;
      out.push_back(shown ? RGB(qRed(p), qGreen(p), qBlue(p)) : RGB(0, 0, 0));
    }
  }
}

bool FrozenScreen::Pointer(POINT* at) const {
  if (at == nullptr) return false;
  if (m_where) {
    // Not answered: the sample stays where it was.
    const std::optional<QPointF> now = m_where();
    if (now && now != m_lastAsked) Place(*now);
    // An empty answer leaves the last one standing, so the same position reported again after a
    // gap does not count as a move.
    if (now) m_lastAsked = now;
  }
  *at = m_pointer;
  return true;
}

bool FrozenScreen::MovePointer(POINT to) const {
  m_pointer = to;
  return true;
}

std::vector<ScaledMonitor> FrozenScreen::Layout() const {
  std::vector<ScaledMonitor> out;
  for (size_t i = 0; i < m_logical.size() && i < m_device.size(); ++i) {
    // The factor of this monitor's own image: the same for every monitor of
    // a consistent layout, but counted from its sides.
    const double w = m_logical[i].right - m_logical[i].left;
    ScaledMonitor m;
    m.device = m_device[i];
    m.logical = m_logical[i];
    // A monitor 100 logical pixels wide that takes 150 in the image gets 1.5; one without width
    // takes the common factor, which avoids dividing by zero.
    m.ratio = w > 0 ? (m_device[i].right - m_device[i].left) / w : m_factor;
    m.windowSystemPixels = false;
    out.push_back(m);
  }
  return out;
}

bool FrozenScreen::PointerMovedTo(const QPointF& logical) {
  if (m_where) return true;
  return Place(logical);
}

bool FrozenScreen::Place(const QPointF& logical) const {
  for (size_t i = 0; i < m_logical.size() && i < m_device.size(); ++i) {
    const RECT& l = m_logical[i];
    if (logical.x() < l.left || logical.y() < l.top || logical.x() >= l.right || logical.y() >= l.bottom) continue;
    const RECT& d = m_device[i];
    // Rounding down picks the pixel the position lies in: 10.5 at factor 1.5 is 15.75, so column
    // 15 of the monitor.
    const int x = d.left + int(std::floor((logical.x() - l.left) * m_factor));
    const int y = d.top + int(std::floor((logical.y() - l.top) * m_factor));
    // The image rectangle's edges are rounded, so a position near the far edge could land one past
    // it. The clamp needs a rectangle that is not empty.
    m_pointer = POINT{std::clamp<LONG>(x, d.left, d.right - 1), std::clamp<LONG>(y, d.top, d.bottom - 1)};
    return true;
  }
  return false;
}

const FrozenScreen* CurrentFrozenScreen() { return AfxPlatformState().frozenScreen; }
