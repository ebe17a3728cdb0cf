/*
 * Shows the IDD_ABOUTBOX template as a dialog, with no handlers beyond CDialog's.
 */
#include "ui/main/about_dlg.h"

#include "res/resource.h"

CAboutDlg::CAboutDlg() : CDialog(IDD_ABOUTBOX) {}

BEGIN_MESSAGE_MAP(CAboutDlg, CDialog)
END_MESSAGE_MAP()
