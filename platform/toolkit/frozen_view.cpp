#include "platform/toolkit/private/frozen_view.h"

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QWindow>
#include <algorithm>
#include <cmath>
#include <functional>
#include <utility>
#include <vector>

#include <xcb/xinput.h>

#include "platform/session/display_session.h"
#include "platform/session/private/frozen_screen.h"
#include "platform/session/private/monitor_list.h"
#include "platform/session/private/x11_display.h"
#include "platform/session/private/x11_wm.h"
#include "platform/toolkit/private/modal.h"
#include "platform/toolkit/private/window_impl.h"
#include "platform/toolkit/private/xwayland_focus.h"

namespace {

// A native Wayland client cannot place its windows.
bool PlacesWindows() { return CurrentWindowSystem().placesWindows; }

// The X server inside a Wayland session, whose quirks the frozen desktop
// works around (see each).
bool OnXWayland() { return CurrentWindowSystem().kind == WindowSystemKind::XWayland; }

// Where the program places its windows (XWayland), the frozen desktop and
// the windows over it keep out of the window manager's hands: it would
// put every full-screen window on the output it chooses, and the capture
// window where it likes rather than off the pointer. Unmanaged windows stand
// where they are put, each over those mapped before it.
Qt::WindowFlags Unmanaged() { return PlacesWindows() ? Qt::X11BypassWindowManagerHint : Qt::WindowFlags(); }

}  // namespace

// The screenshot's parts of some monitors, each drawn where its monitor
// lies in the window: one monitor's over the whole window, or (unmanaged on
// X) every monitor's in one window over the whole desktop, so that the
// pointer never passes from one of the program's windows to another
// between monitors (XWayland then misplaces it by the distance of the last
// move).
class FrozenPanel : public QWidget {
 public:
  FrozenPanel(const FrozenScreen* screen, std::vector<size_t> monitors, const QRect& at,
              std::function<void(QPainter&, const QWidget*)> over, std::function<void()> onDrawn)
      : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Unmanaged()),
        m_screen(screen),
        m_monitors(std::move(monitors)),
        m_at(at),
        m_over(std::move(over)),
        m_onDrawn(std::move(onDrawn)) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
    setAttribute(Qt::WA_DeleteOnClose, false);
    setMouseTracking(true);
    setCursor(Qt::CrossCursor);
    setFocusPolicy(Qt::NoFocus);
  }
  bool drawn = false;
  // Where the window stands, in the toolkit's logical pixels.
  const QRect& At() const { return m_at; }

 protected:
  void paintEvent(QPaintEvent*) override {
    const qreal ratio = devicePixelRatioF();
    QPainter p(this);
    // Outside every monitor (monitors of different sizes side by side):
    // nothing anybody sees.
    if (m_monitors.size() > 1) p.fillRect(rect(), Qt::black);
    for (size_t k = 0; k < m_monitors.size(); ++k) {
      const RECT d = m_screen->Monitors()[m_monitors[k]];
      const RECT l = m_screen->LogicalMonitors()[m_monitors[k]];
      const QRect source(d.left, d.top, d.right - d.left, d.bottom - d.top);
      const QRect target(l.left - m_at.left(), l.top - m_at.top(), l.right - l.left, l.bottom - l.top);
      const QSize device(int(std::lround(target.width() * ratio)), int(std::lround(target.height() * ratio)));
      if (device == source.size()) {
        // Each image pixel on the device pixel it came from.
        p.drawImage(QRectF(target), m_screen->Image(), QRectF(source));
      } else {
        // Where the window system cannot give the window the image's pixels
        // one for one, each of its pixels shows the image pixel at its
        // top-left corner, the one the pointer samples there.
        if (m_scaled.size() <= k) m_scaled.resize(m_monitors.size());
        if (m_scaled[k].size() != device) m_scaled[k] = Scaled(source, device);
        p.drawImage(QRectF(target), m_scaled[k]);
      }
    }
    if (m_over) m_over(p, this);
    if (!drawn) {
      drawn = true;
      if (m_onDrawn) m_onDrawn();
    }
  }

 private:
  QImage Scaled(const QRect& source, const QSize& device) const {
    QImage out(device, QImage::Format_RGB32);
    const QImage& image = m_screen->Image();
    std::vector<int> columns(size_t(device.width()));
    for (int x = 0; x < device.width(); ++x) {
      columns[size_t(x)] = source.left() + std::min(source.width() - 1, int(double(x) * source.width() / device.width()));
    }
    for (int y = 0; y < device.height(); ++y) {
      const int row = source.top() + std::min(source.height() - 1, int(double(y) * source.height() / device.height()));
      const QRgb* from = reinterpret_cast<const QRgb*>(image.constScanLine(row));
      QRgb* to = reinterpret_cast<QRgb*>(out.scanLine(y));
      for (int x = 0; x < device.width(); ++x) to[x] = from[columns[size_t(x)]];
    }
    return out;
  }

  const FrozenScreen* m_screen;
  std::vector<size_t> m_monitors;
  QRect m_at;
  std::function<void(QPainter&, const QWidget*)> m_over;
  std::function<void()> m_onDrawn;
  std::vector<QImage> m_scaled;
};

