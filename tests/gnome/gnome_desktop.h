// A real GNOME desktop for end-to-end tests: gnome-shell headless with its
// own XWayland, on a private session bus (and a private stand-in for the
// system bus, which the Shell asks for logind), xdg-desktop-portal with
// GNOME's backend and the Shell's own permission question, a background
// that names the coordinates of every pixel. An extension puts the Shell in
// unsafe mode, so that org.gnome.Shell.Eval drives a virtual pointer and
// keyboard and lists windows. Every process is a child of the test and ends
// with it; its files go with it.
#pragma once

#include <sys/types.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/e2e/pattern_background.h"
#include "tests/e2e/x_session.h"
#include "tests/portal/portal_session.h"

namespace gnome {

using e2e::Pattern;

struct Window {
  long pid = 0;
  std::string title;
  bool x11 = false;
  bool overrideRedirect = false;
  bool fullscreen = false;
  bool focused = false;
  e2e::Rect client;  // the client's own area, without the Shell's frame
  e2e::Rect frame;   // with it
};

class Desktop {
 public:
  Desktop() = default;
  Desktop(const Desktop&) = delete;
  Desktop& operator=(const Desktop&) = delete;
  ~Desktop();

  // Why this machine cannot run the desktop, or empty.
  static std::string Missing();
  // One monitor of `width` x `height`. With `allowScreenshots` the
  // permission store holds the user's yes before the portal starts; else
  // the first screenshot asks. Empty on success, otherwise what went wrong.
  std::string Start(int width, int height, bool allowScreenshots);
  void Shutdown();

  // The environment of a program in the session: the Wayland display, the
  // Shell's X display and its key, the session bus; add QT_QPA_PLATFORM.
  std::vector<std::string> ClientEnv() const;
  const std::string& dir() const { return dir_; }
  // Where GNOME's portal writes its screenshots.
  const std::string& home() const { return home_; }
  int width() const { return width_; }
  int height() const { return height_; }

  // JavaScript run in the Shell; its result as JSON in `out`.
  e2e::RunResult Eval(const std::string& code) const;
  // The windows the Shell has, override-redirect ones included.
  std::vector<Window> Windows() const;
  // The titles of the notification sources in the Shell's message tray.
  std::vector<std::string> NotificationSources() const;
  // What the Shell shows, also kept as `keepAs` when given.
  e2e::Screenshot Shoot(const std::string& keepAs = "") const;

  // The pointer onto pixel (x, y), a quarter pixel inside it.
  std::string MovePointer(int x, int y) const;
  // Button 1 left, 3 right.
  std::string Click(int button = 1) const;
  // A key by its keysym name (Escape, Return, space, Left, ...), with Shift
  // held when asked.
  std::string Key(const std::string& keysym, bool shift = false) const;

  // The screenshot files GNOME's portal left in the home folder.
  std::vector<std::string> PortalFiles() const;
  // What the Shell and the portal printed, for a failure's message.
  std::string Logs() const;

 private:
  std::string WriteSettings() const;
  std::string StartShell();
  std::string StartPortal(bool allowScreenshots);
  std::string WaitName(const std::string& name, int seconds) const;
  std::vector<std::string> SessionEnv() const;

  std::string dir_;
  std::string home_;
  std::string run_;
  std::string waylandName_;
  std::string xDisplay_;
  std::string xAuthority_;
  int width_ = 0;
  int height_ = 0;
  std::unique_ptr<portal::PrivateBus> bus_;
  std::unique_ptr<portal::PrivateBus> systemBus_;
  pid_t shell_ = -1;
  pid_t permissionStore_ = -1;
  pid_t backend_ = -1;
  pid_t portal_ = -1;
};

}  // namespace gnome
