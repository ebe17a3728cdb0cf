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

namespace {

// `value` held within [low, high]; the low bound wins when they cross.
int Hold(int value, int low, int high) {
  return value > high ? (high < low ? low : high) : (value < low ? low : value);
}

}  // namespace

void CalcCaptureDlgPlacement(const POINT& cursor, const RECT& monitor, const RECT& dlg, int* x, int* y) {
  const int width = dlg.right - dlg.left, height = dlg.bottom - dlg.top;
  int ruleX, ruleY;
  CalcCaptureDlgPosOnMonitor(cursor, monitor, dlg, &ruleX, &ruleY);
  // Inside the monitor; on an axis where the window is larger than the
  // monitor, at its low edge, the most of it that can be on the monitor.
  auto along = [](int p, int size, int low, int high) {
    return size > high - low ? p == low : p >= low && p + size <= high;
  };
  auto inside = [&](int px, int py) {
    return along(px, width, monitor.left, monitor.right) && along(py, height, monitor.top, monitor.bottom);
  };
  auto covers = [&](int px, int py) {
    return cursor.x >= px && cursor.x < px + width && cursor.y >= py && cursor.y < py + height;
  };
  auto place = [&](int px, int py) {
    if (!inside(px, py) || covers(px, py)) return false;
    *x = px;
    *y = py;
    return true;
  };
  if (place(ruleX, ruleY)) return;
  // Held inside the monitor.
  const int heldX = Hold(ruleX, monitor.left, monitor.right - width);
  const int heldY = Hold(ruleY, monitor.top, monitor.bottom - height);
  if (place(heldX, heldY)) return;
  // Held inside, it covers the cursor only when it is wider than the half of
  // the monitor the rule chose, so there is no room beside the cursor
  // either: above it, else below it.
  if (place(heldX, Hold(ruleY, monitor.top, cursor.y - height))) return;
  if (place(heldX, Hold(ruleY, cursor.y + 1, monitor.bottom - height))) return;
  *x = heldX;
  *y = heldY;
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