namespace {

// XWayland now and then reports a button a pixel or more from where its
// last motion left the pointer (after the pointer passed between windows,
// or a window moved under it); the toolkit then makes up a motion there,
// and the click takes a pixel the user never saw. A button carries no
// motion of its own: on X it is where the last motion was, and here it is
// put back there before the toolkit reads it.
class ButtonsAtTheLastMotion : public QAbstractNativeEventFilter {
 public:
  ButtonsAtTheLastMotion() {
    xcb_connection_t* c = X11Connection();
    const xcb_query_extension_reply_t* input = c != nullptr ? xcb_get_extension_data(c, &xcb_input_id) : nullptr;
    if (input != nullptr && input->present) m_opcode = input->major_opcode;
  }

  bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
    if (m_opcode == 0 || type != "xcb_generic_event_t") return false;
    auto* e = static_cast<xcb_ge_generic_event_t*>(message);
    if ((e->response_type & 0x7F) != XCB_GE_GENERIC || e->extension != m_opcode) return false;
    // Motion, press and release share one layout.
    auto* d = reinterpret_cast<xcb_input_button_press_event_t*>(e);
    if (e->event_type == XCB_INPUT_MOTION) {
      m_rootX = d->root_x;
      m_rootY = d->root_y;
      m_seen = true;
    } else if ((e->event_type == XCB_INPUT_BUTTON_PRESS || e->event_type == XCB_INPUT_BUTTON_RELEASE) && m_seen) {
      d->event_x += m_rootX - d->root_x;
      d->event_y += m_rootY - d->root_y;
      d->root_x = m_rootX;
      d->root_y = m_rootY;
    }
    return false;
  }

 private:
  uint8_t m_opcode = 0;
  bool m_seen = false;
  xcb_input_fp1616_t m_rootX = 0;
  xcb_input_fp1616_t m_rootY = 0;
};

// How long the keyboard grab is tried once the window is shown, every
// 20 ms: until the window is mapped the server refuses it.
constexpr int kGrabTries = 250;

void HoldKeyboard(QWidget* window, int triesLeft) {
  // The window manager of an XWayland desktop keeps the X focus away from a
  // window it does not manage (the focus can even be none, where the server
  // drops every key): the window over the frozen desktop takes the keyboard
  // as a whole, which the server honours whatever the focus. Released when
  // the window goes.
  QPointer<QWidget> guarded(window);
  QWindow* handle = window->windowHandle();
  if (handle == nullptr || !window->isVisible()) return;
  if (handle->isExposed() && handle->setKeyboardGrabEnabled(true)) return;
  if (triesLeft > 0) {
    QTimer::singleShot(20, window, [guarded, triesLeft] {
      if (guarded != nullptr) HoldKeyboard(guarded, triesLeft - 1);
    });
  }
}

// How often the picture of a window drawn inside the frozen desktop is
// taken again: about a display frame.
constexpr int kRefreshMs = 16;

}  // namespace

bool IsFrozenDesktopWindow(const QWidget* widget) { return dynamic_cast<const FrozenPanel*>(widget) != nullptr; }

FrozenView::FrozenView(FrozenScreen* screen) : m_screen(screen) {
  qApp->installEventFilter(this);
  m_refresh.setInterval(kRefreshMs);
  QObject::connect(&m_refresh, &QTimer::timeout, this, [this] { Refresh(); });
}

FrozenView::~FrozenView() {
  if (qApp != nullptr) qApp->removeEventFilter(this);
  if (m_buttons != nullptr && qApp != nullptr) qApp->removeNativeEventFilter(m_buttons.get());
  for (const QPointer<QWidget>& panel : m_panels) delete panel.data();
}

