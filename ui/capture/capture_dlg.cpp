#include "ui/capture/capture_dlg.h"

#include <cstdio>

#include "color/color_slot.h"
#include "color/hex_notation.h"
#include "platform/application/winapp.h"
#include "platform/services/accessibility.h"
#include "platform/session/input.h"
#include "platform/session/monitor.h"
#include "platform/window/dc.h"
#include "res/resource.h"
#include "ui/capture/capture_geometry.h"

IMPLEMENT_DYNAMIC(CCaptureDlg, CDialog)

BEGIN_MESSAGE_MAP(CCaptureDlg, CDialog)
ON_WM_RBUTTONUP()
ON_WM_LBUTTONUP()
ON_WM_TIMER()
ON_WM_MOUSEMOVE()
ON_WM_KEYDOWN()
ON_COMMAND(IDOK, &CCaptureDlg::OnEnter)
END_MESSAGE_MAP()

CCaptureDlg::CCaptureDlg(CWnd* parent)
    : CDialog(IDD_CAPTURE, parent), m_red(0), m_green(0), m_blue(0), m_inFrame(false), m_movedInFrame(false) {}

CCaptureDlg::~CCaptureDlg() {}

BOOL CCaptureDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  // The window has no title to read out; it is named after the command that
  // opens it. Its labels read out the color and the pointer's position.
  char name[64];
  if (LoadString(IDS_CAPTURE_NAME, name, sizeof name) > 0) SetWindowAccessibleName(GetSafeHwnd(), name);
  SetTimer(IDT_CAPTURE, 50, nullptr);
  m_inFrame = m_movedInFrame = false;
  // Releases anywhere on the screen must reach this window.
  SetCapture();
  return TRUE;
}

void CCaptureDlg::OnTimer(UINT_PTR id) {
  if (id == IDT_CAPTURE_FRAME) {
    if (!m_movedInFrame) {
      // A frame without motion: the next motion samples at once.
      KillTimer(IDT_CAPTURE_FRAME);
      m_inFrame = false;
      Default();
      return;
    }
    m_movedInFrame = false;
  }
  Sample();
  Default();
}

// The timer alone leaves the magnifier up to a tick behind a moving pointer.
// Motion samples too, but no more often than the screen can show: the first
// motion after a quiet frame at once, the rest of a frame's motion together
// when it ends. The timer stays for a still pointer (a window moving under
// it, the desktop changing), which sends no motion.
void CCaptureDlg::OnMouseMove(UINT, CPoint) {
  if (m_inFrame) {
    m_movedInFrame = true;
    return;
  }
  Sample();
  m_movedInFrame = false;
  m_inFrame = SetTimer(IDT_CAPTURE_FRAME, FrameInterval(), nullptr) != 0;
}

UINT CCaptureDlg::FrameInterval() {
  CDC* dc = GetDC();
  int hz = ::GetDeviceCaps(dc != nullptr ? dc->GetSafeHdc() : nullptr, VREFRESH);
  ReleaseDC(dc);
  // 0 or 1: the screen's own rate, unknown here; most screens run at 60 Hz.
  if (hz <= 1) hz = 60;
  return UINT((1000 + hz - 1) / hz);
}

void CCaptureDlg::Sample() {
  POINT cursor;
  ::GetCursorPos(&cursor);

  CWnd* desktop = CWnd::FromHandle(::GetDesktopWindow());
  CDC* screenDC = desktop->GetDC();
  RECT screen;
  desktop->GetWindowRect(&screen);
  MoveOutOfTheWay(cursor, screen);

  CWnd* zoom = GetDlgItem(IDC_ZOOM);
  CDC* zoomDC = zoom->GetDC();
  CWnd* sample = GetDlgItem(IDC_SAMPLE);
  CDC* sampleDC = sample->GetDC();
  RECT box;
  sample->GetWindowRect(&box);

  // The magnifier first: the desktop's DC reads its square once, and the
  // swatch's pixel, which lies in it, comes from that same read.
  int cx, cy;
  CalcZoomCenter(cursor, screen, &cx, &cy);
  zoomDC->StretchBlt(0, 0, kZoomImage, kZoomImage, screenDC, cx - kZoomRadius, cy - kZoomRadius, kZoomSpan, kZoomSpan,
                     SRCCOPY);

  // The swatch's client area is its outer size less the one-pixel edge.
  sampleDC->StretchBlt(0, 0, box.right - box.left - 2, box.bottom - box.top - 2, screenDC, cursor.x, cursor.y, 1, 1,
                       SRCCOPY);
  // The color is taken from what the swatch shows.
  const COLORREF c = sampleDC->GetPixel(1, 1);
  m_red = int(c & 0xFF);
  m_green = int((c >> 8) & 0xFF);
  m_blue = int((c >> 16) & 0xFF);

  ShowValues(cursor);
  DrawZoomMarker(zoomDC, cursor, POINT{cx, cy});

  sample->ReleaseDC(sampleDC);
  zoom->ReleaseDC(zoomDC);
  desktop->ReleaseDC(screenDC);
}

