// A real wlroots desktop for end-to-end tests: sway headless under an
// unprivileged user (it refuses root), its XWayland opened to root's
// clients, a private session bus with PipeWire and xdg-desktop-portal with
// its wlr backend (screenshots) and gtk backend (Access), a background that
// names the coordinates of every pixel, a pointer made through the
// virtual-pointer protocol, keys typed with wtype. Every process is a child
// of the test and ends with it; its files go with it.
#pragma once

#include <sys/types.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/e2e/coordinate_background.h"
#include "tests/e2e/x_session.h"
#include "tests/portal/portal_session.h"

namespace sway {

using e2e::Pattern;

// One headless output. The outputs stand side by side from the left, their
// tops on one line, all at one whole scale factor, so that the desktop's
// device pixels (and the portal's screenshot) are the outputs' own.
struct Output {
  int width = 0;  // device pixels
  int height = 0;
};

struct View {
  long pid = 0;
  std::string name;
  std::string shell;  // "xwayland" or "xdg_shell"
  e2e::Rect rect;     // logical pixels of the layout
  bool fullscreen = false;
};

class Desktop {
 public:
  Desktop() = default;
  Desktop(const Desktop&) = delete;
  Desktop& operator=(const Desktop&) = delete;
  ~Desktop();

  // Why this machine cannot run the desktop, or empty.
  static std::string Missing();
  // Empty on success, otherwise what went wrong.
  std::string Start(const std::vector<Output>& outputs, int scale);
  void Shutdown();

  // The environment of a program in the session as root runs it: the
  // Wayland socket, sway's X display, the session bus; add QT_QPA_PLATFORM.
  std::vector<std::string> ClientEnv() const;
  const std::string& dir() const { return dir_; }
  const std::string& xDisplay() const { return xDisplay_; }
  int scale() const { return scale_; }
  // The desktop in device pixels.
  int width() const { return width_; }
  int height() const { return height_; }

  e2e::RunResult Msg(const std::vector<std::string>& args) const;
  // The programs' windows as sway has them.
  std::vector<View> Views() const;
  // What grim reads of the whole desktop, also kept as `keepAs` when given.
  e2e::Screenshot Shoot(const std::string& keepAs = "") const;

  // The pointer onto device pixel (x, y) of the desktop, a quarter pixel
  // inside it, so that truncating and rounding both name that pixel.
  std::string MovePointer(int x, int y);
  std::string Button(const std::string& button, bool press);
  std::string Click(const std::string& button = "left");
  // wtype with these arguments, e.g. {"-k", "Right"} or {"-M", "shift", "-k", "Right"}:
  // Escape, Return, space and the arrows, with modifiers.
  std::string Keys(const std::vector<std::string>& wtypeArgs) const;

  // What sway, XWayland and the portal printed, for a failure's message.
  std::string Logs() const;

 private:
  std::string StartSway(const std::vector<Output>& outputs);
  std::string StartPortal();
  std::string StartPointer();
  std::string PointerCommand(const std::string& line);
  std::vector<std::string> PortalEnv() const;
  static std::vector<std::string> KeymapPrefix();

  std::string dir_;
  std::string swayRun_;  // the unprivileged user's runtime directory
  std::string run_;      // root's
  std::string swaySock_;
  std::string xDisplay_;
  int scale_ = 1;
  int width_ = 0;
  int height_ = 0;
  int layoutW_ = 0;  // logical
  int layoutH_ = 0;
  std::unique_ptr<portal::PrivateBus> bus_;
  pid_t sway_ = -1;
  pid_t pipewire_ = -1;
  pid_t wlr_ = -1;
  pid_t gtk_ = -1;
  pid_t portal_ = -1;
  pid_t pointer_ = -1;
  pid_t keyboard_ = -1;
  int pointerIn_ = -1;
  int pointerOut_ = -1;
};

}  // namespace sway
