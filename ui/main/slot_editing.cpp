// Selecting a slot with its radio button and editing it with the RGB and
// HSV scroll bars. The bars' positions are the working copy of the color.
#include "color/color_slot.h"
#include "color/hsv.h"
#include "platform/base/winmsg.h"
#include "res/resource.h"
#include "ui/main/main_dlg.h"

void CMainDlg::ShowSlot(int slot) {
  const int r = g_colors[slot].red;
  const int g = g_colors[slot].green;
  const int b = g_colors[slot].blue;
  int h, s, v;
  RgbToHsv(r, g, b, &h, &s, &v);
  UpdateSliders(IDC_HEX_PALETTE1 + slot, r, g, b, h, s, v, 0);
  DrawStrips(slot);
}

void CMainDlg::SelectSlot(int slot) {
  ShowSlot(slot);
  g_curSlot = slot;
}

void CMainDlg::OnPalette1() { SelectSlot(SLOT_PALETTE1); }
void CMainDlg::OnPalette2() { SelectSlot(SLOT_PALETTE2); }
void CMainDlg::OnPalette3() { SelectSlot(SLOT_PALETTE3); }
void CMainDlg::OnText1() { SelectSlot(SLOT_TEXT1); }
void CMainDlg::OnText2() { SelectSlot(SLOT_TEXT2); }
void CMainDlg::OnText3() { SelectSlot(SLOT_TEXT3); }

void CMainDlg::OnHScroll(UINT code, UINT thumbPos, CScrollBar* scrollBar) {
  if (scrollBar == nullptr) return;
  int p = scrollBar->GetScrollPos(SB_CTL);

  // The hex box write below must not count as typing. A bar worked from
  // the keyboard has the focus itself, so no hex box has it, and keeps it
  // for the next key.
  if (::GetFocus() != scrollBar->GetSafeHwnd()) GetDlgItem(IDC_RADIO_PALETTE1 + g_curSlot)->SetFocus();

  if (code == SB_LINELEFT) {
    p -= 1;
  } else if (code == SB_PAGELEFT) {
    p -= 8;
  }
  if (p < 0) p = 0;
  if (code == SB_LINERIGHT) {
    p += 1;
  } else if (code == SB_PAGERIGHT) {
    p += 8;
  }
  if (p > 255) p = 255;
  if (code == SB_THUMBTRACK) p = int(thumbPos);
  // Home and End on a focused bar.
  if (code == SB_LEFT) p = 0;
  if (code == SB_RIGHT) p = 255;
  scrollBar->SetScrollPos(SB_CTL, p, TRUE);

  int r = GetDlgItem(IDC_SB_RED)->GetScrollPos(SB_CTL);
  int g = GetDlgItem(IDC_SB_GREEN)->GetScrollPos(SB_CTL);
  int b = GetDlgItem(IDC_SB_BLUE)->GetScrollPos(SB_CTL);
  int h = GetDlgItem(IDC_SB_HUE)->GetScrollPos(SB_CTL);
  int s = GetDlgItem(IDC_SB_SAT)->GetScrollPos(SB_CTL);
  int v = GetDlgItem(IDC_SB_VAL)->GetScrollPos(SB_CTL);

  const int id = scrollBar->GetDlgCtrlID();
  if (id == IDC_SB_HUE || id == IDC_SB_SAT || id == IDC_SB_VAL) {
    HsvToRgb(h, s, v, &r, &g, &b);
    GetDlgItem(IDC_SB_RED)->SetScrollPos(SB_CTL, r, TRUE);
    GetDlgItem(IDC_SB_GREEN)->SetScrollPos(SB_CTL, g, TRUE);
    GetDlgItem(IDC_SB_BLUE)->SetScrollPos(SB_CTL, b, TRUE);
  } else {
    RgbToHsv(r, g, b, &h, &s, &v);
    GetDlgItem(IDC_SB_HUE)->SetScrollPos(SB_CTL, h, TRUE);
    GetDlgItem(IDC_SB_SAT)->SetScrollPos(SB_CTL, s, TRUE);
    GetDlgItem(IDC_SB_VAL)->SetScrollPos(SB_CTL, v, TRUE);
  }

  // The first checked radio button names the slot. The group always has
  // one; without it nothing is written.
  int slot = -1;
  static const int kRadios[] = {IDC_RADIO_PALETTE1, IDC_RADIO_PALETTE2, IDC_RADIO_PALETTE3,
                                IDC_RADIO_TEXT1,    IDC_RADIO_TEXT2,    IDC_RADIO_TEXT3};
  for (int i = 0; i < SLOT_COUNT; ++i) {
    if (GetDlgItem(kRadios[i])->SendMessage(BM_GETCHECK) != 0) {
      slot = i;
      break;
    }
  }
  if (slot >= 0) {
    UpdateSliders(IDC_HEX_PALETTE1 + slot, r, g, b, h, s, v, 0);
    g_colors[slot] = ColorSlot{r, g, b};
    DrawPreview(IDC_PREVIEW1 + slot % 3, slot % 3);
    DrawStrips(slot);
  }

  CDialog::OnHScroll(code, thumbPos, scrollBar);
}
