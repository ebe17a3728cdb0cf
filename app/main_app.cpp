#include "app/main_app.h"

#include "res/resources.h"
#include "ui/main/main_dlg.h"

BEGIN_MESSAGE_MAP(CMainApp, CWinApp)
ON_COMMAND(ID_HELP, &CWinApp::OnHelp)
END_MESSAGE_MAP()

CMainApp::CMainApp() : CWinApp(nullptr) {}

BOOL CMainApp::InitInstance() {
  AfxEnableControlContainer();
  CMainDlg dlg;
  m_pMainWnd = &dlg;
  dlg.DoModal();
  m_pMainWnd = nullptr;
  // The dialog was the whole program: end the process instead of entering
  // the framework's own message loop.
  return FALSE;
}
