#include "platform/toolkit/private/frozen_view.h"

#include <QApplication>
#include <QEvent>
#include <QScreen>
#include <QTimer>
#include <QWindow>
#include <utility>
#include <vector>

#include "platform/session/display_session.h"
#include "platform/session/private/frozen_screen.h"
#include "platform/session/private/monitor_list.h"
#include "platform/toolkit/private/frozen_keys.h"
#include "platform/toolkit/private/frozen_panel.h"
#include "platform/toolkit/private/frozen_pointer.h"
#include "platform/toolkit/private/window_impl.h"
#include "platform/toolkit/private/xwayland_focus.h"
#include "platform/toolkit/private/xwayland_window_inside.h"

namespace {

// A native Wayland client cannot place its windows.
bool PlacesWindows() { return CurrentWindowSystem().placesWindows; }

QRect RectOf(const RECT& r) { return QRect(r.left, r.top, r.right - r.left, r.bottom - r.top); }

}  // namespace

bool IsFrozenDesktopWindow(const QWidget* widget) { return dynamic_cast<const FrozenPanel*>(widget) != nullptr; }

FrozenView::FrozenView(FrozenScreen* screen)
    : m_screen(screen), m_picture([this](const QRect& where) { RepaintPanels(where); }) {
  qApp->installEventFilter(this);
}

FrozenView::~FrozenView() {
  if (qApp != nullptr) qApp->removeEventFilter(this);
  m_buttons.reset();
  // Out of the frozen desktop's window before that goes and takes it along.
  LeaveXWaylandHost(m_over);
  for (const QPointer<QWidget>& panel : m_panels) delete panel.data();
}

int FrozenView::Show(int timeoutMs) {
  m_focusHandBack.Note();
  m_buttons = ButtonsAtTheLastMotionOnXWayland();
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
  StartPointer(*m_screen);
  return shown;
}

FrozenPanel* FrozenView::NewPanel(std::vector<size_t> monitors, const QRect& at) {
  auto* panel = new FrozenPanel(
      m_screen, std::move(monitors), at, [this](QPainter& p, const QWidget* w) { m_picture.Draw(p, w); },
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
    all.push_back(i);
    whole |= RectOf(logical[i]);
  }
  NewPanel(std::move(all), whole)->show();
}

void FrozenView::ShowOnEachMonitor() {
  const std::vector<RECT>& logical = m_screen->LogicalMonitors();
  for (size_t i = 0; i < logical.size(); ++i) {
    const QRect rect = RectOf(logical[i]);
    FrozenPanel* panel = NewPanel({i}, rect);
    panel->winId();
    for (QScreen* s : ToolkitScreens()) {
      if (s->geometry() == rect && panel->windowHandle() != nullptr) panel->windowHandle()->setScreen(s);
    }
    panel->setGeometry(rect);
    BelongToInnermostModal(panel);
    panel->showFullScreen();
  }
}

void FrozenView::BelongToInnermostModal(FrozenPanel* panel) const {
  if (panel->windowHandle() == nullptr) return;
  const WindowImpl* owner = InnermostModal();
  QWidget* ownerWidget = owner != nullptr ? owner->widget.data() : nullptr;
  if (ownerWidget != nullptr && ownerWidget->window()->windowHandle() != nullptr) {
    panel->windowHandle()->setTransientParent(ownerWidget->window()->windowHandle());
  }
}

bool FrozenView::Drawn() const {
  for (const QPointer<QWidget>& panel : m_panels) {
    if (panel == nullptr || !static_cast<FrozenPanel*>(panel.data())->Drawn()) return false;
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
    if (PanelOf(widget) < 0) FollowPointerOverIt(*m_screen, *event);
    return false;
  }
  // The window over the frozen desktop goes: the focus goes back while the
  // window still exists.
  if (type == QEvent::Hide && m_over == widget) {
    // A window of its own again before it is shown next.
    LeaveXWaylandHost(widget);
    m_focusHandBack.GiveBack();
    return false;
  }
  if (type == QEvent::Show && widget->isWindow() && PanelOf(widget) < 0 && !m_panels.empty()) {
    TakeOver(widget);
    return false;
  }
  if ((type == QEvent::KeyPress || type == QEvent::KeyRelease || type == QEvent::ShortcutOverride) &&
      PanelOf(widget) >= 0) {
    return ForwardKey(m_over, event);
  }
  return false;
}

void FrozenView::FollowPanelMotion(QObject* window, QEvent* event) {
  for (const QPointer<QWidget>& panel : m_panels) {
    if (panel == nullptr || panel->windowHandle() != window) continue;
    FollowPanelPointer(*m_screen, static_cast<const FrozenPanel*>(panel.data())->At(), *event);
  }
}

void FrozenView::TakeOver(QWidget* window) {
  // Every window shown meanwhile (the capture window) belongs over the
  // frozen desktop. Unmanaged as the desktop's windows are, and mapped after
  // them, it stands over them where the program puts it; natively it is
  // drawn inside them.
  if (!PlacesWindows()) {
    m_picture.Embed(window);
    BelongTo(window);
  } else if (QWindow* handle = window->windowHandle(); handle != nullptr) {
    // Shown but not yet mapped: the flag still takes. Transient for
    // nothing, so that when it goes the window manager gives the focus
    // back to the window that had it, not to the X server's root.
    const Qt::WindowFlags unmanaged = UnmanagedWhereWindowsArePlaced();
    if (!(handle->flags() & unmanaged)) handle->setFlags(handle->flags() | unmanaged);
    handle->setTransientParent(nullptr);
    if (CurrentWindowSystem().kind == WindowSystemKind::XWayland) KeepXWaylandFocusOff(window, m_focusHandBack.Noted());
    if (QWindow* host = XWaylandHostFor(m_panels); host != nullptr) {
      m_over = window;
      handle->setParent(host);
    } else {
      BelongTo(window);
    }
    HoldKeyboard(window);
  }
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

void FrozenView::RepaintPanels(const QRect& where) {
  // Only where the picture was and is: the rest of a desktop-sized window
  // painted again for every sample would cost the program and the
  // compositor a frame's time at a high factor.
  for (const QPointer<QWidget>& panel : m_panels) {
    if (panel != nullptr) panel->update(where.translated(-panel->geometry().topLeft()));
  }
}
