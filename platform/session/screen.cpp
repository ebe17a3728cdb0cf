#include "platform/session/screen.h"

#include <algorithm>
#include <cstddef>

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
  if (!m_monitors.empty()) BlankOutsideMonitors(rect, m_monitors, out);
}

std::vector<RECT> ImageScreen::Monitors() const {
  return m_monitors.empty() ? std::vector<RECT>{Bounds()} : m_monitors;
}

bool ImageScreen::Pointer(POINT* at) const {
  if (at == nullptr) return false;
  *at = m_pointer;
  return true;
}

bool ImageScreen::MovePointer(POINT to) const {
  m_pointer = to;
  return true;
}

void BlankOutsideMonitors(const RECT& rect, const std::vector<RECT>& monitors, std::vector<COLORREF>& pixels) {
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
