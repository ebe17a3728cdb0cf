#include "platform/window/wnd.h"

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <cstring>
#include <optional>

#include "platform/data/menu.h"
#include "platform/data/platform_state.h"
#include "platform/data/private/codepage.h"
#include "platform/data/private/icon.h"
#include "platform/session/display_session.h"
#include "platform/session/private/desktop_screen.h"
#include "platform/session/private/device_pixels.h"
#include "platform/session/private/monitor.h"
#include "platform/toolkit/private/modal.h"
#include "platform/toolkit/private/held_back_warnings.h"
#include "platform/toolkit/private/window_impl.h"
#include "platform/toolkit/private/x11_capture.h"
#include "platform/toolkit/private/x11_topmost.h"
#include "platform/window/dc.h"
#include "platform/window/private/device_context.h"

IMPLEMENT_DYNAMIC(CWnd, CCmdTarget)

const CWnd CWnd::wndTopMost;
const CWnd CWnd::wndNoTopMost;

CWnd::CWnd() : m_impl(new WindowImpl{}) {
  m_impl->kind = WindowKind::Label;
  m_impl->wnd = this;
}

CWnd::~CWnd() { delete m_impl; }

namespace {

QWidget* W(const CWnd* wnd) { return wnd && wnd->Impl() ? wnd->Impl()->widget.data() : nullptr; }

void SetButtonChecked(QAbstractButton* b, bool checked) {
  // Setting a state raises no click and, unlike a click, leaves the other
  // radio buttons alone.
  QButtonGroup* group = b->group();
  const bool groupExclusive = group != nullptr && group->exclusive();
  const bool exclusive = b->autoExclusive();
  if (group != nullptr) group->setExclusive(false);
  b->setAutoExclusive(false);
  {
    // Nor a toggle: a toggle on no click is assistive technology's choice.
    const QSignalBlocker quiet(b);
    b->setChecked(checked);
  }
  b->setAutoExclusive(exclusive);
  if (group != nullptr) group->setExclusive(groupExclusive);
}

int ScrollTop(const WindowImpl* impl) {
  return std::max(impl->scrollMin, impl->scrollMax - std::max(impl->scrollPage - 1, 0));
}

// The window system refuses a pointer grab for a window that is not on the
// screen yet (a dialog takes the capture before it is shown) or while another
// client holds one, and a grab taken while the window manager is still
// setting the window up can come to nothing. So the grab is taken once the
// window is exposed, and tried again for a while until it holds.
void HoldPointerGrab(WindowImpl* impl, int triesLeft) {
  // Without a pointer (the offscreen platform) there is none to grab.
  if (!CurrentWindowSystem().grabsPointer) return;
  QWidget* w = impl->widget;
  if (w == nullptr || !impl->captureWanted || QWidget::mouseGrabber() != w) return;
  QWindow* handle = w->window()->windowHandle();
  if (handle != nullptr && handle->isExposed() && handle->setMouseGrabEnabled(true)) return;
  if (triesLeft > 0) {
    QTimer::singleShot(20, w, [impl, triesLeft] { HoldPointerGrab(impl, triesLeft - 1); });
  }
}

// A Wayland compositor gives a client no pointer grab but a popup's, and
// the toolkit asks for one whenever a widget takes the mouse, warning at
// each refusal. What the capture needs is the toolkit's own part of the
// grab, every mouse event of the process sent to that widget, which it
// keeps: the refusal is expected and says nothing to the user.
bool WaylandGrabRefusal(const QString& message) {
  return message.startsWith(QLatin1String("This plugin supports grabbing the mouse only for popup windows"));
}

void ExpectWaylandGrabRefusals() {
  if (CurrentWindowSystem().kind == WindowSystemKind::Wayland) HoldBackToolkitWarning(WaylandGrabRefusal);
}

void ApplyScrollRange(WindowImpl* impl) {
  if (auto* s = qobject_cast<QScrollBar*>(impl->widget.data())) {
    QSignalBlocker block(s);
    s->setRange(impl->scrollMin, ScrollTop(impl));
    s->setPageStep(std::max(impl->scrollPage, 1));
  }
}

// The program's own write of an edit box, reported by the caller as such
// and not by the box as a change from elsewhere.
void SetTextQuietly(QLineEdit* edit, const QString& text) {
  const QSignalBlocker quiet(edit);
  edit->setText(text);
}

}  // namespace

