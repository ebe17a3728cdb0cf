// State of the platform layer kept in one place, so that tests can inspect
// it (what a handler left behind) and replace the outside world.
#pragma once

#include <functional>

class QWidget;
class ScreenSource;

// What tests and benchmarks set to drive the layer; the program itself never
// touches these, so a shipped run always has the defaults.
struct TestHooks {
  // While set, timers are kept but never fire by themselves: a test runs
  // each tick when it wants one.
  bool holdTimers = false;
  // While set, GlobalAlloc answers null, as when memory runs out.
  bool failGlobalAlloc = false;
  // The desktop the program sees (pointer, pixels, monitors); null: the
  // real one.
  const ScreenSource* screen = nullptr;
  // Called once, from inside the next modal run, right after its window is
  // shown (tests answer nested dialogs with it). Cleared before the call.
  std::function<void(QWidget*)> nextModalHook;
  // Called once, inside the wait for the desktop's color picker, right after
  // its first request (the portal's version) has gone out. Cleared before
  // the call.
  std::function<void()> colorPickPending;
};

struct PlatformState {
  int liveDCs = 0;    // device contexts obtained and not yet released
  int livePens = 0;   // pens created and not yet deleted
  int liveFonts = 0;  // fonts created and not yet deleted
  int liveTimers = 0;
  bool clipboardOpen = false;
  TestHooks test;
};

PlatformState& AfxPlatformState();