void CCaptureDlg::MoveOutOfTheWay(const POINT& cursor, const RECT& screen) {
  // Out of the way of the cursor, in the other half of the monitor it is
  // on (the nearest one when it is in a gap between monitors), wholly on
  // that monitor and never over the cursor.
  MONITORINFO monitor{};
  monitor.cbSize = sizeof monitor;
  if (!::GetMonitorInfo(::MonitorFromPoint(cursor, MONITOR_DEFAULTTONEAREST), &monitor)) monitor.rcMonitor = screen;
  // Its size there: the same logical size at that monitor's factor.
  const SIZE size = GetWindowSizeOn(::MonitorFromPoint(cursor, MONITOR_DEFAULTTONEAREST));
  int x, y;
  CalcCaptureDlgPlacement(cursor, monitor.rcMonitor, RECT{0, 0, size.cx, size.cy}, &x, &y);
  MoveWindow(x, y, size.cx, size.cy, TRUE);
}

void CCaptureDlg::ShowValues(const POINT& cursor) {
  char text[32];
  const struct {
    int id;
    int value;
  } labels[] = {
      {IDC_CAP_RED, m_red},  {IDC_CAP_GREEN, m_green}, {IDC_CAP_BLUE, m_blue},
      {IDC_CAP_X, cursor.x}, {IDC_CAP_Y, cursor.y},
  };
  for (const auto& label : labels) {
    std::snprintf(text, sizeof text, "%d", label.value);
    GetDlgItem(label.id)->SetWindowText(text);
  }
  FormatHexColor(text, sizeof text, m_red, m_green, m_blue);
  GetDlgItem(IDC_CAP_HEX)->SetWindowText(text);
}

void CCaptureDlg::DrawZoomMarker(CDC* zoomDC, const POINT& cursor, const POINT& center) {
  // The outline of the cursor's block: dark green on the left and top,
  // bright green on the right and bottom, each border pixel drawn once.
  int left, top, right, bottom;
  CalcZoomMarker(cursor, center, &left, &top, &right, &bottom);
  CPen dark;
  dark.CreatePen(PS_SOLID, 1, RGB(0, 128, 0));
  CPen* previous = zoomDC->SelectObject(&dark);
  zoomDC->MoveTo(left, bottom);
  zoomDC->LineTo(left, top);
  zoomDC->LineTo(right, top);
  zoomDC->SelectObject(previous);
  dark.DeleteObject();
  CPen bright;
  bright.CreatePen(PS_SOLID, 1, RGB(0, 255, 0));
  previous = zoomDC->SelectObject(&bright);
  zoomDC->LineTo(right, bottom);
  zoomDC->LineTo(left, bottom);
  zoomDC->SelectObject(previous);
  bright.DeleteObject();
}

void CCaptureDlg::OnLButtonUp(UINT, CPoint) {
  OnOK();
  Default();
}

void CCaptureDlg::OnRButtonUp(UINT, CPoint) {
  OnCancel();
  Default();
}

// The arrows move the pointer by one screen pixel, with Shift by ten, for
// the pixel a hand cannot hit; Space takes the color as Enter does.
void CCaptureDlg::OnKeyDown(UINT key, UINT, UINT) {
  const int step = (::GetKeyState(VK_SHIFT) & 0x8000) ? 10 : 1;
  int dx = 0, dy = 0;
  switch (key) {
    case VK_LEFT: dx = -step; break;
    case VK_RIGHT: dx = step; break;
    case VK_UP: dy = -step; break;
    case VK_DOWN: dy = step; break;
    case VK_SPACE: OnEnter(); return;
    default: Default(); return;
  }
  POINT cursor;
  ::GetCursorPos(&cursor);
  ::SetCursorPos(cursor.x + dx, cursor.y + dy);
}

// A key takes the pixel under the pointer as it is now: the arrows may have
// moved the pointer since the last sample. A mouse release takes the last
// sample's color, what the user saw when letting go.
void CCaptureDlg::OnEnter() {
  POINT cursor;
  ::GetCursorPos(&cursor);
  CWnd* desktop = CWnd::FromHandle(::GetDesktopWindow());
  CDC* screenDC = desktop->GetDC();
  COLORREF c = screenDC->GetPixel(cursor.x, cursor.y);
  desktop->ReleaseDC(screenDC);
  // A screen that cannot be read shows black in the swatch; so it is taken.
  if (c == CLR_INVALID) c = RGB(0, 0, 0);
  m_red = int(c & 0xFF);
  m_green = int((c >> 8) & 0xFF);
  m_blue = int((c >> 16) & 0xFF);
  OnOK();
}

void CCaptureDlg::OnOK() {
  KillTimer(IDT_CAPTURE);
  KillTimer(IDT_CAPTURE_FRAME);
  ::ReleaseCapture();
  // The color of the latest sample (or of the key that confirmed); nothing
  // is sampled at the click.
  g_colors[g_curSlot] = ColorSlot{m_red, m_green, m_blue};
  CDialog::OnOK();
}

void CCaptureDlg::OnCancel() {
  KillTimer(IDT_CAPTURE);
  KillTimer(IDT_CAPTURE_FRAME);
  ::ReleaseCapture();
  CDialog::OnCancel();
}