CWnd* CWnd::GetDlgItem(int id) const {
  for (auto& c : m_impl->controls) {
    if (c->Impl()->id == id) return c.get();
  }
  return nullptr;
}

int CWnd::GetDlgCtrlID() const { return m_impl->id; }

void CWnd::SetWindowText(const char* text) {
  QWidget* w = W(this);
  if (w == nullptr) return;
  const QString t = Cp932ToQString(text ? text : "");
  switch (m_impl->kind) {
    case WindowKind::Dialog: w->setWindowTitle(t); break;
    case WindowKind::Edit:
      SetTextQuietly(static_cast<QLineEdit*>(w), t);
      if (m_impl->dialog != nullptr) {
        m_impl->dialog->Dispatch(WM_COMMAND, WPARAM(m_impl->id & 0xFFFF) | (WPARAM(EN_CHANGE) << 16), LPARAM(this));
      }
      break;
    case WindowKind::Label: static_cast<QLabel*>(w)->setText(t); break;
    case WindowKind::GroupBox: static_cast<QGroupBox*>(w)->setTitle(t); break;
    case WindowKind::PushButton:
    case WindowKind::RadioButton:
    case WindowKind::CheckBox: static_cast<QAbstractButton*>(w)->setText(t); break;
    default: break;
  }
}

void CWnd::GetWindowText(std::string& text) const {
  QWidget* w = W(this);
  text.clear();
  if (w == nullptr) return;
  QString t;
  switch (m_impl->kind) {
    case WindowKind::Dialog: t = w->windowTitle(); break;
    case WindowKind::Edit: t = static_cast<QLineEdit*>(w)->text(); break;
    case WindowKind::Label: t = static_cast<QLabel*>(w)->text(); break;
    case WindowKind::GroupBox: t = static_cast<QGroupBox*>(w)->title(); break;
    case WindowKind::PushButton:
    case WindowKind::RadioButton:
    case WindowKind::CheckBox: t = static_cast<QAbstractButton*>(w)->text(); break;
    default: break;
  }
  text = QStringToCp932(t);
}

int CWnd::GetWindowText(char* buffer, int maxCount) const {
  if (buffer == nullptr || maxCount <= 0) return 0;
  std::string t;
  GetWindowText(t);
  int n = std::min<int>(int(t.size()), maxCount - 1);
  std::memcpy(buffer, t.data(), size_t(n));
  buffer[n] = '\0';
  return n;
}

int CWnd::GetWindowTextLength() const {
  std::string t;
  GetWindowText(t);
  return int(t.size());
}

LRESULT CWnd::SendMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  QWidget* w = W(this);
  switch (message) {
    case BM_SETCHECK:
      if (auto* b = qobject_cast<QAbstractButton*>(w)) SetButtonChecked(b, wParam == BST_CHECKED);
      return 0;
    case BM_GETCHECK:
      if (auto* b = qobject_cast<QAbstractButton*>(w)) return b->isChecked() ? BST_CHECKED : BST_UNCHECKED;
      return 0;
    case WM_SETICON:
      if (w != nullptr && wParam == ICON_BIG) w->setWindowIcon(IconAsQIcon(reinterpret_cast<HICON>(lParam)));
      return 0;
    default: return Dispatch(message, wParam, lParam);
  }
}

void CWnd::SetScrollRange(int, int minPos, int maxPos, BOOL) {
  m_impl->scrollMin = minPos;
  m_impl->scrollMax = std::max(minPos, maxPos);
  ApplyScrollRange(m_impl);
}

BOOL CWnd::SetScrollInfo(int, const SCROLLINFO* info, BOOL) {
  if (info == nullptr) return FALSE;
  if (info->fMask & SIF_RANGE) {
    m_impl->scrollMin = info->nMin;
    m_impl->scrollMax = std::max(info->nMin, info->nMax);
  }
  if (info->fMask & SIF_PAGE) m_impl->scrollPage = int(info->nPage);
  ApplyScrollRange(m_impl);
  if (info->fMask & SIF_POS) SetScrollPos(SB_CTL, info->nPos, TRUE);
  return TRUE;
}

