// The About box, opened from the system menu.
#pragma once

#include "platform/dialog.h"

class CAboutDlg : public CDialog {
 public:
  CAboutDlg();

  DECLARE_MESSAGE_MAP()
};
