// The application object: runs the main dialog as the whole program.
#pragma once

#include "platform/application/winapp.h"

class CMainApp : public CWinApp {
 public:
  CMainApp();
  BOOL InitInstance() override;

  DECLARE_MESSAGE_MAP()
};

extern CMainApp theApp;