int CWnd::SetScrollPos(int, int pos, BOOL) {
  auto* s = qobject_cast<QScrollBar*>(W(this));
  if (s == nullptr) return 0;
  int previous = s->value();
  int clamped = std::clamp(pos, m_impl->scrollMin, ScrollTop(m_impl));
  QSignalBlocker block(s);
  s->setValue(clamped);
  s->setSliderPosition(clamped);
  return previous;
}

int CWnd::GetScrollPos(int) const {
  auto* s = qobject_cast<QScrollBar*>(W(this));
  return s ? s->value() : 0;
}

CWnd* CWnd::SetFocus() {
  HWND previous = ::GetFocus();
  if (QWidget* w = W(this)) w->setFocus(Qt::OtherFocusReason);
  return previous;
}

void CWnd::CheckRadioButton(int firstId, int lastId, int checkId) {
  for (int id = firstId; id <= lastId; ++id) {
    if (CWnd* c = GetDlgItem(id)) {
      if (auto* b = qobject_cast<QAbstractButton*>(W(c))) SetButtonChecked(b, id == checkId);
    }
  }
}

void CWnd::GetClientRect(RECT* rect) const {
  if (rect == nullptr) return;
  *rect = RECT{0, 0, 0, 0};
  if (m_impl->kind == WindowKind::Desktop) {
    GetWindowRect(rect);
    rect->right -= rect->left;
    rect->bottom -= rect->top;
    rect->left = rect->top = 0;
    return;
  }
  QRect r = m_impl->ClientRect();
  *rect = RECT{0, 0, r.width(), r.height()};
}

void CWnd::GetWindowRect(RECT* rect) const {
  if (rect == nullptr) return;
  *rect = RECT{0, 0, 0, 0};
  if (m_impl->kind == WindowKind::Desktop) {
    *rect = CurrentScreen().Bounds();
    return;
  }
  QWidget* w = W(this);
  if (w == nullptr) return;
  const QRect g = w->isWindow() ? WindowDeviceRect(w) : LogicalToDevice(QRect(w->mapToGlobal(QPoint(0, 0)), w->size()));
  *rect = RECT{g.left(), g.top(), g.left() + g.width(), g.top() + g.height()};
}

void CWnd::MoveWindow(int x, int y, int width, int height, BOOL) {
  QWidget* w = W(this);
  if (w == nullptr) return;
  if (w->isWindow()) {
    // Given in device pixels of the screen.
    MoveWindowToDevice(w, QRect(x, y, width, height));
  } else {
    w->setGeometry(x, y, width, height);
  }
}

SIZE CWnd::GetWindowSizeOn(HMONITOR monitor) const {
  RECT r{0, 0, 0, 0};
  GetWindowRect(&r);
  const QWidget* w = W(this);
  const std::optional<ScaledMonitor> on = MonitorFromHandle(monitor);
  if (w == nullptr || !w->isWindow() || !on) return SIZE{r.right - r.left, r.bottom - r.top};
  const QSize s = WindowDeviceSizeOn(w, *on);
  return SIZE{s.width(), s.height()};
}

BOOL CWnd::SetWindowPos(const CWnd* insertAfter, int, int, int, int, UINT) {
  QWidget* w = W(this);
  if (w == nullptr || !w->isWindow()) return FALSE;
  bool on;
  if (insertAfter == &wndTopMost) {
    on = true;
  } else if (insertAfter == &wndNoTopMost) {
    on = false;
  } else {
    return FALSE;
  }
  m_impl->topMost = on;
  if (on) X11KeepTopMostAcrossWindowManagers();
  // Changed on the live window: the widget-level flag would hide it.
  if (QWindow* handle = w->windowHandle()) {
    handle->setFlag(Qt::WindowStaysOnTopHint, on);
  } else {
    w->setWindowFlag(Qt::WindowStaysOnTopHint, on);
  }
  return TRUE;
}

bool CWnd::IsTopMost() const { return m_impl->topMost; }

CWnd* CWnd::GetParentOwner() const {
  if (m_impl->kind == WindowKind::Dialog || m_impl->dialog == nullptr) return const_cast<CWnd*>(this);
  return m_impl->dialog;
}

CWnd* CWnd::SetActiveWindow() {
  if (QWidget* w = W(this)) {
    w->raise();
    w->activateWindow();
  }
  return const_cast<CWnd*>(this);
}

BOOL CWnd::IsIconic() const {
  QWidget* w = W(this);
  return w && w->isMinimized();
}

