#include "platform/session/private/desktop_screen.h"

#include <QCursor>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/data/platform_state.h"
#include "platform/session/display_session.h"
#include "platform/session/private/frozen_screen.h"
#include "platform/session/private/monitor_list.h"
#include "platform/session/private/x11_screen.h"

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
    out.assign(size_t(std::max(w, 0)) * size_t(std::max(h, 0)), RGB(0, 0, 0));
    QScreen* s = QGuiApplication::primaryScreen();
    if (s == nullptr || w <= 0 || h <= 0) return;
    RECT b = Bounds();
    QRect want(rect.left, rect.top, w, h);
    QRect have = want.intersected(QRect(0, 0, b.right, b.bottom));
    if (have.isEmpty()) return;
    QImage img = s->grabWindow(0, have.x(), have.y(), have.width(), have.height()).toImage();
    if (img.isNull()) return;
    img = img.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < img.height() && y < have.height(); ++y) {
      const QRgb* line = reinterpret_cast<const QRgb*>(img.constScanLine(y));
      for (int x = 0; x < img.width() && x < have.width(); ++x) {
        QRgb p = line[x];
        size_t at = size_t(have.y() - rect.top + y) * size_t(w) + size_t(have.x() - rect.left + x);
        out[at] = RGB(qRed(p), qGreen(p), qBlue(p));
      }
    }
  }
  // Without X the toolkit's screens are the monitors, each at its size in
  // device pixels, the primary first.
  std::vector<RECT> Monitors() const override {
    std::vector<RECT> out;
    for (const ScaledMonitor& s : ToolkitScreenFacts()) out.push_back(s.device);
    if (out.empty()) out.push_back(Bounds());
    return out;
  }
  // The toolkit's position is logical and rounded.
  bool Pointer(POINT* at) const override {
    if (at == nullptr || qGuiApp == nullptr) return false;
    const QPoint logical = QCursor::pos();
    const std::vector<ScaledMonitor> monitors = MonitorsOf(*this);
    const int i = NearestMonitor(monitors, logical, false);
    const QPoint p = i >= 0 ? ToDevice(monitors[size_t(i)], logical) : logical;
    *at = POINT{p.x(), p.y()};
    return true;
  }
  bool MovePointer(POINT to) const override {
    if (qGuiApp == nullptr) return false;
    const QPoint device(to.x, to.y);
    const std::vector<ScaledMonitor> monitors = MonitorsOf(*this);
    const int i = NearestMonitor(monitors, device, true);
    QCursor::setPos(i >= 0 ? ToLogical(monitors[size_t(i)], device) : device);
    return true;
  }
  bool Readable() const override { return ScreenReadableIn(CurrentDisplaySessionFacts()); }
};

}  // namespace

const ScreenSource& CurrentScreen() {
  static RealScreen real;
  // A frozen desktop stands for the screen while it is shown, over any
  // other source (a test's unreadable screen included).
  if (const FrozenScreen* frozen = CurrentFrozenScreen()) return *frozen;
  if (const ScreenSource* supplied = AfxPlatformState().test.screen) return *supplied;
  // On an X server its own pixels, in device pixels across every monitor.
  if (const ScreenSource* x11 = X11ScreenIfAvailable()) return *x11;
  return real;
}
