// Windows and controls. A CWnd is a dialog, a control of a dialog, or the
// desktop. Controls are created by their dialog from its template and live
// as long as the dialog's window; application code looks them up by id.
#pragma once

#include <string>

#include "platform/base/msgmap.h"
#include "platform/base/wintypes.h"
#include "platform/data/metrics.h"
#include "platform/session/monitor.h"

class CDC;
class CMenu;
class CScrollBar;
struct WindowImpl;

class CWnd : public CCmdTarget {
  DECLARE_DYNAMIC(CWnd)

 public:
  CWnd();
  ~CWnd() override;
  CWnd(const CWnd&) = delete;
  CWnd& operator=(const CWnd&) = delete;

  static CWnd* FromHandle(HWND hWnd) { return hWnd; }
  HWND GetSafeHwnd() const { return const_cast<CWnd*>(this); }

  // Child control with the given id, or null.
  CWnd* GetDlgItem(int id) const;
  int GetDlgCtrlID() const;

  // Texts are code page 932 bytes. On an edit box SetWindowText raises the
  // box's EN_CHANGE before it returns.
  void SetWindowText(const char* text);
  int GetWindowText(char* buffer, int maxCount) const;
  void GetWindowText(std::string& text) const;
  int GetWindowTextLength() const;

  LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);

  // Scroll bar controls (bar = SB_CTL). Positions outside the range are held
  // at the nearer end.
  void SetScrollRange(int bar, int minPos, int maxPos, BOOL redraw = TRUE);
  BOOL SetScrollInfo(int bar, const struct SCROLLINFO* info, BOOL redraw = TRUE);
  int SetScrollPos(int bar, int pos, BOOL redraw = TRUE);
  int GetScrollPos(int bar) const;

  CWnd* SetFocus();
  void CheckRadioButton(int firstId, int lastId, int checkId);

  void GetClientRect(RECT* rect) const;
  void GetWindowRect(RECT* rect) const;
  // A top-level window keeps its logical size wherever it goes: its device
  // size is that size at the factor of the monitor it stands on. MoveWindow
  // puts it on the monitor holding the middle of the rectangle given.
  void MoveWindow(int x, int y, int width, int height, BOOL repaint = TRUE);
  // The outer size in device pixels the window has on `monitor`.
  SIZE GetWindowSizeOn(HMONITOR monitor) const;
  // Only the topmost band is supported: pass &wndTopMost or &wndNoTopMost.
  BOOL SetWindowPos(const CWnd* insertAfter, int x, int y, int cx, int cy, UINT flags);
  static const CWnd wndTopMost;
  static const CWnd wndNoTopMost;
  bool IsTopMost() const;

  CWnd* GetParentOwner() const;
  CWnd* SetActiveWindow();
  BOOL IsIconic() const;
  BOOL IsWindowVisible() const;
  void ShowWindow(bool show);

  CDC* GetDC();
  int ReleaseDC(CDC* dc);

  CMenu* GetSystemMenu(BOOL revert);

  UINT_PTR SetTimer(UINT_PTR id, UINT elapse, void* timerProc);
  BOOL KillTimer(UINT_PTR id);
  CWnd* SetCapture();

  // Default processing of the message being handled.
  LRESULT Default();
  void OnHScroll(UINT code, UINT pos, CScrollBar* scrollBar);

  // Delivers a message to this window's message map (or its default
  // processing), as the window manager would.
  LRESULT Dispatch(UINT message, WPARAM wParam, LPARAM lParam);

  WindowImpl* Impl() const { return m_impl; }

 protected:
  // What a window does with a message its map does not handle.
  virtual LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam);
  WindowImpl* m_impl = nullptr;

 private:
  struct CurrentMessage {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
  };
  CurrentMessage m_current{0, 0, 0};
};

class CScrollBar : public CWnd {};

// Free functions of the window system.
HWND GetFocus();
HWND GetDesktopWindow();
BOOL ReleaseCapture();
HWND GetCapture();
HDC GetDC(HWND hWnd);
int ReleaseDC(HWND hWnd, HDC hDC);
void AfxEnableControlContainer();
