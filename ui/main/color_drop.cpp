// Colors dropped on the main dialog from other programs (or its own
// previews): on a preview, that palette's background; on a hex box or its
// radio button, that slot.
#include <string>

#include "color/color_slot.h"
#include "color/css_notation.h"
#include "color/x_color.h"
#include "platform/application/winapp.h"
#include "platform/services/message_box.h"
#include "res/resource.h"
#include "ui/main/main_dlg.h"

namespace {

UINT ColorFormat() {
  static const UINT format = RegisterClipboardFormat("application/x-color");
  return format;
}

}  // namespace

void CMainDlg::RegisterDropTargets() {
  for (int p = 0; p < 3; ++p) Register(GetDlgItem(IDC_PREVIEW1 + p));
  for (int s = 0; s < SLOT_COUNT; ++s) {
    Register(GetDlgItem(IDC_HEX_PALETTE1 + s));
    Register(GetDlgItem(IDC_RADIO_PALETTE1 + s));
  }
}

int CMainDlg::DropSlotOf(CWnd* wnd) {
  if (wnd == nullptr) return -1;
  const int id = wnd->GetDlgCtrlID();
  if (id >= IDC_PREVIEW1 && id <= IDC_PREVIEW3) return id - IDC_PREVIEW1;  // the palette's background
  if (id >= IDC_HEX_PALETTE1 && id <= IDC_HEX_TEXT3) return id - IDC_HEX_PALETTE1;
  if (id >= IDC_RADIO_PALETTE1 && id <= IDC_RADIO_TEXT3) return id - IDC_RADIO_PALETTE1;
  return -1;
}

// Bytes of another size are no color (a name such as "lime" among them);
// the drag may still carry the color as text.
ColorText CMainDlg::DroppedColor(COleDataObject* data, int* r, int* g, int* b) {
  std::string bytes;
  bool opaque = false;
  if (data->GetData(ColorFormat(), &bytes) &&
      ReadXColor(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), r, g, b, &opaque)) {
    return opaque ? ColorText::Color : ColorText::Translucent;
  }
  if (!data->GetData(CF_TEXT, &bytes)) return ColorText::NoColor;
  return ReadColorText(bytes, r, g, b);
}

// A translucent color is taken over a target, so that its drop can say why
// it changes nothing.
DROPEFFECT CMainDlg::OnDragOver(CWnd* wnd, COleDataObject* data, DWORD, CPoint) {
  int r, g, b;
  return DropSlotOf(wnd) >= 0 && DroppedColor(data, &r, &g, &b) != ColorText::NoColor ? DROPEFFECT_COPY
                                                                                       : DROPEFFECT_NONE;
}

BOOL CMainDlg::OnDrop(CWnd* wnd, COleDataObject* data, DROPEFFECT, CPoint) {
  const int slot = DropSlotOf(wnd);
  if (slot < 0) return FALSE;
  int r, g, b;
  switch (DroppedColor(data, &r, &g, &b)) {
    case ColorText::Color: DropColor(slot, r, g, b); return TRUE;
    case ColorText::Translucent: {
      char text[512];
      if (LoadString(IDS_DROP_TRANSLUCENT, text, sizeof text) > 0) {
        MessageBox(GetSafeHwnd(), text, nullptr, MB_OK | MB_ICONINFORMATION);
      }
      return FALSE;
    }
    case ColorText::NoColor: return FALSE;
  }
  return FALSE;
}
