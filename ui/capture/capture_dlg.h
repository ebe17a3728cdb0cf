// The capture window: while it runs it follows the mouse, shows the pixel
// under the cursor with its values and a magnified neighbourhood, and on
// confirmation stores that color into the current slot.
#pragma once

#include "platform/dialogs/dialog.h"

class CCaptureDlg : public CDialog {
  DECLARE_DYNAMIC(CCaptureDlg)

 public:
  explicit CCaptureDlg(CWnd* parent = nullptr);
  ~CCaptureDlg() override;

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;

  void OnTimer(UINT_PTR id);
  void OnLButtonUp(UINT flags, CPoint point);
  void OnRButtonUp(UINT flags, CPoint point);
  void OnKeyDown(UINT key, UINT repeat, UINT flags);
  // Enter or Space: the pixel under the pointer now, then OnOK.
  void OnEnter();

  DECLARE_MESSAGE_MAP()

 private:
  // The color sampled at the latest tick, black until the first.
  int m_red;
  int m_green;
  int m_blue;
};
