// The capture window: while it runs it follows the mouse, shows the pixel
// under the cursor with its values and a magnified neighbourhood, and on
// confirmation stores that color into the current slot. It samples on a
// timer for a still pointer and at the pointer's pace when it moves.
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

  // IDT_CAPTURE samples; IDT_CAPTURE_FRAME ends a display frame after a
  // motion sample, taking the motion that came during it.
  void OnTimer(UINT_PTR id);
  // Samples at once when no motion sample was taken this frame, else once
  // the frame ends.
  void OnMouseMove(UINT flags, CPoint point);
  void OnLButtonUp(UINT flags, CPoint point);
  void OnRButtonUp(UINT flags, CPoint point);
  void OnKeyDown(UINT key, UINT repeat, UINT flags);
  // Enter or Space: the pixel under the pointer now, then OnOK.
  void OnEnter();

  DECLARE_MESSAGE_MAP()

 private:
  // The pointer, the swatch, the labels, the magnifier and the window's
  // place, as they are now.
  void Sample();
  // The window's place: off the cursor, on the monitor it is on.
  void MoveOutOfTheWay(const POINT& cursor, const RECT& screen);
  // The sample's channels and the cursor's position in the labels.
  void ShowValues(const POINT& cursor);
  // The cursor's block outlined in the magnifier centred on `center`.
  void DrawZoomMarker(CDC* zoomDC, const POINT& cursor, const POINT& center);
  // A display frame of the window's screen in milliseconds, rounded up.
  UINT FrameInterval();

  // The color of the latest sample, black until the first.
  int m_red;
  int m_green;
  int m_blue;
  // A frame that began with a motion sample runs; the pointer moved since.
  bool m_inFrame;
  bool m_movedInFrame;
};
