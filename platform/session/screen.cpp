/*
 * Holds a screen kept in memory and the geometry beneath the monitor list: converting between
 * device and logical pixels, finding the nearest monitor, pairing screens with monitors and
 * fitting a screenshot over a layout. Rectangles are half open, their right and bottom one past
 * the last pixel, and the arithmetic here relies on that. Outside ImageScreen the functions work
 * on their arguments alone and keep no state.
 */
#include "platform/session/screen.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <limits>

// Calls `pixel` once for each position, row by row, and stores the results, so later reads do not
// call it again. A negative width or height counts as zero for the buffer and runs no loop.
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
      // Rows lie one after another: in an image 4 wide, the pixel at x 1, y 2 is entry 9.
      // Positions outside still add a black entry, which keeps the output in step with `rect`.
      out.push_back(inside ? m_pixels[size_t(y) * size_t(m_width) + size_t(x)] : RGB(0, 0, 0));
    }
  }
  // Must follow the fill, since it walks the finished output. An empty list means the whole image
  // is one monitor, with nothing to blank.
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

// `pixels` must hold `rect` row by row from its top-left corner, because `at` simply counts along
// with x and y. A shorter vector ends the walk early.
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

namespace {

// Halves round away from zero, so offsets on either side of a corner behave alike: 3 at 1.5 gives
// 5, and -3 gives -5.
int Scale(int v, double factor) { return int(std::lround(v * factor)); }

// Zero exactly when the point is inside, which NearestMonitor uses as its test. The squares are
// taken in 64 bits, as a distance above 46340 would overflow 32.
long long DistanceSquared(const RECT& r, POINT p) {
  // The last pixel's column and row, as the rectangle's right and bottom lie
  // one past them.
  const long long right = r.right - 1, bottom = r.bottom - 1;
  // For a rectangle from 0 to 100, x 99 gives 0 and x 100 gives 1, so the excluded edge counts as
  // outside.
  const long long dx = p.x < r.left ? r.left - p.x : (p.x > right ? p.x - right : 0);
  const long long dy = p.y < r.top ? r.top - p.y : (p.y > bottom ? p.y - bottom : 0);
  return dx * dx + dy * dy;
}

long long Overlap(const RECT& a, const RECT& b) {
  const long long w = std::min(a.right, b.right) - std::max(a.left, b.left);
  const long long h = std::min(a.bottom, b.bottom) - std::max(a.top, b.top);
  // Both sides are checked because two negative ones would multiply to a positive area. Rectangles
  // that only touch share nothing.
  return w > 0 && h > 0 ? w * h : 0;
}

bool Near(int a, int b) { return std::abs(a - b) <= 1; }

}  // namespace

// Scales the distance from the monitor's corner, not the coordinate itself: with corners at
// logical 1920 and device 2880 and a ratio of 1.5, logical 1930 becomes 2895.
POINT ScaledMonitor::ToDevice(POINT logicalPoint) const {
  return POINT{device.left + Scale(logicalPoint.x - logical.left, ratio),
               device.top + Scale(logicalPoint.y - logical.top, ratio)};
}

// Rounding means a round trip need not return the same pixel: at ratio 1.5, device offset 1
// becomes logical 1, which converts back to 2.
POINT ScaledMonitor::ToLogical(POINT devicePoint) const {
  return POINT{logical.left + Scale(devicePoint.x - device.left, 1.0 / ratio),
               logical.top + Scale(devicePoint.y - device.top, 1.0 / ratio)};
}

// The ratio must be above zero, as the size is divided by it and nothing here replaces a bad
// value.
ScaledMonitor ScaledMonitorAt(const RECT& device, POINT logicalOrigin, double ratio) {
  ScaledMonitor m;
  m.device = device;
  m.ratio = ratio;
  m.logical = RECT{logicalOrigin.x, logicalOrigin.y, logicalOrigin.x + Scale(device.right - device.left, 1.0 / ratio),
                   logicalOrigin.y + Scale(device.bottom - device.top, 1.0 / ratio)};
  return m;
}

// The corner is the same in both systems and only the size grows: a screen 1920 wide at 1920 with
// ratio 1.5 spans 1920 to 4800 in device pixels.
ScaledMonitor ToolkitScreenAt(const RECT& logical, double ratio) {
  ScaledMonitor s;
  s.logical = logical;
  s.ratio = ratio > 0 ? ratio : 1.0;
  s.device = RECT{logical.left, logical.top, logical.left + Scale(logical.right - logical.left, s.ratio),
                  logical.top + Scale(logical.bottom - logical.top, s.ratio)};
  return s;
}

