// The About box, opened from the system menu.
#pragma once

#include "platform/dialogs/dialog.h"

class CAboutDlg : public CDialog {
 public:
  CAboutDlg();

  DECLARE_MESSAGE_MAP()
};
