// A real KDE Plasma desktop for end-to-end tests: KWin headless on virtual
// outputs with its own XWayland, on a private session bus (and a stand-in
// system bus), xdg-desktop-portal with KDE's backend, a background that
// names the coordinates of every pixel, and KWin's fake input for the
// pointer and the keys. Every process is a child of the test and ends with
// it; its files go with it.
#pragma once

#include <sys/types.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/e2e/pattern_background.h"
#include "tests/e2e/x_session.h"
#include "tests/portal/portal_session.h"

namespace kde {

// Identical outputs side by side from the left, in logical pixels, all at
// one whole scale factor.
struct Layout {
  int outputs = 1;
  int width = 1024;
  int height = 768;
  int scale = 1;
};

struct View {
  long pid = 0;
  std::string caption;
  e2e::Rect rect;  // logical pixels of the layout
  bool fullscreen = false;
  bool active = false;
};

// Linux key codes for Keys().
enum Key { kEscape = 1, kEnter = 28, kShift = 42, kSpace = 57, kUp = 103, kLeft = 105, kRight = 106, kDown = 108 };

class Desktop {
 public:
  Desktop() = default;
  Desktop(const Desktop&) = delete;
  Desktop& operator=(const Desktop&) = delete;
  ~Desktop();

  // Why this machine cannot run the desktop, or empty. Unpacks the QML the
  // portal needs from plasma-workspace's package the first time.
  static std::string Missing();
  // Empty on success, otherwise what went wrong.
  std::string Start(const Layout& layout);
  void Shutdown();

  // The environment of a program in the session; add QT_QPA_PLATFORM.
  std::vector<std::string> ClientEnv() const;
  const std::string& dir() const { return dir_; }
  int scale() const { return layout_.scale; }
  // The desktop in device pixels.
  int width() const { return layout_.outputs * layout_.width * layout_.scale; }
  int height() const { return layout_.height * layout_.scale; }
  // Where the portal writes its screenshots.
  std::string PicturesDir() const { return dir_ + "/home/Pictures"; }

  // The windows KWin manages, read through a KWin script.
  std::vector<View> Views();
  // The whole desktop through the portal (its file removed), also kept as
  // `keepAs` when given.
  e2e::Screenshot Shoot(const std::string& keepAs = "") const;

  // The pointer onto device pixel (x, y), a quarter pixel inside it.
  std::string MovePointer(int x, int y);
  std::string Button(const std::string& button, bool press);
  std::string Click(const std::string& button = "left");
  // Each key pressed and released in turn; Shift is held over those that
  // follow kShift in `keys` until the end.
  std::string Keys(const std::vector<Key>& keys);

  std::string Logs() const;

 private:
  std::string OpenXDisplay();
  std::string StartKWin();
  std::string StartInput();
  std::string StartBackground();
  std::string StartPortal();
  std::string InputCommand(const std::string& line);
  std::vector<std::string> BaseEnv() const;

  std::string dir_;
  std::string run_;
  Layout layout_;
  int xNumber_ = -1;
  std::vector<int> xSockets_;
  std::unique_ptr<portal::PrivateBus> bus_;
  std::unique_ptr<portal::PrivateBus> systemBus_;
  pid_t kwin_ = -1;
  pid_t background_ = -1;
  pid_t kdePortal_ = -1;
  pid_t portal_ = -1;
  pid_t input_ = -1;
  int inputIn_ = -1;
  int inputOut_ = -1;
  int scripts_ = 0;
};

}  // namespace kde
