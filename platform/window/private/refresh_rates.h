// The refresh rate of the screen a window stands on, as the window system
// reports it, or as a test does.
#pragma once

class QScreen;

class RefreshRates {
 public:
  virtual ~RefreshRates() = default;
  // In whole Hz; 0 where unknown. `screen` may be null.
  virtual int RefreshRate(const QScreen* screen) const = 0;
};

// A test's rates where set in the platform's state, else the window system's.
const RefreshRates& CurrentRefreshRates();
