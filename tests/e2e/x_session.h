// Driving a real X session for end-to-end tests: child processes with bounded
// waits, a private Xvfb with openbox, and screenshots of the root window.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace e2e {

using Clock = std::chrono::steady_clock;
using Seconds = std::chrono::duration<double>;

struct RunResult {
  int status = -1;  // exit code; -1 when killed by a signal or the timeout
  bool timedOut = false;
  std::string out;
  std::string err;
};

// Starts argv[0] (looked up in PATH) with the given environment. stdin is
// /dev/null; stdout and stderr go to `logPath` (appended) or /dev/null. The
// child is killed if this process dies, so nothing outlives a killed test.
pid_t Spawn(const std::vector<std::string>& argv, const std::vector<std::string>& env, const std::string& logPath = "");

// Runs a command to completion, collecting its output; killed after `timeout`.
RunResult Run(const std::vector<std::string>& argv, const std::vector<std::string>& env, Seconds timeout,
              const std::string& input = "");

// Waits for a child to exit; true with its wait status when it did in time.
bool WaitExit(pid_t pid, Seconds timeout, int* waitStatus);

// True while the child runs; once it has ended it is reaped and `pid`
// becomes -1.
bool Alive(pid_t& pid);

// A file's whole text; empty when it cannot be read.
std::string ReadFile(const std::string& path);

// SIGTERM, then SIGKILL if it does not go within a moment; always reaps.
void Stop(pid_t pid);

// Polls `done` until it holds or `timeout` passes; returns its last answer.
bool WaitUntil(const std::function<bool()>& done, Seconds timeout);

struct Rgb {
  int r = 0;
  int g = 0;
  int b = 0;
  bool operator==(const Rgb&) const = default;
};
void PrintTo(const Rgb& c, std::ostream* os);

struct Rect {
  int x = 0;
  int y = 0;
  int w = 0;
  int h = 0;
  Rect Inset(int d) const { return {x + d, y + d, w - 2 * d, h - 2 * d}; }
  int CenterX() const { return x + w / 2; }
  int CenterY() const { return y + h / 2; }
};

// A copy of the whole screen.
class Screenshot {
 public:
  Screenshot() = default;
  Screenshot(int width, int height, std::string rgb) : width_(width), height_(height), rgb_(std::move(rgb)) {}
  bool valid() const { return width_ > 0 && rgb_.size() == size_t(width_) * size_t(height_) * 3; }
  Rgb At(int x, int y) const;
  // The pixels of `r`, row by row.
  std::vector<Rgb> Crop(const Rect& r) const;

 private:
  int width_ = 0;
  int height_ = 0;
  std::string rgb_;
};

// Geometry of a window's client area in root coordinates.
struct WindowGeometry {
  Rect client;
  bool viewable = false;
};

// A private X server (Xvfb on the first free display from :90, or from a
// number of the caller's) with openbox or another window manager.
class XSession {
 public:
  static constexpr int kWidth = 1024;
  static constexpr int kHeight = 768;

  XSession() = default;
  XSession(const XSession&) = delete;
  XSession& operator=(const XSession&) = delete;
  ~XSession();

  // A screen of another size than kWidth x kHeight; before Start.
  void SetScreenSize(int width, int height) {
    width_ = width;
    height_ = height;
  }
  // Where the search for a free display begins (:90 unless told); before
  // Start.
  void SetFirstDisplay(int first) { firstDisplay_ = first; }
  // Another window manager than openbox ("icewm", "twm"); before Start.
  void SetWindowManager(const std::string& name) { wmName_ = name; }
  int width() const { return width_; }
  int height() const { return height_; }

  // Empty on success, otherwise what went wrong.
  std::string Start();
  void Shutdown();

  // Ends the window manager, or starts one (`replace`: in place of the one
  // running, which then exits); empty on success.
  void StopWindowManager();
  std::string StartWindowManager(bool replace = false);

  const std::vector<std::string>& env() const { return env_; }
  // The X server's process, for its CPU time.
  pid_t server() const { return xvfb_; }
  const std::string& dir() const { return dir_; }

  // A tool run against this display (xdotool, xprop, ...).
  RunResult Tool(const std::vector<std::string>& argv, Seconds timeout = Seconds(10)) const;
  Screenshot Shoot() const;
  bool Geometry(const std::string& window, WindowGeometry* geometry) const;

 private:
  std::string dir_;
  std::vector<std::string> env_;
  pid_t xvfb_ = -1;
  pid_t wm_ = -1;
  pid_t oldWm_ = -1;  // a replaced window manager, reaped at the end
  int width_ = kWidth;
  int height_ = kHeight;
  std::string wmName_ = "openbox";
  int firstDisplay_ = 90;
};

}  // namespace e2e
