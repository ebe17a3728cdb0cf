/*
 * Runs weston and Xwayland as child processes for tests and reads the compositor's picture back as
 * pixels. A compositor has to be started first: its temporary directory holds the runtime
 * directory, the logs and the screenshots, and its client environment is what Xwayland and the
 * screenshot tool connect with. Both Start methods report failure as text and success as an empty
 * string. A failed compositor start leaves its state in place for Shutdown, which the destructor
 * also calls.
 */
#include "tests/wayland/wayland_session.h"

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/session/x_display_probe.h"

namespace wl {

namespace {

std::string PathEnv() {
  const char* path = std::getenv("PATH");
  return "PATH=" + std::string(path ? path : "/usr/local/bin:/usr/bin:/bin");
}

// The name is pasted into the shell command unquoted, so it must be a plain word.
bool OnPath(const std::string& tool) {
  return e2e::Run({"sh", "-c", "command -v " + tool}, {PathEnv()}, e2e::Seconds(5)).status == 0;
}

// A display is taken while its lock file names a live process or its
// socket answers.
bool DisplayTaken(int n) {
  std::ifstream lock("/tmp/.X" + std::to_string(n) + "-lock");
  if (lock) {
    long pid = 0;
    // An unreadable lock counts as taken. Zero and negative numbers stop here because kill would
    // take them for process groups.
    if (!(lock >> pid) || pid <= 0) return true;
    // Signal 0 only tests for existence; EPERM means the process lives but belongs to another
    // user.
    if (kill(pid_t(pid), 0) == 0 || errno == EPERM) return true;
  }
  return std::filesystem::exists("/tmp/.X11-unix/X" + std::to_string(n)) &&
         XDisplayReachable((":" + std::to_string(n)).c_str());
}

}  // namespace

Compositor::~Compositor() { Shutdown(); }

std::string Compositor::Missing() {
  if (!OnPath("weston")) return "weston is not installed (package weston)";
  if (!OnPath("weston-screenshooter")) return "weston-screenshooter is not installed (package weston)";
  return "";
}

std::string Compositor::Start() {
  if (std::string missing = Missing(); !missing.empty()) return missing;
  // mkdtemp writes the final name over the X's, so this must be a writable array.
  char tmpl[] = "/tmp/velorin-wayland-XXXXXX";
  if (mkdtemp(tmpl) == nullptr) return "cannot create a temporary directory";
  dir_ = tmpl;
  runtimeDir_ = dir_ + "/run";
  // Runtime directories must be accessible to their owner alone, hence 0700.
  mkdir(runtimeDir_.c_str(), 0700);
  socket_ = "velorin-test-" + std::to_string(getpid());
  // --debug lets weston-screenshooter read the output; the pixman renderer
  // draws it in memory.
  weston_ = e2e::Spawn(
      {"weston", "--backend=headless-backend.so", "--use-pixman", "--socket=" + socket_,
       "--width=" + std::to_string(kWidth), "--height=" + std::to_string(kHeight), "--debug", "--idle-time=0"},
      {PathEnv(), "XDG_RUNTIME_DIR=" + runtimeDir_, "HOME=" + dir_}, dir_ + "/weston.log");
  const std::string socketPath = runtimeDir_ + "/" + socket_;
  // The wait also ends when weston dies, so a bad start fails at once; the second Alive check
  // tells the two outcomes apart.
  if (!e2e::WaitUntil([&] { return std::filesystem::exists(socketPath) || !e2e::Alive(weston_); }, e2e::Seconds(20)) ||
      !e2e::Alive(weston_)) {
    return "weston did not start: " + e2e::ReadFile(dir_ + "/weston.log");
  }
  // The shell draws its panel and background once it runs; wait for a frame.
  if (!e2e::WaitUntil([&] { return Shoot().valid(); }, e2e::Seconds(20))) {
    return "no screenshot from weston: " + e2e::ReadFile(dir_ + "/weston.log");
  }
  return "";
}

// Weston stops before its directory goes. Resetting both members makes a second call do nothing.
void Compositor::Shutdown() {
  if (weston_ > 0) e2e::Stop(weston_);
  weston_ = -1;
  if (!dir_.empty()) {
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
  }
  dir_.clear();
}

std::vector<std::string> Compositor::ClientEnv() const {
  return {"WAYLAND_DISPLAY=" + socket_, "XDG_RUNTIME_DIR=" + runtimeDir_};
}

e2e::Screenshot Compositor::Shoot(const std::string& keepAs) const {
  if (dir_.empty()) return {};
  const std::string shots = dir_ + "/shots";
  std::error_code ignored;
  // Emptying the directory first ensures that the PNG found below comes from this run.
  std::filesystem::remove_all(shots, ignored);
  std::filesystem::create_directories(shots, ignored);
  std::vector<std::string> env = ClientEnv();
  env.push_back(PathEnv());
  // The tool names its file after the time, in its working directory.
  if (e2e::Run({"sh", "-c", "cd '" + shots + "' && exec weston-screenshooter"}, env, e2e::Seconds(15)).status != 0) {
    return {};
  }
  std::string png;
  for (const auto& entry : std::filesystem::directory_iterator(shots, ignored)) png = entry.path().string();
  if (png.empty()) return {};
  if (!keepAs.empty())
    std::filesystem::copy_file(png, keepAs, std::filesystem::copy_options::overwrite_existing, ignored);
  // If identify prints no numbers, both sizes stay 0.
  const e2e::RunResult size = e2e::Run({"identify", "-format", "%w %h", png}, {PathEnv()}, e2e::Seconds(15));
  int w = 0, h = 0;
  std::istringstream(size.out) >> w >> h;
  // Three bytes a pixel without a header: 1024 x 768 gives 2359296 bytes.
  const e2e::RunResult rgb = e2e::Run({"convert", png, "-depth", "8", "rgb:-"}, {PathEnv()}, e2e::Seconds(15));
  return e2e::Screenshot(w, h, rgb.out);
}

RootlessXwayland::~RootlessXwayland() { Shutdown(); }

std::string RootlessXwayland::Missing() {
  if (!OnPath("Xwayland")) return "Xwayland is not installed (package xwayland)";
  return "";
}

std::string RootlessXwayland::Start(const Compositor& compositor) {
  if (std::string missing = Missing(); !missing.empty()) return missing;
  std::vector<std::string> env = compositor.ClientEnv();
  env.push_back(PathEnv());
  std::string log;
  for (int n = 200; n < 300; ++n) {
    if (DisplayTaken(n)) continue;
    const std::string display = ":" + std::to_string(n);
    const std::string logPath = compositor.dir() + "/xwayland-" + std::to_string(n) + ".log";
    server_ = e2e::Spawn({"Xwayland", display, "-rootless", "-nolisten", "tcp", "-noreset"}, env, logPath);
    // An answer alone is not enough: another server may have taken the number while ours exited,
    // so ours must still be alive.
    if (e2e::WaitUntil([&] { return !e2e::Alive(server_) || XDisplayReachable(display.c_str()); }, e2e::Seconds(20)) &&
        e2e::Alive(server_)) {
      display_ = display;
      return "";
    }
    // Taken meanwhile, or it failed: try the next one.
    if (server_ > 0) e2e::Stop(server_);
    server_ = -1;
    log = e2e::ReadFile(logPath);
    // Only a display conflict is worth another number; other failures would likely repeat, at up
    // to 20 seconds each.
    if (log.find("already active") == std::string::npos && log.find("Server is already") == std::string::npos) break;
  }
  return "Xwayland did not start: " + log;
}

void RootlessXwayland::Shutdown() {
  if (server_ > 0) e2e::Stop(server_);
  server_ = -1;
}

bool HasBlock(const e2e::Screenshot& shot, int width, int height, e2e::Rgb color, int minW, int minH) {
  // Run lengths of the color, row by row; a block is minH rows that share
  // a run of minW at the same columns.
  std::vector<int> rowsWithRun(size_t(width), 0);
  for (int y = 0; y < height; ++y) {
    int run = 0;
    for (int x = 0; x < width; ++x) {
      run = shot.At(x, y) == color ? run + 1 : 0;
      // Counts adjacent rows whose run reaches minW at this column; one miss resets it. With minW
      // 3, a run over columns 5 to 9 counts for columns 7, 8 and 9.
      rowsWithRun[size_t(x)] = run >= minW ? rowsWithRun[size_t(x)] + 1 : 0;
      if (rowsWithRun[size_t(x)] >= minH) return true;
    }
  }
  return false;
}

}  // namespace wl
