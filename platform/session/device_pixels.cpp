#include "platform/session/private/device_pixels.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <QVariant>
#include <QWidget>
#include <QWindow>
#include <cmath>
#include <vector>

#include "platform/session/private/desktop_screen.h"
#include "platform/session/private/x11_display.h"

namespace {

int Scale(int v, qreal factor) { return int(std::lround(v * factor)); }

// The device corner last asked of a window, kept on the window.
constexpr char kAskedCorner[] = "velorinDeviceCorner";

ScaledMonitor MonitorAt(const QPoint& p, bool device) {
  const std::vector<ScaledMonitor> monitors = CurrentMonitors();
  const int i = NearestMonitor(monitors, p, device);
  return i >= 0 ? monitors[size_t(i)] : ScaledMonitor{};
}

// The monitor that the window's screen shows; the window's own corner
// decides where the toolkit has not placed it on a matched screen.
ScaledMonitor MonitorOf(const QWidget* window) {
  const int screen = ToolkitScreens().indexOf(window->screen());
  for (const ScaledMonitor& m : CurrentMonitors()) {
    if (screen >= 0 && m.screen == screen) return m;
  }
  return MonitorAt(window->frameGeometry().topLeft(), false);
}

}  // namespace

std::vector<ScaledMonitor> CurrentMonitors() { return MonitorsOf(CurrentScreen()); }

ScaledMonitor MonitorAtDevice(const QPoint& device) { return MonitorAt(device, true); }
ScaledMonitor MonitorAtLogical(const QPoint& logical) { return MonitorAt(logical, false); }

QPoint LogicalToDevice(const QPoint& logical) { return ToDevice(MonitorAtLogical(logical), logical); }

QPoint DeviceToLogical(const QPoint& device) { return ToLogical(MonitorAtDevice(device), device); }

QRect LogicalToDevice(const QRect& logical) {
  const ScaledMonitor m = MonitorAtLogical(logical.topLeft());
  return QRect(ToDevice(m, logical.topLeft()), QSize(Scale(logical.width(), m.ratio), Scale(logical.height(), m.ratio)));
}

QRect DeviceToLogical(const QRect& device) {
  const ScaledMonitor m = MonitorAtDevice(device.topLeft());
  return QRect(ToLogical(m, device.topLeft()),
               QSize(Scale(device.width(), 1.0 / m.ratio), Scale(device.height(), 1.0 / m.ratio)));
}

QRect WindowDeviceRect(const QWidget* window) {
  const QRect frame = window->frameGeometry();
  const ScaledMonitor m = MonitorOf(window);
  return QRect(ToDevice(m, frame.topLeft()), QSize(Scale(frame.width(), m.ratio), Scale(frame.height(), m.ratio)));
}

QSize WindowDeviceSizeOn(const QWidget* window, const ScaledMonitor& monitor) {
  const QSize frame = window->frameGeometry().size();
  return QSize(Scale(frame.width(), monitor.ratio), Scale(frame.height(), monitor.ratio));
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
  // A window inside another (over the frozen desktop on XWayland, whose
  // window stands at the screen's origin) is placed by the window system
  // alone: the toolkit would count the move from the outer window's frame.
  QWindow* handle = window->windowHandle();
  const bool inside = handle != nullptr && handle->parent() != nullptr;
  if (!inside) {
    // On the monitor's screen before it moves: the toolkit converts a
    // window's geometry by the factor of the screen it is on, which it would
    // otherwise learn only after the window system has moved it there, too
    // late for the size.
    QScreen* screen = ScreenOf(m);
    if (handle != nullptr && screen != nullptr && handle->screen() != screen) handle->setScreen(screen);
    window->move(ToLogical(m, device.topLeft()));
  }
  // Logical pixels reach only every second or third device pixel at such a
  // factor; on X the window goes to the exact pixel, so that a window put
  // beside the pointer does not cover it. Sent once for each place asked.
  xcb_connection_t* c = X11Connection();
  const QVariant asked = window->property(kAskedCorner);
  const QPoint off = WindowDeviceRect(window).topLeft() - device.topLeft();
  const bool there = std::abs(off.x()) < m.ratio && std::abs(off.y()) < m.ratio;
  if (c == nullptr || handle == nullptr || !m.windowSystemPixels || (there && asked.isValid() && asked.toPoint() == device.topLeft())) return;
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
