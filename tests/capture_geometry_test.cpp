// Where the capture window stands, which square the magnifier shows and
// where its marker goes.
#include "ui/capture/capture_geometry.h"

#include <gtest/gtest.h>

#include <ostream>

namespace {

// Position with both coordinates compared at once, so a row needs one EXPECT_EQ for a window
// corner or a magnifier centre. The defaulted comparison takes in each field, so one added here
// would count too.
struct Pair {
  int x, y;
  bool operator==(const Pair&) const = default;
};
// googletest finds this by argument lookup, so it must stay in the namespace of Pair; without it a
// failure would print raw bytes instead of coordinates.
std::ostream& operator<<(std::ostream& os, const Pair& p) { return os << "(" << p.x << ", " << p.y << ")"; }

struct Box {
  int left, top, right, bottom;
  bool operator==(const Box&) const = default;
};
std::ostream& operator<<(std::ostream& os, const Box& b) {
  return os << "(" << b.left << ", " << b.top << ", " << b.right << ", " << b.bottom << ")";
}

// Gives the corner that centres the window on the three-quarter line when the cursor is in the
// left half, and on the quarter line otherwise. For 1366 wide and a 385 x 281 window: 3 * (1366 /
// 4) - 385 / 2 = 1023 - 192 = 831, and (768 - 281) / 2 = 243 down.
Pair Placement(int cursorX, RECT screen, RECT dlg) {
  // No row expects -999, so an output the function leaves unwritten fails the comparison.
  Pair p{-999, -999};
  CalcCaptureDlgPos(cursorX, screen, dlg, &p.x, &p.y);
  return p;
}

Pair Centre(POINT cursor, RECT screen) {
  Pair c{-999, -999};
  CalcZoomCenter(cursor, screen, &c.x, &c.y);
  return c;
}

// Edges of the cursor pixel's block inside the magnified image. Blocks start 12 apart but are 11
// wide, so right is left + 11.
Box Marker(POINT cursor, POINT centre) {
  Box b{-999, -999, -999, -999};
  CalcZoomMarker(cursor, centre, &b.left, &b.top, &b.right, &b.bottom);
  return b;
}

}  // namespace

TEST(CaptureGeometry, PlacesTheWindowInTheHalfWithoutTheCursor) {
  struct Row {
    const char* name;
    int cursorX;
    RECT screen;
    RECT dlg;
    Pair expected;
  };
  // The order of the integer divisions matters in these numbers: 3 * 1366 / 4 would be 1024 and
  // move the first row by one pixel.
  const Row rows[] = {
      {"1366 wide, left of the middle: right half, quarter taken before tripling",
       682,
       {0, 0, 1366, 768},
       {0, 0, 385, 281},
       {831, 243}},
      {"1366 wide, exactly at the middle counts as the right half",
       683,
       {0, 0, 1366, 768},
       {0, 0, 385, 281},
       {149, 243}},
      {"1920 wide, cursor far left", 100, {0, 0, 1920, 1080}, {0, 0, 400, 300}, {1240, 390}},
      {"1920 wide, cursor at the middle", 960, {0, 0, 1920, 1080}, {0, 0, 400, 300}, {280, 390}},
      {"only the dialog's size matters, not where it stands",
       100,
       {0, 0, 1920, 1080},
       {500, 700, 900, 1000},
       {1240, 390}},
      {"a dialog taller than the screen: the top truncates toward zero",
       0,
       {0, 0, 800, 100},
       {0, 0, 200, 151},
       {500, -25}},
      {"a cursor left of the screen counts as the left half", -40, {0, 0, 1920, 1080}, {0, 0, 400, 300}, {1240, 390}},
      {"a cursor right of the screen counts as the right half", 2500, {0, 0, 1920, 1080}, {0, 0, 400, 300}, {280, 390}},
      {"an empty screen", 0, {0, 0, 0, 0}, {0, 0, 400, 300}, {-200, -150}},
  };
  for (const Row& r : rows) {
    EXPECT_EQ(Placement(r.cursorX, r.screen, r.dlg), r.expected) << r.name;
  }
}

