// Whether the window system can keep a window above the others, as the
// window system answers it, or as a test does.
#pragma once

class WindowStacking {
 public:
  virtual ~WindowStacking() = default;
  virtual bool CanKeepWindowsOnTop() const = 0;
};

// A test's answer where one is set in the platform's state, else the window
// system's.
const WindowStacking& CurrentWindowStacking();
