// The command buttons: copy, always on top, middle color.
#include <string>

#include "color/color_slot.h"
#include "platform/base/winmsg.h"
#include "platform/session/clipboard.h"
#include "res/resource.h"
#include "ui/main/main_dlg.h"

// Copies the current slot's box as it stands, typed text included, not the
// stored color.
void CMainDlg::OnCopy() {
  std::string text;
  GetDlgItem(IDC_HEX_PALETTE1 + g_curSlot)->GetWindowText(text);
  if (text.empty()) return;
  if (!OpenClipboard(nullptr)) return;
  HGLOBAL block = GlobalAlloc(GMEM_FIXED, text.size() + 1);
  if (block == nullptr) {
    // Leave the previous clipboard content in place.
    CloseClipboard();
    return;
  }
  lstrcpy(static_cast<char*>(GlobalLock(block)), text.c_str());
  GlobalUnlock(block);
  EmptyClipboard();
  // The clipboard owns the block from here on.
  SetClipboardData(CF_TEXT, block);
  CloseClipboard();
}

void CMainDlg::OnTopMost() {
  const bool checked = GetDlgItem(IDC_TOPMOST)->SendMessage(BM_GETCHECK) != 0;
  GetParentOwner()->SetWindowPos(checked ? &CWnd::wndTopMost : &CWnd::wndNoTopMost, 0, 0, 0, 0,
                                 SWP_NOMOVE | SWP_NOSIZE);
}

// Palette 2's background becomes the middle of palettes 1 and 3. Only its
// hex box and preview follow; the scroll bars keep showing what they showed,
// even when palette 2's background is the current slot.
void CMainDlg::OnMidColor() {
  const ColorSlot& first = g_colors[SLOT_PALETTE1];
  const ColorSlot& third = g_colors[SLOT_PALETTE3];
  ColorSlot& middle = g_colors[SLOT_PALETTE2];
  // Truncates: 254 and 255 give 254.
  middle.red = (first.red + third.red) / 2;
  middle.green = (first.green + third.green) / 2;
  middle.blue = (first.blue + third.blue) / 2;
  SetSlotHexText(IDC_HEX_PALETTE2, SLOT_PALETTE2);
  DrawPreview(IDC_PREVIEW2, 1);
}
