// A headless Wayland desktop for tests: weston on a socket of the test's
// own (never with its --xwayland, which would take the first free X
// display), optionally a rootless Xwayland on a display the test picks, and
// screenshots of the compositor's output.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

#include "tests/e2e/x_session.h"

namespace wl {

class Compositor {
 public:
  static constexpr int kWidth = 1024;
  static constexpr int kHeight = 768;

  Compositor() = default;
  Compositor(const Compositor&) = delete;
  Compositor& operator=(const Compositor&) = delete;
  ~Compositor();

  // Why this machine cannot run the compositor, or empty.
  static std::string Missing();
  // Empty on success, otherwise what went wrong.
  std::string Start();
  void Shutdown();

  const std::string& socket() const { return socket_; }
  const std::string& runtimeDir() const { return runtimeDir_; }
  const std::string& dir() const { return dir_; }
  // WAYLAND_DISPLAY and XDG_RUNTIME_DIR for a client of this compositor.
  std::vector<std::string> ClientEnv() const;

  // The whole output as the compositor draws it; also kept as a PNG at
  // `keepAs` when that is not empty.
  e2e::Screenshot Shoot(const std::string& keepAs = "") const;

 private:
  std::string dir_;
  std::string runtimeDir_;
  std::string socket_;
  pid_t weston_ = -1;
};

// Xwayland -rootless on the first free display from :200, as a client of
// the compositor.
class RootlessXwayland {
 public:
  RootlessXwayland() = default;
  RootlessXwayland(const RootlessXwayland&) = delete;
  RootlessXwayland& operator=(const RootlessXwayland&) = delete;
  ~RootlessXwayland();

  static std::string Missing();
  std::string Start(const Compositor& compositor);
  void Shutdown();
  // ":N"
  const std::string& display() const { return display_; }

 private:
  std::string display_;
  pid_t server_ = -1;
};

// Whether a screenshot holds a block of at least minW x minH pixels of
// exactly one color (a preview box, a dialog face).
bool HasBlock(const e2e::Screenshot& shot, int width, int height, e2e::Rgb color, int minW, int minH);

}  // namespace wl