TEST(CaptureGeometry, PlacesTheWindowOnTheMonitorUnderTheCursor) {
  struct Row {
    const char* name;
    POINT cursor;
    RECT monitor;
    Pair expected;
  };
  // Two monitors: a primary on the right, away from the origin, and a lower
  // one on the left; a 400 x 300 window.
  const RECT primary{1280, 0, 2400, 900}, left{0, 100, 1280, 1124};
  const RECT dlg{0, 0, 400, 300};
  // Expected values are left as sums to show their parts: monitor edge, quarter or three quarters
  // of its width, half the window. For the left monitor the top is 100 + (1024 - 300) / 2 = 462,
  // so the monitor's own offset counts on both axes.
  const Row rows[] = {
      {"left half of the primary: its right half", {1300, 50}, primary, {1280 + 3 * (1120 / 4) - 200, 300}},
      {"right half of the primary: its left half", {2399, 899}, primary, {1280 + 1120 / 4 - 200, 300}},
      {"the primary's middle counts as its right half", {1280 + 560, 10}, primary, {1280 + 280 - 200, 300}},
      {"one pixel left of the primary's middle", {1280 + 559, 10}, primary, {1280 + 840 - 200, 300}},
      {"left monitor, left half: its right half, its own top", {0, 100}, left, {960 - 200, 100 + 362}},
      {"left monitor, right edge", {1279, 1123}, left, {320 - 200, 100 + 362}},
      {"a monitor at the origin gives what the whole-screen rule gives", {100, 5}, {0, 0, 1920, 1080}, {1240, 390}},
      {"a monitor left of and above the origin", {-100, -50}, {-1920, -1080, 0, 0}, {-1920 + 280, -1080 + 390}},
  };
  for (const Row& r : rows) {
    Pair p{-999, -999};
    CalcCaptureDlgPosOnMonitor(r.cursor, r.monitor, dlg, &p.x, &p.y);
    EXPECT_EQ(p, r.expected) << r.name;
  }
}