BOOL CWnd::IsWindowVisible() const {
  QWidget* w = W(this);
  return w && w->isVisible();
}

void CWnd::ShowWindow(bool show) {
  if (QWidget* w = W(this)) w->setVisible(show);
}

CDC* CWnd::GetDC() { return CDC::FromHandle(::GetDC(this)); }

int CWnd::ReleaseDC(CDC* dc) { return dc ? ::ReleaseDC(this, dc->GetSafeHdc()) : 0; }

CMenu* CWnd::GetSystemMenu(BOOL) { return m_impl->systemMenu.get(); }

UINT_PTR CWnd::SetTimer(UINT_PTR id, UINT elapse, void*) {
  QWidget* w = W(this);
  if (w == nullptr) return 0;
  KillTimer(id);
  auto* timer = new QTimer(w);
  timer->setInterval(int(elapse));
  QObject::connect(timer, &QTimer::timeout, w, [this, id] { Dispatch(WM_TIMER, WPARAM(id), 0); });
  m_impl->timers[id] = timer;
  ++AfxPlatformState().liveTimers;
  timer->start();
  return id;
}

BOOL CWnd::KillTimer(UINT_PTR id) {
  auto it = m_impl->timers.find(id);
  if (it == m_impl->timers.end()) return FALSE;
  delete it->second;
  m_impl->timers.erase(it);
  --AfxPlatformState().liveTimers;
  return TRUE;
}

CWnd* CWnd::SetCapture() {
  HWND previous = ::GetCapture();
  if (QWidget* w = W(this)) {
    // The toolkit then sends every mouse event of the process here; the
    // pointer grab brings those from the rest of the screen.
    ExpectWaylandGrabRefusals();
    w->grabMouse();
    m_impl->captureWanted = true;
    HoldPointerGrab(m_impl, 250);
    if (w->isWindow()) X11HoldCapture(w);
  }
  return previous;
}

LRESULT CWnd::Dispatch(UINT message, WPARAM wParam, LPARAM lParam) {
  CurrentMessage saved = m_current;
  m_current = {message, wParam, lParam};
  LRESULT result = 0;
  bool handled = OnWndMsg(message, wParam, lParam, &result);
  if (!handled && message == WM_COMMAND && AfxCommandFallback() != nullptr) {
    handled = AfxCommandFallback()->OnWndMsg(message, wParam, lParam, &result);
  }
  if (!handled) result = DefWindowProc(message, wParam, lParam);
  m_current = saved;
  return result;
}

LRESULT CWnd::Default() { return DefWindowProc(m_current.message, m_current.wParam, m_current.lParam); }

void CWnd::OnHScroll(UINT, UINT, CScrollBar*) { Default(); }

LRESULT CWnd::DefWindowProc(UINT, WPARAM, LPARAM) { return 0; }

// ---------------------------------------------------------------------------
// Free functions

HWND GetFocus() {
  QWidget* f = QApplication::focusWidget();
  if (f == nullptr) {
    // The window is not active: the control that gets the focus back when it
    // is, as the dialog remembers it.
    if (WindowImpl* innermost = InnermostModal()) {
      if (QWidget* w = innermost->widget) f = w->focusWidget();
    }
  }
  WindowImpl* impl = WindowImpl::Of(f);
  return impl ? impl->wnd : nullptr;
}

HDC GetDC(HWND hWnd) { return hWnd ? OpenWindowDC(hWnd, hWnd->Impl()) : nullptr; }

int ReleaseDC(HWND, HDC hDC) { return CloseWindowDC(hDC); }

HWND GetDesktopWindow() {
  static CWnd desktop;
  desktop.Impl()->kind = WindowKind::Desktop;
  return &desktop;
}

HWND GetCapture() {
  WindowImpl* impl = WindowImpl::Of(QWidget::mouseGrabber());
  return impl ? impl->wnd : nullptr;
}

BOOL ReleaseCapture() {
  if (QWidget* w = QWidget::mouseGrabber()) {
    if (WindowImpl* impl = WindowImpl::Of(w)) impl->captureWanted = false;
    X11ReleaseCapture(w);
    w->releaseMouse();
  }
  return TRUE;
}

void AfxEnableControlContainer() {
  // No template hosts an embedded control; there is nothing to prepare.
}
