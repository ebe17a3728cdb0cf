// Each strip shows what its scroll bar would make of the slot's color: one
// component runs 0..255 from the left edge to the right, the others stay.
#include "ui/render/strips.h"

#include "color/bar_judgement.h"
#include "color/color_slot.h"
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

  const BarGradient gradient(m_stripColor);
  // A one-pixel strip has no span to spread 0..255 over; it shows the left
  // end of the gradient.
  const int divisor = width > 1 ? width - 1 : 1;
  for (int k = 0; k < kBarCount; ++k) {
    CWnd* strip = GetDlgItem(IDC_STRIP_RED + k);
    HDC hdc = ::GetDC(strip->GetSafeHwnd());
    CDC* dc = CDC::FromHandle(hdc);
    for (int x = 0, numerator = 0; x < width; x += 2, numerator += 510) {
      const ColorSlot c = gradient.At(k, numerator / divisor);
      DrawStripLine(dc, x, height, c.red, c.green, c.blue);
    }
    ::ReleaseDC(strip->GetSafeHwnd(), hdc);
  }
  DrawBands(true);
}
