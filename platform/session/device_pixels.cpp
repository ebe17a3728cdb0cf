#include "platform/session/private/device_pixels.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <QVariant>
#include <QWidget>
#include <QWindow>
#include <cmath>
#include <limits>
#include <vector>

#include "platform/session/private/x11_display.h"
#include "platform/session/private/x11_screen.h"
#include "platform/session/screen.h"

namespace {

int Scale(int v, qreal factor) { return int(std::lround(v * factor)); }

// The device corner last asked of a window, kept on the window.
constexpr char kAskedCorner[] = "velorinDeviceCorner";

QRect DeviceGeometry(const QScreen* s) {
  const QRect g = s->geometry();
  const qreal r = s->devicePixelRatio();
  return QRect(g.topLeft(), QSize(Scale(g.width(), r), Scale(g.height(), r)));
}

qreal RatioOf(const QScreen* s) { return s != nullptr && s->devicePixelRatio() > 0 ? s->devicePixelRatio() : 1.0; }

// The monitors as the desktop has them, each with the toolkit's screen
// that shows it. On X the monitors are RandR's, in the X server's pixels;
// the toolkit names and sizes its screens after them but scales each by its
// own factor, so a screen is found by its corner and scaled size. A monitor
// no screen matches takes the factor of the screen over its corner. Without
// X the toolkit's screens are the monitors.
std::vector<ScaledMonitor> Monitors() {
  std::vector<ScaledMonitor> out;
  if (qGuiApp == nullptr) return out;
  const QList<QScreen*> screens = QGuiApplication::screens();
  if (const ScreenSource* x11 = X11ScreenIfAvailable()) {
    const std::vector<RECT> monitors = x11->Monitors();
    std::vector<ToolkitScreen> facts;
    for (const QScreen* s : screens) {
      const QRect g = s->geometry();
      facts.push_back(ToolkitScreen{RECT{g.left(), g.top(), g.left() + g.width(), g.top() + g.height()}, RatioOf(s)});
    }
    const std::vector<int> match = MatchScreensToMonitors(monitors, facts);
    for (size_t i = 0; i < monitors.size(); ++i) {
      const RECT& r = monitors[i];
      ScaledMonitor m;
      m.device = QRect(r.left, r.top, r.right - r.left, r.bottom - r.top);
      m.logicalOrigin = m.device.topLeft();
      QScreen* screen = match[i] >= 0 ? screens[match[i]] : QGuiApplication::screenAt(m.device.topLeft());
      if (screen == nullptr) screen = QGuiApplication::primaryScreen();
      m.ratio = RatioOf(screen);
      if (match[i] >= 0) {
        m.screen = screen;
        m.logicalOrigin = screen->geometry().topLeft();
      }
      out.push_back(m);
    }
    if (!out.empty()) return out;
  }
  for (QScreen* s : screens) out.push_back(ScaledMonitor{DeviceGeometry(s), s->geometry().topLeft(), RatioOf(s), s});
  return out;
}

long long DistanceSquared(const QRect& r, const QPoint& p) {
  const long long dx = p.x() < r.left() ? r.left() - p.x() : (p.x() > r.right() ? p.x() - r.right() : 0);
  const long long dy = p.y() < r.top() ? r.top() - p.y() : (p.y() > r.bottom() ? p.y() - r.bottom() : 0);
  return dx * dx + dy * dy;
}

ScaledMonitor MonitorAt(const QPoint& p, bool device) {
  ScaledMonitor best;
  long long bestDistance = std::numeric_limits<long long>::max();
  for (const ScaledMonitor& m : Monitors()) {
    const long long d = DistanceSquared(device ? m.device : m.Logical(), p);
    if (d < bestDistance) {
      bestDistance = d;
      best = m;
    }
  }
  return best;
}

// The monitor that the window's screen shows; the window's own corner
// decides where the toolkit has not placed it on a matched screen.
ScaledMonitor MonitorOf(const QWidget* window) {
  const QScreen* screen = window->screen();
  for (const ScaledMonitor& m : Monitors()) {
    if (m.screen != nullptr && m.screen == screen) return m;
  }
  return MonitorAt(window->frameGeometry().topLeft(), false);
}

}  // namespace

QRect ScaledMonitor::Logical() const {
  return QRect(logicalOrigin, QSize(Scale(device.width(), 1.0 / ratio), Scale(device.height(), 1.0 / ratio)));
}

QPoint ScaledMonitor::ToDevice(const QPoint& logical) const {
  const QPoint d = logical - logicalOrigin;
  return device.topLeft() + QPoint(Scale(d.x(), ratio), Scale(d.y(), ratio));
}