int FrozenView::Show(int timeoutMs) {
  if (OnXWayland()) {
    m_focusBefore = X11InputFocus();
    m_buttons = std::make_unique<ButtonsAtTheLastMotion>();
    qApp->installNativeEventFilter(m_buttons.get());
  }
  if (PlacesWindows()) {
    ShowOverTheWholeDesktop();
  } else {
    ShowOnEachMonitor();
  }
  if (m_panels.empty()) return FROZEN_NOT_SHOWN;
  // The first frame is waited for as the portal's answer was: the user's
  // input held from the program (Esc gives the pick up), so that nothing
  // reaches the windows under the frozen desktop meanwhile.
  QTimer late;
  late.setSingleShot(true);
  QObject::connect(&late, &QTimer::timeout, [this] { m_firstFrame.Done(FROZEN_LATE); });
  late.start(timeoutMs);
  const int shown = m_firstFrame.Wait([this] { m_firstFrame.Done(FROZEN_GIVEN_UP); });
  if (shown == FROZEN_GIVEN_UP) return shown;
  // The pointer starts where the window system last saw it. On XWayland
  // the window system is asked again each time the program looks: its
  // motion events can go missing while the windows over the frozen desktop
  // are mapped and the pointer grabbed.
  m_screen->PointerMovedTo(QPointF(QCursor::pos()));
  if (OnXWayland()) m_screen->FollowPointer([] { return QCursor::pos(); });
  return shown;
}

FrozenPanel* FrozenView::NewPanel(std::vector<size_t> monitors, const QRect& at) {
  auto* panel = new FrozenPanel(
      m_screen, std::move(monitors), at, [this](QPainter& p, const QWidget* w) { DrawEmbedded(p, w); },
      [this] {
        if (Drawn()) m_firstFrame.Done(FROZEN_DRAWN);
      });
  panel->setGeometry(at);
  // Listed before it is shown: the filter takes any other window shown now
  // for one shown over the frozen desktop.
  m_panels.push_back(panel);
  return panel;
}

void FrozenView::ShowOverTheWholeDesktop() {
  const std::vector<RECT>& logical = m_screen->LogicalMonitors();
  if (logical.empty()) return;
  std::vector<size_t> all;
  QRect whole;
  for (size_t i = 0; i < logical.size(); ++i) {
    const RECT& l = logical[i];
    all.push_back(i);
    whole |= QRect(l.left, l.top, l.right - l.left, l.bottom - l.top);
  }
  NewPanel(std::move(all), whole)->show();
}

void FrozenView::ShowOnEachMonitor() {
  const std::vector<RECT>& logical = m_screen->LogicalMonitors();
  for (size_t i = 0; i < logical.size(); ++i) {
    const RECT& l = logical[i];
    const QRect rect(l.left, l.top, l.right - l.left, l.bottom - l.top);
    FrozenPanel* panel = NewPanel({i}, rect);
    panel->winId();
    for (QScreen* s : ToolkitScreens()) {
      if (s->geometry() == rect && panel->windowHandle() != nullptr) panel->windowHandle()->setScreen(s);
    }
    panel->setGeometry(rect);
    // The frozen desktop takes the user's input there: it belongs to the
    // window whose modal run is innermost, which would otherwise hold that
    // input from it.
    if (panel->windowHandle() != nullptr) {
      const WindowImpl* owner = InnermostModal();
      QWidget* ownerWidget = owner != nullptr ? owner->widget.data() : nullptr;
      if (ownerWidget != nullptr && ownerWidget->window()->windowHandle() != nullptr) {
        panel->windowHandle()->setTransientParent(ownerWidget->window()->windowHandle());
      }
    }
    panel->showFullScreen();
  }
}

bool FrozenView::Drawn() const {
  for (const QPointer<QWidget>& panel : m_panels) {
    if (panel == nullptr || !static_cast<FrozenPanel*>(panel.data())->drawn) return false;
  }
  return !m_panels.empty();
}

int FrozenView::PanelOf(const QWidget* widget) const {
  for (size_t i = 0; i < m_panels.size(); ++i) {
    if (m_panels[i] != nullptr && (m_panels[i] == widget || m_panels[i]->isAncestorOf(widget))) return int(i);
  }
  return -1;
}

bool FrozenView::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  if ((type == QEvent::MouseMove || type == QEvent::Enter) && watched->isWindowType()) {
    FollowPanelMotion(watched, event);
    return false;
  }
  if (!watched->isWidgetType()) return false;
  auto* widget = static_cast<QWidget*>(watched);
  if (type == QEvent::MouseMove) {
    // Elsewhere (the X server brings the motion to the window holding its
    // pointer grab) the global position is the window system's own.
    if (PlacesWindows() && PanelOf(widget) < 0) {
      m_screen->PointerMovedTo(static_cast<QMouseEvent*>(event)->globalPosition());
    }
    return false;
  }
  // The window over the frozen desktop goes: the X focus goes back to the
  // window that had it while this window still exists. An XWayland window
  // manager clears the focus when the window it last saw focused is
  // destroyed, and only lets the program move the focus between its own
  // windows while one of them has it: cleared, no key would reach the
  // program until the user focused another application.
  if (type == QEvent::Hide && OnXWayland() && m_over == widget && m_focusBefore != 0) {
    X11SetInputFocus(m_focusBefore);
    return false;
  }
  if (type == QEvent::Show && widget->isWindow() && PanelOf(widget) < 0 && !m_panels.empty()) {
    TakeOver(widget);
    return false;
  }
  if ((type == QEvent::KeyPress || type == QEvent::KeyRelease || type == QEvent::ShortcutOverride) &&
      PanelOf(widget) >= 0) {
    return ForwardKey(event);
  }
  return false;
}

