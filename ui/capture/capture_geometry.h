// Where the capture window stands and what its magnifier shows: integer
// functions of the cursor, the screen and the window, in screen pixels.
// Every division truncates toward zero.
#pragma once

#include "platform/base/wintypes.h"

// The magnifier shows a square of kZoomSpan x kZoomSpan screen pixels, each
// as a block of kZoomFactor x kZoomFactor.
constexpr int kZoomRadius = 8;
constexpr int kZoomSpan = 2 * kZoomRadius + 1;
constexpr int kZoomFactor = 12;
constexpr int kZoomImage = kZoomSpan * kZoomFactor;

// Top-left corner (x, y) for a capture window of rectangle `dlg`: centred on
// the middle of the half of `screen` that does not hold the cursor (a cursor
// exactly at the middle counts as the right half) and centred vertically.
// The middle of the right half is 3 * (width / 4), quarter first. The
// screen's own left and top are not added.
void CalcCaptureDlgPos(int cursorX, const RECT& screen, const RECT& dlg, int* x, int* y);

// The same rule on one monitor of a larger screen: the cursor's position and
// the result are taken relative to the monitor's top-left corner, so the
// window stands in the other half of the monitor under the cursor.
void CalcCaptureDlgPosOnMonitor(const POINT& cursor, const RECT& monitor, const RECT& dlg, int* x, int* y);

// Where the capture window stands: the rule above on the monitor, unchanged
// where the window fits there without covering the cursor's pixel. Where
// the rule would put it past the monitor's edge or over the cursor, it is
// moved inside the monitor, and where held inside it would cover the
// cursor, above the cursor, else below it. A window larger than its monitor
// is held to the monitor's left or top edge, and still above or below the
// cursor where the monitor leaves room for that.
void CalcCaptureDlgPlacement(const POINT& cursor, const RECT& monitor, const RECT& dlg, int* x, int* y);

// Centre (cx, cy) of the square the magnifier shows: the cursor, moved in
// so that the square lies on the screen. The lower bound (8) is applied
// before the upper one (right - 9, bottom - 9), so on a screen smaller than
// the square the upper one wins.
void CalcZoomCenter(const POINT& cursor, const RECT& screen, int* cx, int* cy);

// Border of the block that shows the cursor's own pixel, in the magnifier's
// client coordinates: right = left + 11 and bottom = top + 11 are its last
// column and row. It lies outside the image when the cursor is off the
// screen.
void CalcZoomMarker(const POINT& cursor, const POINT& center, int* left, int* top, int* right, int* bottom);
