// The three preview boxes: each palette's sample text in its text color on
// its background, drawn straight into the box, as seen with the vision
// chosen.
#include "color/color_slot.h"
#include "color/vision.h"
#include "platform/dialogs/fontdialog.h"
#include "platform/window/dc.h"
#include "platform/window/paint_dc.h"
#include "res/resource.h"
#include "res/sample_text.h"
#include "ui/main/main_dlg.h"

namespace {

COLORREF SlotColor(int slot, Vision vision) {
  if (vision == Vision::Normal) return RGB(g_colors[slot].red, g_colors[slot].green, g_colors[slot].blue);
  const ColorSlot seen = SimulateVision(g_colors[slot], vision);
  return RGB(seen.red, seen.green, seen.blue);
}

}  // namespace

void CMainDlg::DrawPreview(int ctrlId, int palette) {
  CWnd* box = GetDlgItem(ctrlId);
  HDC hdc = ::GetDC(box->GetSafeHwnd());
  CDC* dc = CDC::FromHandle(hdc);
  CRect client;
  box->GetClientRect(&client);

  const Vision vision = VisionInUse();
  dc->FillSolidRect(&client, SlotColor(palette, vision));
  dc->SetTextColor(SlotColor(palette + 3, vision));
  if (GetDlgItem(IDC_SHOWTEXT)->SendMessage(BM_GETCHECK) != 0) {
    dc->IntersectClipRect(&client);
    if (m_pFont != nullptr) {
      CFont* previous = dc->SelectObject(m_pFont);
      dc->TextOut(10, 10, g_sampleText);
      dc->SelectObject(previous);
    } else {
      dc->TextOut(10, 10, g_sampleText);
    }
  }
  ::ReleaseDC(box->GetSafeHwnd(), hdc);
  // Every change of a palette's colors or of the font ends in a redraw of
  // its preview; the verdict follows here so that it can never disagree
  // with what the box shows. The bands judge against this palette's colors
  // when the strips show one of them.
  UpdateContrast(palette);
  if (m_stripSlot >= 0 && m_stripSlot % 3 == palette) DrawBands(false);
}

void CMainDlg::OnPaint() {
  if (IsIconic()) {
    CPaintDC dc(this);
    SendMessage(WM_ICONERASEBKGND, WPARAM(dc.GetSafeHdc()), 0);
    const int cxIcon = GetSystemMetrics(SM_CXICON);
    const int cyIcon = GetSystemMetrics(SM_CYICON);
    CRect rect;
    GetClientRect(&rect);
    const int x = (rect.Width() - cxIcon + 1) / 2;
    const int y = (rect.Height() - cyIcon + 1) / 2;
    DrawIcon(dc.GetSafeHdc(), x, y, m_hIcon);
  } else {
    CDialog::OnPaint();
  }
  DrawPreview(IDC_PREVIEW1, 0);
  DrawPreview(IDC_PREVIEW2, 1);
  DrawPreview(IDC_PREVIEW3, 2);
  DrawStrips(g_curSlot);
}

void CMainDlg::OnShowText() { OnPaint(); }

void CMainDlg::OnFont() {
  CFontDialog dialog(&m_logFont, CF_SCREENFONTS | CF_EFFECTS, nullptr, nullptr);
  if (dialog.DoModal() != IDOK) return;
  m_logFont = dialog.m_lf;
  delete m_pFont;
  m_pFont = new CFont;
  m_pFont->CreateFontIndirect(&m_logFont);
  DrawPreview(IDC_PREVIEW1, 0);
  DrawPreview(IDC_PREVIEW2, 1);
  DrawPreview(IDC_PREVIEW3, 2);
}