QPoint ScaledMonitor::ToLogical(const QPoint& devicePoint) const {
  const QPoint d = devicePoint - device.topLeft();
  return logicalOrigin + QPoint(Scale(d.x(), 1.0 / ratio), Scale(d.y(), 1.0 / ratio));
}

ScaledMonitor MonitorAtDevice(const QPoint& device) { return MonitorAt(device, true); }
ScaledMonitor MonitorAtLogical(const QPoint& logical) { return MonitorAt(logical, false); }

QPoint LogicalToDevice(const QPoint& logical) { return MonitorAtLogical(logical).ToDevice(logical); }

QPoint DeviceToLogical(const QPoint& device) { return MonitorAtDevice(device).ToLogical(device); }

QRect LogicalToDevice(const QRect& logical) {
  const ScaledMonitor m = MonitorAtLogical(logical.topLeft());
  return QRect(m.ToDevice(logical.topLeft()), QSize(Scale(logical.width(), m.ratio), Scale(logical.height(), m.ratio)));
}

QRect DeviceToLogical(const QRect& device) {
  const ScaledMonitor m = MonitorAtDevice(device.topLeft());
  return QRect(m.ToLogical(device.topLeft()),
               QSize(Scale(device.width(), 1.0 / m.ratio), Scale(device.height(), 1.0 / m.ratio)));
}

QRect WindowDeviceRect(const QWidget* window) {
  const QRect frame = window->frameGeometry();
  const ScaledMonitor m = MonitorOf(window);
  return QRect(m.ToDevice(frame.topLeft()), QSize(Scale(frame.width(), m.ratio), Scale(frame.height(), m.ratio)));
}

QSize WindowDeviceSizeAt(const QWidget* window, const QPoint& devicePoint) {
  const QSize frame = window->frameGeometry().size();
  const qreal r = MonitorAtDevice(devicePoint).ratio;
  return QSize(Scale(frame.width(), r), Scale(frame.height(), r));
}

void MoveWindowToDevice(QWidget* window, const QRect& device) {
  const ScaledMonitor m = MonitorAtDevice(device.center());
  const QSize frame = window->frameGeometry().size();
  const QSize extra = frame - window->size();
  // Within a rounding of the window's own size there: the size asked is the
  // one the window has, only counted on another monitor.
  const bool sameSize = std::abs(device.width() - Scale(frame.width(), m.ratio)) <= int(std::ceil(m.ratio)) &&
                        std::abs(device.height() - Scale(frame.height(), m.ratio)) <= int(std::ceil(m.ratio));
  if (!sameSize) {
    const QSize client(std::max(0, Scale(device.width(), 1.0 / m.ratio) - extra.width()),
                       std::max(0, Scale(device.height(), 1.0 / m.ratio) - extra.height()));
    if (client != window->size()) window->setFixedSize(client);
  }
  // On the monitor's screen before it moves: the toolkit converts a
  // window's geometry by the factor of the screen it is on, which it would
  // otherwise learn only after the window system has moved it there, too
  // late for the size.
  QWindow* handle = window->windowHandle();
  if (handle != nullptr && m.screen != nullptr && handle->screen() != m.screen) handle->setScreen(m.screen);
  window->move(m.ToLogical(device.topLeft()));
  // Logical pixels reach only every second or third device pixel at such a
  // factor; on X the window goes to the exact pixel, so that a window put
  // beside the pointer does not cover it. Sent once for each place asked.
  xcb_connection_t* c = X11Connection();
  const QVariant asked = window->property(kAskedCorner);
  const QPoint off = WindowDeviceRect(window).topLeft() - device.topLeft();
  const bool there = std::abs(off.x()) < m.ratio && std::abs(off.y()) < m.ratio;
  if (c == nullptr || handle == nullptr || (there && asked.isValid() && asked.toPoint() == device.topLeft())) return;
  window->setProperty(kAskedCorner, device.topLeft());
  const uint32_t corner[] = {uint32_t(device.x()), uint32_t(device.y())};
  xcb_configure_window(c, xcb_window_t(window->winId()), XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y, corner);
  xcb_flush(c);
}

void KeepLogicalSizeAcrossScreens(QWidget* window) {
  QWindow* handle = window != nullptr ? window->windowHandle() : nullptr;
  if (handle == nullptr) return;
  QObject::connect(handle, &QWindow::screenChanged, window, [window] {
    // After the toolkit has taken in the move.
    QTimer::singleShot(0, window, [window] {
      if (window->minimumSize() == window->maximumSize() && window->size() != window->minimumSize()) {
        window->resize(window->minimumSize());
      }
    });
  });
}
