// Typing a color into a hex box: the slot follows the text keystroke by
// keystroke. The program's own writes of a box raise the same change
// notification; they are told apart by the keyboard focus, which the
// program never leaves in a hex box when it writes one.
#include <string>

#include "color/color_slot.h"
#include "color/hex_notation.h"
#include "color/hsv.h"
#include "res/resource.h"
#include "ui/main/main_dlg.h"

void CMainDlg::OnHexChange() {
  CWnd* focus = CWnd::FromHandle(::GetFocus());
  int slot = -1;
  for (int i = 0; i < SLOT_COUNT; ++i) {
    if (focus != nullptr && focus == GetDlgItem(IDC_HEX_PALETTE1 + i)) {
      slot = i;
      break;
    }
  }
  if (slot < 0) return;

  CheckRadioButton(IDC_RADIO_PALETTE1, IDC_RADIO_TEXT3, IDC_RADIO_PALETTE1 + slot);
  g_curSlot = slot;

  std::string text;
  GetDlgItem(IDC_HEX_PALETTE1 + slot)->GetWindowText(text);
  int red, green, blue;
  ParseHexText(text.c_str(), &red, &green, &blue);
  g_colors[slot] = ColorSlot{red, green, blue};

  int h, s, v;
  RgbToHsv(red, green, blue, &h, &s, &v);
  UpdateSliders(IDC_HEX_PALETTE1 + slot, red, green, blue, h, s, v, 1);
  DrawStrips(slot);
  DrawPreview(IDC_PREVIEW1 + slot % 3, slot % 3);
}
