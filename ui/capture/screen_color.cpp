// The screen-color command: runs the capture window, where the program
// cannot read the screen (a Wayland desktop) over the desktop frozen in a
// screenshot, or where there is none lets the desktop pick; and shows the
// color taken in the current slot's controls.
#include "color/color_slot.h"
#include "platform/application/winapp.h"
#include "platform/base/winmsg.h"
#include "platform/services/message_box.h"
#include "platform/services/portal_color_pick.h"
#include "platform/services/portal_screenshot.h"
#include "platform/session/screen_access.h"
#include "res/resource.h"
#include "ui/capture/capture_dlg.h"
#include "ui/main/main_dlg.h"

namespace {

// What the program says while the desktop has not answered.
struct WaitTexts {
  char text[256];
  char cancel[64];
  DesktopWaitTexts texts;
  WaitTexts() : text(), cancel(), texts{text, cancel} {
    LoadString(IDS_DESKTOP_WAIT, text, sizeof text);
    LoadString(IDS_DESKTOP_WAIT_CANCEL, cancel, sizeof cancel);
  }
};

// Asks the desktop's own color picker; true when it gave a color, which is
// then in the current slot. Says so when the desktop cannot pick at all, or
// when the pick failed.
bool PickThroughDesktop(CWnd* owner, const DesktopWaitTexts* wait) {
  const ScreenColorPick pick = PickScreenColor(owner->GetSafeHwnd(), wait);
  const int result = pick.result;
  if (result == PICKCOLOR_PICKED) {
    ColorSlot& slot = g_colors[g_curSlot];
    slot.red = GetRValue(pick.color);
    slot.green = GetGValue(pick.color);
    slot.blue = GetBValue(pick.color);
    return true;
  }
  if (result != PICKCOLOR_CANCELLED) {
    // Storing anything here would pass a black screen read for a color.
    // A desktop without a picker is told apart from a pick that went wrong.
    const bool noPicker = result == PICKCOLOR_NO_PORTAL || result == PICKCOLOR_UNSUPPORTED;
    char text[512];
    if (LoadString(noPicker ? IDS_SCREEN_UNREADABLE : IDS_SCREEN_PICK_FAILED, text, sizeof text) > 0) {
      MessageBox(owner->GetSafeHwnd(), text, nullptr, MB_OK | MB_ICONEXCLAMATION);
    }
  }
  return false;
}

}  // namespace

void CMainDlg::OnScreenColor() {
  CCaptureDlg capture(nullptr);
  // Kept above other windows while the user looks for a color, so that the
  // captured color can be judged against the previews.
  GetParentOwner()->SetWindowPos(&CWnd::wndTopMost, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  bool taken;
  if (IsScreenReadable()) {
    taken = capture.DoModal() == IDOK;
  } else {
    // The capture window over a screenshot; where the desktop gives none
    // (or one that cannot be shown as it was), its own picker. A user who
    // cancelled or gave up is asked nothing more.
    const WaitTexts wait;
    const int frozen = FreezeDesktop(GetParentOwner()->GetSafeHwnd(), &wait.texts);
    if (frozen == FREEZE_SHOWN) {
      taken = capture.DoModal() == IDOK;
      ThawDesktop();
    } else {
      taken = frozen != FREEZE_CANCELLED && PickThroughDesktop(GetParentOwner(), &wait.texts);
    }
  }
  if (taken) {
    const int slot = g_curSlot;
    ShowSlot(slot);
    DrawPreview(IDC_PREVIEW1 + slot % 3, slot % 3);
  }
  GetParentOwner()->SetActiveWindow();
  // Back to what the always-on-top check box asks.
  OnTopMost();
}
