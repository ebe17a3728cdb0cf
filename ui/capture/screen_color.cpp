// The screen-color command: runs the capture window and shows the color it
// took in the current slot's controls.
#include "color/color_slot.h"
#include "platform/winmsg.h"
#include "res/resource.h"
#include "ui/capture/capture_dlg.h"
#include "ui/main/main_dlg.h"

void CMainDlg::OnScreenColor() {
  CCaptureDlg capture(nullptr);
  // Kept above other windows while the user looks for a color, so that the
  // captured color can be judged against the previews.
  GetParentOwner()->SetWindowPos(&CWnd::wndTopMost, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  if (capture.DoModal() == IDOK) {
    const int slot = g_curSlot;
    ShowSlot(slot);
    DrawPreview(IDC_PREVIEW1 + slot % 3, slot % 3);
  }
  GetParentOwner()->SetActiveWindow();
  // Back to what the always-on-top check box asks.
  OnTopMost();
}
