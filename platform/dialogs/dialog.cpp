/*
 * Runs a dialog built from a template, either in a nested modal run or shown modeless. Both ways
 * start in Create, which tears down an earlier window, resets the end state, builds the controls
 * and calls OnInitDialog. EndDialog only records the code, hides the window and stops a run in
 * progress; DestroyWindow frees the widgets and leaves the code readable.
 */
#include "platform/dialogs/dialog.h"

#include <QApplication>
#include <QDialog>
#include <QTimer>
#include <QWidget>
#include <cstdint>

#include "platform/base/winmsg.h"
#include "platform/base/winstyle.h"
#include "platform/data/platform_state.h"
#include "platform/data/resources.h"
#include "platform/dialogs/private/dialog_builder.h"
#include "platform/session/private/device_pixels.h"
#include "platform/toolkit/private/modal.h"
#include "platform/toolkit/private/window_impl.h"
#include "platform/window/private/system_menu.h"

IMPLEMENT_DYNAMIC(CDialog, CWnd)

BEGIN_MESSAGE_MAP(CDialog, CWnd)
ON_COMMAND(IDOK, &CDialog::OnOK)
ON_COMMAND(IDCANCEL, &CDialog::OnCancel)
END_MESSAGE_MAP()

CDialog::CDialog(UINT templateId, CWnd* parent) : m_templateId(templateId), m_parent(parent) {}

CDialog::~CDialog() { DestroyWindow(); }

bool CDialog::Create() {
  const DialogTemplate* tpl = AfxFindDialogTemplate(int(m_templateId));
  if (tpl == nullptr || QApplication::instance() == nullptr) return false;
  DestroyWindow();
  m_ended = false;
  m_result = 0;
  // A parent with a live window owns the dialog; failing that, the innermost modal window does, so
  // a nested dialog belongs to the one that opened it.
  QWidget* owner = nullptr;
  if (m_parent != nullptr && m_parent->Impl()->widget) {
    owner = m_parent->Impl()->widget;
  } else if (WindowImpl* innermost = InnermostModal()) {
    owner = innermost->widget;
  }
  if (!BuildDialog(this, *tpl, owner)) return false;
  // A false return means the handler has placed the focus itself, so it is left alone.
  if (OnInitDialog()) {
    for (auto& c : m_impl->controls) {
      if ((c->Impl()->style & WS_TABSTOP) && c->Impl()->widget && c->Impl()->widget->isEnabled()) {
        c->Impl()->widget->setFocus(Qt::OtherFocusReason);
        break;
      }
    }
  }
  return true;
}

bool CDialog::CreateModeless() {
  if (!Create()) return false;
  // OnInitDialog may already have called EndDialog; the window then stays hidden, yet the call
  // still succeeds.
  if (!m_ended) {
    m_impl->widget->show();
    m_impl->widget->activateWindow();
  }
  return true;
}

INT_PTR CDialog::DoModal() {
  if (!Create()) return -1;
  m_running = true;
  if (!m_ended) {
    ModalRun run;
    m_impl->modal = &run;
    run.Exec(qobject_cast<QDialog*>(m_impl->widget.data()), m_impl);
    m_impl->modal = nullptr;
  }
  m_running = false;
  DestroyWindow();
  return m_result;
}

void CDialog::EndDialog(int result) {
  m_result = result;
  m_ended = true;
  if (m_impl->widget) m_impl->widget->hide();
  // There is no run to stop in a modeless dialog or while OnInitDialog executes; m_ended alone
  // then keeps DoModal from starting one.
  if (m_impl->modal != nullptr) m_impl->modal->Done(result);
}

void CDialog::DestroyWindow() {
  // Makes repeated calls harmless, such as the destructor's after DoModal.
  if (!m_impl->widget) return;
  for (auto& [id, timer] : m_impl->timers) {
    delete timer;
    --AfxPlatformState().liveTimers;
  }
  m_impl->timers.clear();
  if (QWidget::mouseGrabber() == m_impl->widget) m_impl->widget->releaseMouse();
  QWidget* w = m_impl->widget;
  m_impl->controls.clear();
  m_impl->systemMenu.reset();
  // Cleared before the delete, so code reached during it finds no window.
  m_impl->widget = nullptr;
  delete w;
}

BOOL CDialog::OnInitDialog() { return TRUE; }
void CDialog::OnOK() { EndDialog(IDOK); }
void CDialog::OnCancel() { EndDialog(IDCANCEL); }
void CDialog::OnPaint() { Default(); }

LRESULT CDialog::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_CONTEXTMENU) {
    // A menu asked for where the application shows none is the system menu:
    // at the pointer, or from the keyboard under the control asked about.
    if (GetSystemMenu(FALSE) == nullptr) return 0;
    QPoint at;
    if (lParam == LPARAM(0xFFFFFFFF)) {
      CWnd* about = reinterpret_cast<CWnd*>(wParam);
      QWidget* w = about != nullptr ? about->Impl()->widget : nullptr;
      if (w == nullptr) w = m_impl->widget;
      at = w->mapToGlobal(QPoint(0, w->height()));
    } else {
      // Each half is signed: 0xFFF6 means -10, a point left of or above the origin.
      at = DeviceToLogical(QPoint(std::int16_t(LOWORD(lParam)), std::int16_t(HIWORD(lParam))));
    }
    ShowSystemMenu(this, at);
    return 0;
  }
  if (message != WM_SYSCOMMAND) return CWnd::DefWindowProc(message, wParam, lParam);
  // The low four bits are not part of the command: 0xF063 counts as SC_CLOSE, 0xF060.
  switch (UINT(wParam) & 0xFFF0) {
    case SC_CLOSE: Dispatch(WM_COMMAND, WPARAM(IDCANCEL), 0); break;
    case SC_MOVE: StartKeyboardMove(this); break;
    default: break;
  }
  return 0;
}