TEST(CaptureGeometry, StandsWhollyOnTheMonitorAndNeverOverTheCursor) {
  struct Row {
    const char* name;
    POINT cursor;
    RECT monitor;
    RECT dlg;
    Pair expected;
  };
  const RECT fullHd{0, 0, 1920, 1080}, small{0, 0, 800, 600}, second{1280, 0, 2560, 1024};
  // The rows go through the choices in order: the rule's place, that place pushed inside the
  // monitor, then above the cursor, then below. With the cursor at (400, 300) a 500 wide window
  // has no room on either side, and 300 - 300 = 0 just fits above. One pixel higher the top would
  // be -1, so the window goes below, at 299 + 1 = 300.
  const Row rows[] = {
      // Where the window fits, the rule's own place.
      {"fits: the rule", {100, 5}, fullHd, {0, 0, 400, 300}, {1240, 390}},
      {"fits on a second monitor: the rule", {2559, 1023}, second, {0, 0, 400, 300}, {1280 + 320 - 200, 362}},
      // Wider than half an 800 x 600 monitor: the rule puts it past an edge.
      {"past the right edge: held inside", {100, 300}, small, {0, 0, 500, 300}, {300, 150}},
      {"past the left edge: held inside, clear of the cursor", {450, 300}, small, {0, 0, 420, 300}, {0, 150}},
      {"held inside it would cover the cursor, no room beside it: above it",
       {400, 300},
       small,
       {0, 0, 500, 300},
       {0, 0}},
      {"no room beside or above: below it", {400, 299}, small, {0, 0, 500, 300}, {0, 300}},
      // A window at scale 2 on a 1280-pixel monitor, as in the wild: the
      // rule gives x = -132.
      {"wider than half the monitor at scale 2, clear of the cursor",
       {1000, 500},
       {0, 0, 1280, 1024},
       {0, 0, 904, 502},
       {0, 261}},
      {"wider than half the monitor at scale 2, over the cursor: below it",
       {700, 500},
       {0, 0, 1280, 1024},
       {0, 0, 904, 502},
       {0, 501}},
      {"taller than the monitor: held to its top", {700, 50}, {0, 0, 800, 100}, {0, 0, 300, 151}, {50, 0}},
      // Scale 3 on a 1120 x 900 monitor: wider than the monitor, held to its
      // left edge, and above or below the cursor all the same.
      {"wider than the monitor: above the cursor", {2000, 800}, {1280, 0, 2400, 900}, {0, 0, 1356, 753}, {1280, 47}},
      {"wider than the monitor: below the cursor", {2000, 100}, {1280, 0, 2400, 900}, {0, 0, 1356, 753}, {1280, 101}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    Pair p{-999, -999};
    CalcCaptureDlgPlacement(r.cursor, r.monitor, r.dlg, &p.x, &p.y);
    EXPECT_EQ(p, r.expected);
    const int w = r.dlg.right - r.dlg.left, h = r.dlg.bottom - r.dlg.top;
    const bool fits = w <= r.monitor.right - r.monitor.left && h <= r.monitor.bottom - r.monitor.top;
    // A window larger than its monitor cannot lie wholly on it, so those rows check only the
    // expected corner.
    if (!fits) continue;
    // Right and bottom are exclusive, so a window may end exactly on them: top 300 and height 300
    // fill a 600 high monitor to its edge.
    EXPECT_TRUE(p.x >= r.monitor.left && p.y >= r.monitor.top && p.x + w <= r.monitor.right &&
                p.y + h <= r.monitor.bottom);
    // The window covers x to x + w - 1 and y to y + h - 1. One that ends at the cursor's row, such
    // as top 0 and height 300 with the cursor at 300, therefore does not cover it.
    EXPECT_FALSE(r.cursor.x >= p.x && r.cursor.x < p.x + w && r.cursor.y >= p.y && r.cursor.y < p.y + h);
  }
}

TEST(CaptureGeometry, KeepsTheMagnifiedSquareOnTheScreenAndMarksTheCursor) {
  struct Row {
    const char* name;
    POINT cursor;
    RECT screen;
    Pair centre;
    Box marker;
  };
  const RECT hd{0, 0, 1920, 1080};
  // The square is 17 pixels wide, the centre with 8 on each side, so the centre is held between
  // left + 8 and right - 9: 1919 becomes 1911. The marker starts at (cursor - centre + 8) * 12,
  // here 16 * 12 = 192. On a screen 10 wide the bounds cross, 8 against 1, and the upper one is
  // applied last.
  const Row rows[] = {
      {"well inside: the middle block", {500, 500}, hd, {500, 500}, {96, 96, 107, 107}},
      {"top-left corner", {0, 0}, hd, {8, 8}, {0, 0, 11, 11}},
      {"near the left edge only", {7, 9}, hd, {8, 9}, {84, 96, 95, 107}},
      {"first pixel with a full square to its left", {8, 8}, hd, {8, 8}, {96, 96, 107, 107}},
      {"bottom-right corner", {1919, 1079}, hd, {1911, 1071}, {192, 192, 203, 203}},
      {"last pixel with a full square to its right", {1910, 1070}, hd, {1910, 1070}, {96, 96, 107, 107}},
      {"off the screen to the left and below: block outside the image",
       {-30, 2000},
       hd,
       {8, 1071},
       {-360, 11244, -349, 11255}},
      {"a screen narrower than the square: the upper bound wins", {3, 3}, {0, 0, 10, 12}, {1, 3}, {120, 96, 131, 107}},
  };
  for (const Row& r : rows) {
    const Pair centre = Centre(r.cursor, r.screen);
    EXPECT_EQ(centre, r.centre) << r.name;
    // The marker is worked out from the computed centre, as the two functions are used in
    // sequence, so a wrong centre can fail both checks of a row.
    EXPECT_EQ(Marker(r.cursor, POINT{centre.x, centre.y}), r.marker) << r.name;
  }
}
