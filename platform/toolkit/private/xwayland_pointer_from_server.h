// XWayland (seen with sway 1.7, GNOME Shell 43 and KWin 5.27, Xwayland 22.1,
// on Debian 12): while the frozen desktop is up, motion events now and then
// go missing although the server's pointer moves, so a sample that followed
// them stays where the last event left it. There the server alone says
// where the pointer is, asked each time the program samples; motion events
// only make it sample. Without it, 3 of the sway suite's 14 XWayland tests
// failed in one run ("pick 17 at 694, 305: not shown" in
// XWayland/SwayApproachedPicksTest.*/Scale1 and Scale2, "0 pixels of ... on
// the screen" in SwayPickTest.PicksReadTheExactDevicePixelEverywhere/
// XWaylandScale2). Private to the platform layer.
#pragma once

class FrozenScreen;

// On XWayland only: `screen` follows the server's pointer from now on, and
// no other source.
void FollowServerPointerOnXWayland(FrozenScreen& screen);
