// Each strip shows what its scroll bar would make of the slot's color: one
// component runs 0..255 from the left edge to the right, the others stay.
#include "ui/render/strips.h"

#include "color/color_slot.h"
#include "color/hsv.h"
#include "platform/base/winmsg.h"
#include "platform/window/dc.h"
#include "res/resource.h"
#include "ui/main/main_dlg.h"

void DrawStripLine(CDC* pDC, int x, int height, int red, int green, int blue) {
  CPen pen(PS_SOLID, 2, RGB(red, green, blue));
  CPen* previous = pDC->SelectObject(&pen);
  pDC->MoveTo(x + 1, 0);
  pDC->LineTo(x + 1, height - 1);
  pDC->SelectObject(previous);
  pen.DeleteObject();
}

void CMainDlg::DrawStrips(int slot) {
  CRect client;
  GetDlgItem(IDC_STRIP_RED)->GetClientRect(&client);
  const int width = client.right - client.left;
  const int height = client.bottom - client.top;
  m_stripSlot = slot;
  m_stripColor = g_colors[slot];

  for (int k = 0; k < 6; ++k) {
    CWnd* strip = GetDlgItem(IDC_STRIP_RED + k);
    HDC hdc = ::GetDC(strip->GetSafeHwnd());
    CDC* dc = CDC::FromHandle(hdc);

    int r = g_colors[slot].red;
    int g = g_colors[slot].green;
    int b = g_colors[slot].blue;
    int h, s, v;
    RgbToHsv(r, g, b, &h, &s, &v);

    // A one-pixel strip has no span to spread 0..255 over; it shows the
    // left end of the gradient.
    const int divisor = width > 1 ? width - 1 : 1;
    for (int x = 0, numerator = 0; x < width; x += 2, numerator += 510) {
      const int t = numerator / divisor;
      switch (k) {
        case 0: r = t; break;
        case 1: g = t; break;
        case 2: b = t; break;
        case 3:
          h = t;
          HsvToRgb(h, s, v, &r, &g, &b);
          break;
        case 4:
          s = t;
          HsvToRgb(h, s, v, &r, &g, &b);
          break;
        case 5:
          v = t;
          HsvToRgb(h, s, v, &r, &g, &b);
          break;
      }
      DrawStripLine(dc, x, height, r, g, b);
    }
    ::ReleaseDC(strip->GetSafeHwnd(), hdc);
  }
  DrawBands(true);
}
