// State of the platform layer kept in one place, so that tests can inspect
// it (what a handler left behind) and replace the outside world.
#pragma once

#include <functional>
#include <string>

class BlockMemory;
class DragCarrier;
class FileWrites;
class FrozenScreen;
class RefreshRates;
class ScreenSource;
class WindowStacking;

// What tests and benchmarks set to drive the layer; the program itself never
// touches these, so a shipped run always has the defaults.
struct TestHooks {
  // The desktop the program sees (pointer, pixels, monitors); null: the
  // real one.
  const ScreenSource* screen = nullptr;
  // What carries a drag the program starts; null: the window system's drag
  // and drop.
  const DragCarrier* drag = nullptr;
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

  // The system as the layer asks it, each through an interface of its own
  // module that a test may put its own in place of; null: the system's.
  FileWrites* fileWrites = nullptr;            // a save's writes and flush
  BlockMemory* blockMemory = nullptr;          // global memory blocks
  const WindowStacking* windowStacking = nullptr;  // keeping a window on top
  const RefreshRates* refreshRates = nullptr;  // the screens' refresh rates
  // The folder of the file last chosen in a file dialog in this run (the
  // toolkit's path, UTF-8); empty: none yet.
  std::string lastChosenFolder;
};

PlatformState& AfxPlatformState();
