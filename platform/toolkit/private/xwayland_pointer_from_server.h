// XWayland (seen with sway 1.7 and Xwayland 22.1 on Debian 12): while the
// frozen desktop's unmanaged windows are mapped and the pointer grabbed,
// motion events now and then go missing although the server's pointer
// moves, so the sample would stay where the last event left it. There the
// server is asked too, each time the program samples (FrozenScreen::
// FollowPointer says when its answer counts). Added with the unmanaged
// frozen desktop on XWayland, when the sway suite's XWayland sessions
// (SwayPickTest.*/XWayland, XWaylandScale2, XWaylandTwoOutputs) first
// passed; it makes the pointer two sources that can disagree, which the
// mis-picks still seen there may come from. Private to the platform layer.
#pragma once

class FrozenScreen;

// On XWayland only: `screen` follows the server's pointer from now on.
void FollowServerPointerOnXWayland(FrozenScreen& screen);
