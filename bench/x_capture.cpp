#include "bench/x_capture.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <sstream>
#include <thread>

#include "res/resource.h"
#include "tests/e2e/template_rects.h"

namespace bench {

using e2e::Seconds;

namespace {

// Generous: the program may start slowly on a loaded machine.
const Seconds kWait(60);

}  // namespace

Capture::Capture(e2e::XSession& x, const std::string& exe) : x_(x), log_(x.dir() + "/velorin.log") {
  pid_ = e2e::Spawn({exe}, x.env(), log_);
}

Capture::~Capture() {
  if (pid_ <= 0) return;
  int status = 0;
  x_.Tool({"xdotool", "key", "Escape"});
  if (!main_.empty() && !e2e::WaitExit(pid_, Seconds(1), &status)) {
    x_.Tool({"xdotool", "windowactivate", "--sync", main_, "key", "Escape"});
  }
  if (!e2e::WaitExit(pid_, Seconds(10), &status)) e2e::Stop(pid_);
}

std::string Capture::Open() {
  std::istringstream ids(x_.Tool({"xdotool", "search", "--sync", "--onlyvisible", "--name", "^Velorin$"}, kWait).out);
  ids >> main_;
  if (main_.empty()) return Failure("no window named Velorin appeared");
  x_.Tool({"xdotool", "windowactivate", "--sync", main_});
  e2e::WindowGeometry g;
  if (!x_.Geometry(main_, &g)) return Failure("the main dialog has no geometry");
  const e2e::Du button = e2e::MainControl(IDC_SCREENCOLOR), dialog = e2e::MainDialog();
  const int bx = g.client.x + int(std::lround((button.x + button.w / 2.0) * g.client.w / dialog.w));
  const int by = g.client.y + int(std::lround((button.y + button.h / 2.0) * g.client.h / dialog.h));
  // A click that comes while the window is still settling may be lost:
  // clicked again if nothing opens.
  bool open = false;
  for (int attempt = 0; attempt < 3 && !open; ++attempt) {
    x_.Tool({"xdotool", "mousemove", "--sync", std::to_string(bx), std::to_string(by), "click", "1"});
    open = e2e::WaitUntil(
        [&] {
          const std::string list = x_.Tool({"xprop", "-root", "_NET_CLIENT_LIST"}).out;
          return std::count(list.begin(), list.end(), ',') >= 1;
        },
        Seconds(15));
  }
  if (!open)
    return Failure("the capture window did not open after clicks at (" + std::to_string(bx) + ", " +
                   std::to_string(by) + ")");
  // Somewhere on the background, away from both windows; then let it
  // settle.
  x_.Tool({"xdotool", "mousemove", "--sync", std::to_string(x_.width() / 2), std::to_string(x_.height() - 40)});
  std::this_thread::sleep_for(std::chrono::seconds(1));
  return "";
}

// What went wrong, with what the program printed and the windows there were.
std::string Capture::Failure(const std::string& what) {
  int status = 0;
  const bool ended = pid_ > 0 && e2e::WaitExit(pid_, Seconds(0), &status);
  if (ended) pid_ = -1;
  return what + "; the program has " + (ended ? "ended (wait status " + std::to_string(status) + ")" : "not ended") +
         "\n--- the program said ---\n" + e2e::ReadFile(log_) + "--- windows ---\n" +
         x_.Tool({"xwininfo", "-root", "-children"}).out;
}

}  // namespace bench