int NearestMonitor(const std::vector<ScaledMonitor>& monitors, POINT p, bool device, bool* inside) {
  int best = -1;
  long long bestDistance = std::numeric_limits<long long>::max();
  for (size_t i = 0; i < monitors.size(); ++i) {
    const long long d = DistanceSquared(device ? monitors[i].device : monitors[i].logical, p);
    // The strict comparison lets the earlier monitor win a tie, so where monitors overlap the
    // first in the list is named.
    if (d < bestDistance) {
      bestDistance = d;
      best = int(i);
    }
  }
  // An empty list leaves the result at -1 and reports the point as not inside.
  if (inside != nullptr) *inside = best >= 0 && bestDistance == 0;
  return best;
}

// Returns one entry per monitor, the index of its screen or -1, and gives no screen to two
// monitors.
std::vector<int> MatchScreensToMonitors(const std::vector<RECT>& monitors, const std::vector<ScaledMonitor>& screens) {
  std::vector<int> match(monitors.size(), -1);
  std::vector<bool> taken(screens.size(), false);
  // Exact matches first, so that an overlap cannot take a screen another
  // monitor owns.
  for (size_t m = 0; m < monitors.size(); ++m) {
    for (size_t s = 0; s < screens.size() && match[m] < 0; ++s) {
      const RECT& d = screens[s].device;
      const RECT& r = monitors[m];
      // The corner must agree exactly, the far edges to within a pixel: a screen 1707 wide at 1.5
      // comes to 2561 after rounding and still matches a monitor of 2560.
      if (!taken[s] && d.left == r.left && d.top == r.top && Near(d.right, r.right) && Near(d.bottom, r.bottom)) {
        match[m] = int(s);
        taken[s] = true;
      }
    }
  }
  // Then the largest overlaps first, each pair of the two left.
  for (;;) {
    long long best = 0;
    size_t bestMonitor = 0, bestScreen = 0;
    for (size_t m = 0; m < monitors.size(); ++m) {
      for (size_t s = 0; s < screens.size(); ++s) {
        // Pairs with a side already matched count as no overlap, so they cannot be chosen again.
        const long long o = match[m] < 0 && !taken[s] ? Overlap(screens[s].device, monitors[m]) : 0;
        if (o > best) {
          best = o;
          bestMonitor = m;
          bestScreen = s;
        }
      }
    }
    // Each round settles one pair, so the loop ends once monitors or screens run out. Monitors
    // that overlap no free screen keep -1.
    if (best == 0) break;
    match[bestMonitor] = int(bestScreen);
    taken[bestScreen] = true;
  }
  return match;
}

// Finds the single factor at which the box around all logical monitors fills the image, then
// places each monitor in it. `factor` and `device` are written only on success, so a refusal
// leaves the caller's values alone.
bool FitScreenshot(int width, int height, const std::vector<RECT>& logical, double* factor,
                   std::vector<RECT>* device) {
  if (logical.empty() || width <= 0 || height <= 0) return false;
  RECT box = logical.front();
  for (const RECT& r : logical) {
    box.left = std::min(box.left, r.left);
    box.top = std::min(box.top, r.top);
    box.right = std::max(box.right, r.right);
    box.bottom = std::max(box.bottom, r.bottom);
  }
  const int w = box.right - box.left;
  const int h = box.bottom - box.top;
  if (w <= 0 || h <= 0) return false;
  // Two monitors of 1920 by 1080 side by side make a box 3840 wide; an image of 5760 by 1620 gives
  // 1.5, and 1080 times 1.5 is the 1620 required. An image of 5760 by 1080 would be refused.
  const double s = double(width) / w;
  // The other side must come out at the same factor, to within the pixel a
  // fractional factor rounds away.
  if (std::abs(h * s - height) > 1.0 || s < 0.25 || s > 8.0) return false;
  std::vector<RECT> out;
  for (const RECT& r : logical) {
    // Edges are rounded rather than sizes, so neighbours that share a logical edge share it in the
    // image too, without a gap or overlap. Measuring from the box's corner brings monitors at
    // negative positions into the image, which starts at 0.
    RECT d{int(std::lround((r.left - box.left) * s)), int(std::lround((r.top - box.top) * s)),
           int(std::lround((r.right - box.left) * s)), int(std::lround((r.bottom - box.top) * s))};
    // A monitor at the layout's edge reaches the image's, which a
    // fractional factor may have rounded the other way.
    d.right = r.right == box.right ? width : std::min<LONG>(d.right, width);
    d.bottom = r.bottom == box.bottom ? height : std::min<LONG>(d.bottom, height);
    // A single monitor left without pixels refuses the whole fit, so each rectangle handed out has
    // an inside.
    if (d.right <= d.left || d.bottom <= d.top) return false;
    out.push_back(d);
  }
  *factor = s;
  *device = std::move(out);
  return true;
}
