// Where the desktop's device context reads its pixels: the real screen, or
// an image that a test supplies.
#pragma once

#include <functional>
#include <vector>

#include "platform/wintypes.h"

class ScreenSource {
 public:
  virtual ~ScreenSource() = default;
  // The screen rectangle; its origin is (0, 0).
  virtual RECT Bounds() const = 0;
  // The pixels of `rect`, row by row, as COLORREFs. Pixels outside the
  // screen read as black.
  virtual void Read(const RECT& rect, std::vector<COLORREF>& out) const = 0;
};

// A screen made of a fixed image.
class ImageScreen : public ScreenSource {
 public:
  ImageScreen(int width, int height, std::vector<COLORREF> pixels)
      : m_width(width), m_height(height), m_pixels(std::move(pixels)) {}
  // Every pixel from a function of its position.
  ImageScreen(int width, int height, const std::function<COLORREF(int x, int y)>& pixel);
  RECT Bounds() const override { return RECT{0, 0, m_width, m_height}; }
  void Read(const RECT& rect, std::vector<COLORREF>& out) const override;

 private:
  int m_width;
  int m_height;
  std::vector<COLORREF> m_pixels;
};

// The screen the desktop DC reads now: the supplied one, else the real one.
const ScreenSource& CurrentScreen();
