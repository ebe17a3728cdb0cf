// The screen-color command: one pick through the platform's screen picker
// (the capture window, over whatever screen the session lets the program
// show), and the color taken shown in the current slot's controls.
#include "color/color_slot.h"
#include "platform/application/winapp.h"
#include "platform/base/winmsg.h"
#include "platform/services/message_box.h"
#include "platform/services/screen_picker.h"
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

// The capture window, run modally; on confirmation it has stored the color
// in the current slot.
bool RunCaptureWindow(COLORREF* color) {
  CCaptureDlg capture(nullptr);
  if (capture.DoModal() != IDOK) return false;
  const ColorSlot& slot = g_colors[g_curSlot];
  *color = RGB(slot.red, slot.green, slot.blue);
  return true;
}

// Says why no color could be taken: a desktop that offers no way to pick
// is told apart from a pick that went wrong. Storing anything would pass a
// black screen read for a color.
void SayPickFailed(CWnd* owner, bool noPicker) {
  char text[512];
  if (LoadString(noPicker ? IDS_SCREEN_UNREADABLE : IDS_SCREEN_PICK_FAILED, text, sizeof text) > 0) {
    MessageBox(owner->GetSafeHwnd(), text, nullptr, MB_OK | MB_ICONEXCLAMATION);
  }
}

}  // namespace

void CMainDlg::OnScreenColor() {
  // Kept above other windows while the user looks for a color, so that the
  // captured color can be judged against the previews.
  GetParentOwner()->SetWindowPos(&CWnd::wndTopMost, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  const WaitTexts wait;
  const ScreenPickResult pick =
      MakeScreenPicker(GetParentOwner()->GetSafeHwnd(), &wait.texts, RunCaptureWindow)->Pick();
  if (pick.end == SCREENPICK_COLOR) {
    const int slot = g_curSlot;
    g_colors[slot] = ColorSlot{GetRValue(pick.color), GetGValue(pick.color), GetBValue(pick.color)};
    ShowSlot(slot);
    DrawPreview(IDC_PREVIEW1 + slot % 3, slot % 3);
  } else if (pick.end == SCREENPICK_FAILED) {
    SayPickFailed(GetParentOwner(), pick.noPicker);
  }
  GetParentOwner()->SetActiveWindow();
  // Back to what the always-on-top check box asks.
  OnTopMost();
}
