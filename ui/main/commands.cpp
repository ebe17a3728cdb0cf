// The command buttons: copy (and copy as), always on top, middle color.
#include <string>

#include "color/color_slot.h"
#include "color/css_notation.h"
#include "color/x_color.h"
#include "platform/base/winmsg.h"
#include "platform/data/menu.h"
#include "platform/session/clipboard.h"
#include "platform/session/input.h"
#include "platform/window/drag_drop.h"
#include "platform/window/popup_menu.h"
#include "res/resource.h"
#include "ui/main/main_dlg.h"

// Copies the current slot's box as it stands, typed text included, not the
// stored color.
void CMainDlg::OnCopy() {
  std::string text;
  GetDlgItem(IDC_HEX_PALETTE1 + g_curSlot)->GetWindowText(text);
  CopyText(text);
}

// The copy button's menu offers the current color in the notations of style
// sheets and other programs, each item showing the very text it copies. Any
// other menu asked for is the system menu.
void CMainDlg::OnContextMenu(CWnd* wnd, CPoint point) {
  CWnd* copy = GetDlgItem(IDC_COPY);
  if (wnd != copy) {
    Default();
    return;
  }
  // The color as the preview draws it.
  const ColorSlot& c = g_colors[g_curSlot];
  std::string texts[COLOR_NOTATION_COUNT];
  CMenu menu;
  for (int n = 0; n < COLOR_NOTATION_COUNT; ++n) {
    texts[n] = FormatColor(ColorNotation(n), c.red, c.green, c.blue);
    menu.AppendMenu(MF_STRING, ID_COPY_AS_FIRST + n, texts[n].c_str());
  }
  if (point.x == -1 && point.y == -1) {
    // From the keyboard: under the button.
    RECT r;
    copy->GetWindowRect(&r);
    point = CPoint(r.left, r.bottom);
  }
  const UINT id = TrackPopupMenu(menu, TPM_LEFTALIGN | TPM_RETURNCMD, point.x, point.y, this);
  if (id >= ID_COPY_AS_FIRST && id < UINT(ID_COPY_AS_FIRST + COLOR_NOTATION_COUNT)) {
    CopyText(texts[id - ID_COPY_AS_FIRST]);
  }
}

void CMainDlg::CopyText(const std::string& text) {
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

// A dropped color goes into its slot, which becomes the current one, as
// typing into its box would make it.
void CMainDlg::TakeFocusFromHexBoxes(int slot) {
  CWnd* focus = CWnd::FromHandle(::GetFocus());
  if (focus == nullptr) return;
  for (int s = 0; s < SLOT_COUNT; ++s) {
    if (focus == GetDlgItem(IDC_HEX_PALETTE1 + s)) {
      GetDlgItem(IDC_RADIO_PALETTE1 + slot)->SetFocus();
      return;
    }
  }
}

void CMainDlg::DropColor(int slot, int r, int g, int b) {
  TakeFocusFromHexBoxes(slot);
  g_colors[slot] = ColorSlot{r, g, b};
  CheckRadioButton(IDC_RADIO_PALETTE1, IDC_RADIO_TEXT3, IDC_RADIO_PALETTE1 + slot);
  SelectSlot(slot);
  DrawPreview(IDC_PREVIEW1 + slot % 3, slot % 3);
}

// A press on a preview that turns into a drag carries its background out,
// as a color and as #RRGGBB text.
void CMainDlg::OnParentNotify(UINT event, LPARAM) {
  const int id = HIWORD(event);
  if (LOWORD(event) != WM_LBUTTONDOWN || id < IDC_PREVIEW1 || id > IDC_PREVIEW3) return;
  CWnd* preview = GetDlgItem(id);
  POINT at;
  GetCursorPos(&at);
  if (!DragDetect(preview->GetSafeHwnd(), at)) return;
  const ColorSlot& c = g_colors[id - IDC_PREVIEW1];
  unsigned char bytes[kXColorBytes];
  WriteXColor(c.red, c.green, c.blue, bytes);
  COleDataSource source;
  source.CacheData(RegisterClipboardFormat("application/x-color"),
                   std::string(reinterpret_cast<const char*>(bytes), sizeof bytes));
  source.CacheData(CF_TEXT, FormatColor(ColorNotation::Hex, c.red, c.green, c.blue));
  source.DoDragDrop(DROPEFFECT_COPY);
}
