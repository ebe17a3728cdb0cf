// Dialogs built from templates and run modally. A modal run nests: a
// handler may run another dialog, which returns when that one ends.
#pragma once

#include "platform/window/wnd.h"

struct DialogTemplate;

class CDialog : public CWnd {
  DECLARE_DYNAMIC(CDialog)

 public:
  explicit CDialog(UINT templateId, CWnd* parent = nullptr);
  ~CDialog() override;

  // Creates the window and its controls, delivers WM_INITDIALOG, shows it
  // and dispatches messages until EndDialog. Returns the end code, or -1
  // when the window could not be created.
  virtual INT_PTR DoModal();
  void EndDialog(int result);

  virtual BOOL OnInitDialog();
  virtual void OnOK();
  virtual void OnCancel();
  void OnPaint();

  UINT TemplateId() const { return m_templateId; }
  bool IsModalRunning() const { return m_running; }

  // Creates the window without a modal run (for tests and tools that drive
  // the dialog from outside), runs OnInitDialog and shows it. Destroy
  // closes it again.
  bool CreateModeless();
  void DestroyWindow();

  DECLARE_MESSAGE_MAP()

 protected:
  // Close and Move of the system menu.
  LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  UINT m_templateId;
  CWnd* m_parent;
  bool m_running = false;
  bool m_ended = false;
  int m_result = 0;
  bool Create();
};
