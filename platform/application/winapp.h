// The application object and process entry.
#pragma once

#include "platform/base/msgmap.h"
#include "platform/window/wnd.h"

class CWinApp : public CCmdTarget {
 public:
  explicit CWinApp(const char* appName = nullptr);
  ~CWinApp() override;

  virtual BOOL InitInstance();
  void OnHelp();

  HICON LoadIcon(UINT id) const;

  CWnd* m_pMainWnd = nullptr;

  DECLARE_MESSAGE_MAP()
};

CWinApp* AfxGetApp();

// Loads string `id` into buffer; returns its length, 0 when there is none.
int LoadString(UINT id, char* buffer, int maxCount);

// Starts the toolkit, calls InitInstance of the application object and
// returns the process exit status. Prints one line and returns non-zero when
// there is no display to run on.
int AfxWinMain(int argc, char** argv);
