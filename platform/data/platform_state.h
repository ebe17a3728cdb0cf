// State of the platform layer kept in one place, so that tests can inspect
// it (what a handler left behind) and replace the outside world.
#pragma once

#include <functional>

class FrozenScreen;
class QMimeData;
class ScreenSource;

// What tests and benchmarks set to drive the layer; the program itself never
// touches these, so a shipped run always has the defaults.
struct TestHooks {
  // While set, GlobalAlloc answers null, as when memory runs out.
  bool failGlobalAlloc = false;
  // The desktop the program sees (pointer, pixels, monitors); null: the
  // real one.
  const ScreenSource* screen = nullptr;
  // Whether the window system can keep a window on top: -1 asks it, 0 or 1
  // is the answer.
  int keepOnTop = -1;
  // The screens' refresh rate in Hz: -1 asks the window system.
  int refreshRate = -1;
  // Where a drag the program starts goes, answering whether it was taken;
  // empty: the window system's drag and drop.
  std::function<bool(const QMimeData*)> dragSink;
};

struct PlatformState {
  int liveDCs = 0;    // device contexts obtained and not yet released
  int livePens = 0;   // pens created and not yet deleted
  int liveFonts = 0;  // fonts created and not yet deleted
  int liveTimers = 0;
  bool clipboardOpen = false;
  // The screen of the desktop frozen for the pick under way, owned by that
  // pick; null between picks.
  FrozenScreen* frozenScreen = nullptr;
  TestHooks test;
};

PlatformState& AfxPlatformState();