void FrozenView::FollowPanelMotion(QObject* window, QEvent* event) {
  // Over the frozen desktop its window's own position is the exact one,
  // taken before the toolkit hands the event to the window capturing the
  // mouse (a Wayland client learns no global position). The pointer
  // entering the frozen view of another monitor brings no motion, only
  // where it entered.
  for (const QPointer<QWidget>& panel : m_panels) {
    if (panel == nullptr || panel->windowHandle() != window) continue;
    const QRect& at = static_cast<const FrozenPanel*>(panel.data())->At();
    m_screen->PointerMovedTo(QPointF(at.topLeft()) + static_cast<QSinglePointEvent*>(event)->position());
  }
}

void FrozenView::TakeOver(QWidget* window) {
  // Every window shown meanwhile (the capture window) belongs over the
  // frozen desktop. Unmanaged as the desktop's windows are, and mapped after
  // them, it stands over them where the program puts it; natively it is
  // drawn inside them.
  if (!PlacesWindows()) {
    Embed(window);
  } else if (QWindow* handle = window->windowHandle(); handle != nullptr) {
    // Shown but not yet mapped: the flag still takes. Transient for
    // nothing, so that when it goes the window manager gives the focus
    // back to the window that had it, not to the X server's root.
    if (!(handle->flags() & Unmanaged())) handle->setFlags(handle->flags() | Unmanaged());
    handle->setTransientParent(nullptr);
    if (OnXWayland()) KeepXWaylandFocusOff(window, m_focusBefore);
    BelongTo(window);
    HoldKeyboard(window, kGrabTries);
  }
}

bool FrozenView::ForwardKey(QEvent* event) {
  // Keys that reach the frozen desktop (natively always: the window drawn
  // in it is never on the screen; on X when the window manager gave it the
  // focus) belong to the window over it.
  if (m_over == nullptr || !m_over->isVisible()) return false;
  QWidget* target = m_over->focusWidget() != nullptr ? m_over->focusWidget() : m_over.data();
  auto* key = static_cast<QKeyEvent*>(event);
  QKeyEvent copy(key->type(), key->key(), key->modifiers(), key->text(), key->isAutoRepeat(), key->count());
  QCoreApplication::sendEvent(target, &copy);
  event->setAccepted(copy.isAccepted());
  return true;
}

void FrozenView::BelongTo(QWidget* window) {
  m_over = window;
  // While a window runs modally the toolkit holds the pointer's events of
  // every other window from the program. The frozen desktop counts as that
  // window's own: the pointer's motion over it reaches the program, and the
  // window's mouse capture brings it the buttons.
  for (const QPointer<QWidget>& panel : m_panels) {
    if (panel != nullptr && panel->windowHandle() != nullptr && window->windowHandle() != nullptr) {
      panel->windowHandle()->setTransientParent(window->windowHandle());
    }
  }
}

void FrozenView::Embed(QWidget* window) {
  // Shown, but drawn by the frozen desktop alone; the keys reach it through
  // the filter.
  window->setAttribute(Qt::WA_DontShowOnScreen, true);
  BelongTo(window);
  m_embedded = window;
  m_refresh.start();
}

void FrozenView::Refresh() {
  // The window's picture is taken here, outside any painting: taking it
  // paints the window, and the toolkit may paint the frozen desktop along
  // with it, which then draws the picture taken before.
  if (m_embedded == nullptr || !m_embedded->isVisible()) {
    m_refresh.stop();
    m_embedded = nullptr;
    m_picture = QPixmap();
    m_pictureAt = QRect();
  } else if (!m_grabbing) {
    m_grabbing = true;
    QPixmap picture = m_embedded->grab();
    m_grabbing = false;
    if (m_embedded == nullptr) return;
    m_picture = std::move(picture);
    m_pictureAt = m_embedded->geometry();
  }
  for (const QPointer<QWidget>& panel : m_panels) {
    if (panel != nullptr) panel->update();
  }
}

void FrozenView::DrawEmbedded(QPainter& painter, const QWidget* panel) const {
  if (m_picture.isNull()) return;
  const QRect local(m_pictureAt.topLeft() - panel->geometry().topLeft(), m_pictureAt.size());
  if (!panel->rect().intersects(local)) return;
  painter.drawPixmap(local.topLeft(), m_picture);
}
