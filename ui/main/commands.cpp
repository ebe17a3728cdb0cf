// The command buttons: copy, always on top, middle color.
#include "platform/winmsg.h"
#include "res/resource.h"
#include "ui/main/main_dlg.h"

void CMainDlg::OnTopMost() {
  const bool checked = GetDlgItem(IDC_TOPMOST)->SendMessage(BM_GETCHECK) != 0;
  GetParentOwner()->SetWindowPos(checked ? &CWnd::wndTopMost : &CWnd::wndNoTopMost, 0, 0, 0, 0,
                                 SWP_NOMOVE | SWP_NOSIZE);
}
