// The desktop as the program sees it: the pointer, the pixels, the screen's
// size, its monitors and whether its pixels can be read at all. The real
// screen, or an image that a test supplies.
#pragma once

#include <functional>
#include <vector>

#include "platform/base/wintypes.h"

// A monitor as the toolkit shows it: its rectangle in the screen source's
// pixels (device pixels), its rectangle in the toolkit's logical pixels, and
// how many device pixels make one logical pixel there. A toolkit screen by
// itself is one too: its device rectangle is its logical one at its factor,
// from the same corner.
struct ScaledMonitor {
  RECT device{0, 0, 0, 0};
  RECT logical{0, 0, 0, 0};
  double ratio = 1.0;
  // The toolkit's screen that shows it, as its place in the toolkit's list
  // of screens (the primary first); -1: none.
  int screen = -1;
  // Whether `device` counts the window system's own pixels (not so for a
  // screenshot, whose pixels no window can be put on directly).
  bool windowSystemPixels = true;

  POINT ToDevice(POINT logicalPoint) const;
  POINT ToLogical(POINT devicePoint) const;
};

// The monitor at `device` whose top-left corner lies at `logicalOrigin`:
// its logical size is its device size divided by `ratio` (rounded).
ScaledMonitor ScaledMonitorAt(const RECT& device, POINT logicalOrigin, double ratio);
// The toolkit's screen at `logical` (a factor of 0 or less counts as 1):
// its device size is its logical size times the factor (rounded).
ScaledMonitor ToolkitScreenAt(const RECT& logical, double ratio);

class ScreenSource {
 public:
  virtual ~ScreenSource() = default;
  // The screen rectangle; its origin is (0, 0).
  virtual RECT Bounds() const = 0;
  // The pixels of `rect`, row by row, as COLORREFs. Pixels outside the
  // screen, or in no monitor, read as black.
  virtual void Read(const RECT& rect, std::vector<COLORREF>& out) const = 0;
  // The monitors' rectangles within Bounds(), the primary first; a screen
  // that knows of none is one monitor.
  virtual std::vector<RECT> Monitors() const { return {Bounds()}; }
  // The pointer's position in screen pixels; false when it is not known.
  virtual bool Pointer(POINT* at) const = 0;
  // Puts the pointer on a screen pixel; false when it cannot.
  virtual bool MovePointer(POINT to) const = 0;
  // Whether the pixels read are what the user sees (not so on a Wayland
  // desktop, where they read black).
  virtual bool Readable() const { return true; }
  // Where each monitor of Monitors() stands in the toolkit's logical pixels
  // and how many of the source's pixels make one logical pixel there, when
  // the source itself says so (a screenshot laid out from the toolkit's
  // screens); empty: the monitors are joined to the toolkit's screens by
  // their device rectangles, and the source's pixels are the window
  // system's own.
  virtual std::vector<ScaledMonitor> Layout() const { return {}; }
};

// Sets to black the pixels of `rect` (read into `pixels`, row by row) that
// lie in none of `monitors`.
void BlankOutsideMonitors(const RECT& rect, const std::vector<RECT>& monitors, std::vector<COLORREF>& pixels);

// A screen made of a fixed image.
class ImageScreen : public ScreenSource {
 public:
  ImageScreen(int width, int height, std::vector<COLORREF> pixels)
      : m_width(width), m_height(height), m_pixels(std::move(pixels)) {}
  // Every pixel from a function of its position.
  ImageScreen(int width, int height, const std::function<COLORREF(int x, int y)>& pixel);
  RECT Bounds() const override { return RECT{0, 0, m_width, m_height}; }
  void Read(const RECT& rect, std::vector<COLORREF>& out) const override;
  std::vector<RECT> Monitors() const override;
  // Monitors laid over the image, the primary first; none: the whole image
  // is one.
  void SetMonitors(std::vector<RECT> monitors) { m_monitors = std::move(monitors); }
  // The pointer stands wherever it was last put, (0, 0) at first.
  bool Pointer(POINT* at) const override;
  bool MovePointer(POINT to) const override;
  bool Readable() const override { return m_readable; }
  // An image standing for a desktop whose pixels cannot be read.
  void SetReadable(bool readable) { m_readable = readable; }

 private:
  int m_width;
  int m_height;
  std::vector<COLORREF> m_pixels;
  std::vector<RECT> m_monitors;
  bool m_readable = true;
  // The pointer is not part of the image: it moves on a screen held const.
  mutable POINT m_pointer{0, 0};
};

// For each monitor (device pixels), the index in `screens` of the one that
// shows it, or -1: the screen with the monitor's corner whose size at its
// factor is the monitor's (within a rounding); the rest paired by their
// device rectangles, the largest overlap first. A screen shows one monitor
// at most.
std::vector<int> MatchScreensToMonitors(const std::vector<RECT>& monitors, const std::vector<ScaledMonitor>& screens);

// The place in `monitors` of the one holding `p` (in device pixels, or in
// logical ones), else of the nearest one, the first of equals; -1 for an
// empty list. `inside` tells whether it holds the point.
int NearestMonitor(const std::vector<ScaledMonitor>& monitors, POINT p, bool device, bool* inside = nullptr);

// Where a screenshot of `width` x `height` pixels shows each of the
// monitors at `logical` (the toolkit's screens, logical pixels): the
// layout's bounding box scaled by one factor to the image, as
// screenshot tools lay outputs out (the compositor's logical layout at the
// largest scale factor). False when no one factor fits both sides within a
// pixel, or the factor is not a plausible scale (1/4 to 8).
bool FitScreenshot(int width, int height, const std::vector<RECT>& logical, double* factor,
                   std::vector<RECT>* device);
