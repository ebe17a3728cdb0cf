#include "ui/capture/capture_geometry.h"

void CalcCaptureDlgPos(int cursorX, const RECT& screen, const RECT& dlg, int* x, int* y) {
  const int screenWidth = screen.right - screen.left;
  const int screenHeight = screen.bottom - screen.top;
  const int dlgWidth = dlg.right - dlg.left;
  const int dlgHeight = dlg.bottom - dlg.top;
  const int centre = cursorX < screenWidth / 2 ? 3 * (screenWidth / 4) : screenWidth / 4;
  *x = centre - dlgWidth / 2;
  *y = (screenHeight - dlgHeight) / 2;
}

void CalcCaptureDlgPosOnMonitor(const POINT& cursor, const RECT& monitor, const RECT& dlg, int* x, int* y) {
  const RECT atOrigin{0, 0, monitor.right - monitor.left, monitor.bottom - monitor.top};
  CalcCaptureDlgPos(cursor.x - monitor.left, atOrigin, dlg, x, y);
  *x += monitor.left;
  *y += monitor.top;
}

void CalcZoomCenter(const POINT& cursor, const RECT& screen, int* cx, int* cy) {
  int x = cursor.x;
  if (x < kZoomRadius) x = kZoomRadius;
  if (x + kZoomRadius + 1 > screen.right) x = screen.right - (kZoomRadius + 1);
  int y = cursor.y;
  if (y < kZoomRadius) y = kZoomRadius;
  if (y + kZoomRadius + 1 > screen.bottom) y = screen.bottom - (kZoomRadius + 1);
  *cx = x;
  *cy = y;
}

void CalcZoomMarker(const POINT& cursor, const POINT& center, int* left, int* top, int* right, int* bottom) {
  const int i = cursor.x - center.x + kZoomRadius;
  const int j = cursor.y - center.y + kZoomRadius;
  *left = kZoomFactor * i;
  *top = kZoomFactor * j;
  *right = *left + kZoomFactor - 1;
  *bottom = *top + kZoomFactor - 1;
}
