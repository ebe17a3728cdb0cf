// Test driver: what it answers from outside the program, by watching the
// application's events, so that the product code carries no test branches.
#pragma once

#include <functional>

class QWidget;

namespace vtest {

// `fn` runs once, inside the next modal run, right after its window is
// shown; an empty `fn` forgets the answer set.
void AnswerNextModalWindow(std::function<void(QWidget*)> fn);
// While held, the windows' timers keep running but their ticks are dropped.
void HoldWindowTimers(bool hold);
// `fn` runs once, inside the next wait of an event loop that blocks (the
// wait for the desktop's color picker once its first request is out); an
// empty `fn` forgets it.
void OnNextBlockingWait(std::function<void()> fn);
// Forgets all of the above.
void ResetEventWatch();

}  // namespace vtest
