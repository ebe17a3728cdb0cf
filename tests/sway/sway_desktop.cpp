#include "tests/sway/sway_desktop.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace sway {

namespace {

// sway refuses root; this user owns nothing here.
constexpr uid_t kUser = 65534;
constexpr gid_t kGroup = 65534;
// The names root's clients know the session by.
constexpr const char* kSocketName = "velorin-sway-124";
constexpr const char* kDesktopName = "sway";

std::string PathEnv() {
  const char* path = std::getenv("PATH");
  return "PATH=" + std::string(path ? path : "/usr/local/bin:/usr/bin:/bin");
}

bool OnPath(const std::string& tool) {
  return e2e::Run({"sh", "-c", "command -v " + tool}, {PathEnv()}, e2e::Seconds(5)).status == 0;
}

bool WriteFile(const std::string& path, const std::string& text) {
  std::ofstream f(path, std::ios::binary);
  f << text;
  return bool(f);
}

bool Exists(const std::string& path) {
  std::error_code ignored;
  return std::filesystem::exists(path, ignored);
}

// The first entry of `dir` whose name starts with `prefix` and does not end
// with `notSuffix`.
std::string Find(const std::string& dir, const std::string& prefix, const std::string& notSuffix = "") {
  std::error_code ignored;
  for (const auto& entry : std::filesystem::directory_iterator(dir, ignored)) {
    const std::string name = entry.path().filename().string();
    if (name.rfind(prefix, 0) != 0) continue;
    if (!notSuffix.empty() && name.size() >= notSuffix.size() &&
        name.compare(name.size() - notSuffix.size(), notSuffix.size(), notSuffix) == 0)
      continue;
    return entry.path().string();
  }
  return "";
}

}  // namespace

Desktop::~Desktop() { Shutdown(); }

std::string Desktop::Missing() {
  for (const char* tool : {"sway", "swaymsg", "swaybg", "grim", "wtype", "wl-paste", "setpriv", "xhost", "xclip",
                           "Xwayland", "pipewire", "dbus-daemon", "convert", "python3"}) {
    if (!OnPath(tool)) return std::string(tool) + " is not installed";
  }
  for (const char* exe : {"/usr/libexec/xdg-desktop-portal", "/usr/libexec/xdg-desktop-portal-wlr",
                          "/usr/libexec/xdg-desktop-portal-gtk"}) {
    if (access(exe, X_OK) != 0) return std::string(exe) + " is not installed";
  }
  if (getuid() != 0) return "the desktop runs sway as another user, which needs root";
  return "";
}

std::string Desktop::Start(const std::vector<Output>& outputs, int scale) {
  if (std::string missing = Missing(); !missing.empty()) return missing;
  // One session on the machine at a time, whoever runs it (two test runs
  // side by side): the wlr portal writes every screenshot to one file,
  // /tmp/out.png, and the session's socket has a name of its own. Held
  // until Shutdown; the session's processes do not inherit it.
  sessionLock_ = open("/tmp/velorin-sway-session.lock", O_CREAT | O_RDWR | O_CLOEXEC, 0600);
  if (sessionLock_ < 0) return std::string("cannot open the session lock: ") + std::strerror(errno);
  while (flock(sessionLock_, LOCK_EX) != 0) {
    if (errno != EINTR) return std::string("cannot take the session lock: ") + std::strerror(errno);
  }
  char tmpl[] = "/tmp/velorin-sway-XXXXXX";
  if (mkdtemp(tmpl) == nullptr) return "cannot create a temporary directory";
  dir_ = tmpl;
  // sway's user reads its configuration and backgrounds here.
  chmod(dir_.c_str(), 0755);
  scale_ = scale;
  swayRun_ = dir_ + "/sway-run";
  run_ = dir_ + "/run";
  for (const std::string& d : {swayRun_, run_, dir_ + "/sway-home", dir_ + "/home", dir_ + "/home/.config",
                               dir_ + "/home/.cache"}) {
    mkdir(d.c_str(), 0700);
  }
  if (chown(swayRun_.c_str(), kUser, kGroup) != 0 || chown((dir_ + "/sway-home").c_str(), kUser, kGroup) != 0) {
    return "cannot give the runtime directory to uid " + std::to_string(kUser) + ": " + std::strerror(errno);
  }
  if (std::string failed = StartSway(outputs); !failed.empty()) return failed;
  if (std::string failed = StartPointer(); !failed.empty()) return failed;
  // The seat has a keyboard only while a virtual one exists: a client
  // binds it when it appears, too late for the first key of a wtype that
  // brings its own. One that stays (a wtype that only waits) keeps it bound.
  std::vector<std::string> idle = KeymapPrefix();
  idle.insert(idle.begin(), "wtype");
  idle.insert(idle.end(), {"-s", "86400000"});
  keyboard_ = e2e::Spawn(idle, PortalEnv(), dir_ + "/keyboard.log");
  return StartPortal();
}

std::string Desktop::StartSway(const std::vector<Output>& outputs) {
  std::ostringstream config;
  // No borders or title bars: a window's rectangle is its content.
  config << "xwayland enable\n"
            "default_border none\n"
            "default_floating_border none\n"
            "focus_follows_mouse no\n"
            "mouse_warping none\n"
            // The main dialog floats at the top left, away from the picks.
            "for_window [title=\"^Velorin$\"] floating enable, move absolute position 0 0\n";
  int left = 0;  // logical
  for (size_t i = 0; i < outputs.size(); ++i) {
    const Output& o = outputs[i];
    const std::string bg = dir_ + "/background-" + std::to_string(i + 1) + ".png";
    if (std::string failed = e2e::PaintPatternBackground(bg, left * scale_, o.width, o.height); !failed.empty()) return failed;
    config << "output HEADLESS-" << i + 1 << " mode " << o.width << "x" << o.height << " position " << left
           << " 0 scale " << scale_ << " bg " << bg << " center\n";
    left += o.width / scale_;
    layoutH_ = std::max(layoutH_, o.height / scale_);
  }
  layoutW_ = left;
  width_ = layoutW_ * scale_;
  height_ = layoutH_ * scale_;
  // sway knows its X display only once it runs; it tells its children.
  // Written aside and renamed: the file is there only with its name in it
  // (read as soon as it exists, it was once found empty).
  config << "exec sh -c 'echo \"$DISPLAY\" > " << swayRun_ << "/display.new && mv " << swayRun_ << "/display.new "
         << swayRun_ << "/display'\n";
  const std::string configPath = dir_ + "/sway.config";
  if (!WriteFile(configPath, config.str())) return "cannot write the sway configuration";
  chmod(configPath.c_str(), 0644);

  sway_ = e2e::Spawn({"setpriv", "--reuid=" + std::to_string(kUser), "--regid=" + std::to_string(kGroup),
                      "--clear-groups", "--pdeathsig", "TERM", "sway", "-c", configPath},
                     {PathEnv(), "HOME=" + dir_ + "/sway-home", "XDG_RUNTIME_DIR=" + swayRun_,
                      "WLR_BACKENDS=headless", "WLR_RENDERER=pixman",
                      "WLR_HEADLESS_OUTPUTS=" + std::to_string(outputs.size())},
                     dir_ + "/sway.log");
  std::string socket;
  const bool up = e2e::WaitUntil(
      [&] {
        socket = Find(swayRun_, "wayland-", ".lock");
        swaySock_ = Find(swayRun_, "sway-ipc.");
        return (!socket.empty() && !swaySock_.empty() && Exists(swayRun_ + "/display")) || !e2e::Alive(sway_);
      },
      e2e::Seconds(20));
  if (!up || !e2e::Alive(sway_)) return "sway did not start: " + e2e::ReadFile(dir_ + "/sway.log");
  // Root's clients find the socket under the session's own name.
  if (symlink(socket.c_str(), (run_ + "/" + kSocketName).c_str()) != 0) return "cannot link the Wayland socket";
  // The outputs are configured once sway has read its configuration.
  if (!e2e::WaitUntil([&] { return Msg({"-t", "get_outputs"}).out.find("HEADLESS-" + std::to_string(outputs.size())) !=
                                   std::string::npos; },
                      e2e::Seconds(10))) {
    return "sway has not all its outputs: " + Msg({"-t", "get_outputs"}).out;
  }
  std::istringstream(e2e::ReadFile(swayRun_ + "/display")) >> xDisplay_;
  if (xDisplay_.empty()) return "sway named no X display";
  // Its XWayland lets in its own user only; let root's clients in too (this
  // also starts XWayland, which sway starts on the first connection).
  const e2e::RunResult xhost = e2e::Run({"setpriv", "--reuid=" + std::to_string(kUser), "--regid=" +
                                         std::to_string(kGroup), "--clear-groups", "xhost", "+si:localuser:root"},
                                        {PathEnv(), "DISPLAY=" + xDisplay_}, e2e::Seconds(20));
  if (xhost.status != 0) return "xhost failed on " + xDisplay_ + ": " + xhost.err;
  // The backgrounds are drawn when the screenshot shows the pattern at
  // the far corners of the first and the last output.
  const int lastX = width_ - 1, lastY = outputs.back().height - 1;
  const int firstX = outputs.front().width - 1, firstY = outputs.front().height - 1;
  const bool painted = e2e::WaitUntil(
      [&] {
        const e2e::Screenshot s = Shoot();
        return s.At(lastX, lastY) == Pattern(lastX, lastY) && s.At(firstX, firstY) == Pattern(firstX, firstY);
      },
      e2e::Seconds(20));
  if (!painted) return "the backgrounds did not appear: " + e2e::ReadFile(dir_ + "/sway.log");
  return "";
}

std::vector<std::string> Desktop::PortalEnv() const {
  std::vector<std::string> env = {PathEnv(),
          "HOME=" + dir_ + "/home",
          "XDG_RUNTIME_DIR=" + run_,
          "WAYLAND_DISPLAY=" + std::string(kSocketName),
          "DISPLAY=" + xDisplay_,
          "XDG_CURRENT_DESKTOP=" + std::string(kDesktopName),
          "XDG_SESSION_TYPE=wayland",
          "GIO_USE_VFS=local",
          "LANG=C.UTF-8"};
  // Nothing of the machine's own bus, also before the session's is up.
  env.push_back("DBUS_SESSION_BUS_ADDRESS=" + (bus_ ? bus_->address() : std::string("unix:path=/nonexistent")));
  return env;
}

std::string Desktop::StartPortal() {
  bus_ = std::make_unique<portal::PrivateBus>();
  if (std::string failed = bus_->Start(); !failed.empty()) return failed;
  const std::vector<std::string> env = PortalEnv();
  // The wlr backend ends at once without PipeWire.
  pipewire_ = e2e::Spawn({"pipewire"}, env, dir_ + "/pipewire.log");
  if (!e2e::WaitUntil([&] { return Exists(run_ + "/pipewire-0") || !e2e::Alive(pipewire_); }, e2e::Seconds(10)) ||
      !e2e::Alive(pipewire_)) {
    return "pipewire did not start: " + e2e::ReadFile(dir_ + "/pipewire.log");
  }
  wlr_ = e2e::Spawn({"/usr/libexec/xdg-desktop-portal-wlr"}, env, dir_ + "/portal-wlr.log");
  gtk_ = e2e::Spawn({"/usr/libexec/xdg-desktop-portal-gtk"}, env, dir_ + "/portal-gtk.log");
  // Nothing is started on demand on this bus: the portal must meet both
  // backends there when it starts.
  for (const char* name : {"org.freedesktop.impl.portal.desktop.wlr", "org.freedesktop.impl.portal.desktop.gtk"}) {
    const e2e::RunResult r = e2e::Run({PORTAL_SCREENSHOT_EXE, "wait-name", name, "15"}, env, e2e::Seconds(20));
    if (r.status != 0) return std::string(name) + " did not appear on the bus: " + r.err + "\n" + Logs();
  }
  portal_ = e2e::Spawn({"/usr/libexec/xdg-desktop-portal", "--verbose"}, env, dir_ + "/portal.log");
  const e2e::RunResult r =
      e2e::Run({PORTAL_SCREENSHOT_EXE, "wait-name", "org.freedesktop.portal.Desktop", "15"}, env, e2e::Seconds(20));
  if (r.status != 0) return "xdg-desktop-portal did not start: " + r.err + "\n" + Logs();
  return "";
}

std::string Desktop::StartPointer() {
  const std::string ready =
      pointer_.Start({VIRTUAL_POINTER_EXE}, {PathEnv(), "XDG_RUNTIME_DIR=" + run_, "WAYLAND_DISPLAY=" + std::string(kSocketName)},
                     dir_ + "/pointer.log");
  if (ready != "ready") return "the virtual pointer did not come: " + e2e::ReadFile(dir_ + "/pointer.log");
  return "";
}

std::string Desktop::MovePointer(int x, int y) {
  // A grid four times finer than the device pixels over the whole layout.
  std::ostringstream line;
  line << "move " << 4 * x + 1 << " " << 4 * y + 1 << " " << 4 * width_ << " " << 4 * height_;
  const std::string answer = pointer_.Command(line.str());
  return answer == "ok" ? "" : answer;
}

std::string Desktop::Button(const std::string& button, bool press) {
  const std::string answer = pointer_.Command((press ? "press " : "release ") + button);
  return answer == "ok" ? "" : answer;
}

std::string Desktop::Click(const std::string& button) {
  if (std::string failed = Button(button, true); !failed.empty()) return failed;
  return Button(button, false);
}

// wtype makes a keymap of the keys it is given, in their order, and sway
// hands each client the keymap of the keyboard that typed last. XWayland
// may read a key by the keymap before: every wtype here first releases the
// same keys in the same order (a release of a key not held does nothing),
// so that all have one keymap.
std::vector<std::string> Desktop::KeymapPrefix() {
  std::vector<std::string> prefix;
  for (const char* key : {"Escape", "Return", "space", "Left", "Right", "Up", "Down"}) {
    prefix.push_back("-p");
    prefix.push_back(key);
  }
  return prefix;
}

std::string Desktop::Keys(const std::vector<std::string>& wtypeArgs) const {
  std::vector<std::string> argv = KeymapPrefix();
  argv.insert(argv.begin(), "wtype");
  argv.insert(argv.end(), wtypeArgs.begin(), wtypeArgs.end());
  const e2e::RunResult r = e2e::Run(argv, PortalEnv(), e2e::Seconds(10));
  return r.status == 0 ? "" : "wtype failed: " + r.err;
}

void Desktop::Shutdown() {
  pointer_.Stop();
  for (pid_t* p : {&keyboard_, &portal_, &gtk_, &wlr_, &pipewire_}) {
    if (*p > 0) e2e::Stop(*p);
    *p = -1;
  }
  bus_.reset();
  // XWayland and swaybg end with sway's connection.
  if (sway_ > 0) e2e::Stop(sway_);
  sway_ = -1;
  if (!dir_.empty()) {
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
  }
  dir_.clear();
  if (sessionLock_ >= 0) close(sessionLock_);
  sessionLock_ = -1;
}

std::vector<std::string> Desktop::ClientEnv() const {
  std::vector<std::string> env = PortalEnv();
  env.push_back("XDG_CONFIG_HOME=" + dir_ + "/home/.config");
  env.push_back("XDG_CACHE_HOME=" + dir_ + "/home/.cache");
  for (const char* name : {"ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS"}) {
    if (const char* value = std::getenv(name)) env.push_back(std::string(name) + "=" + value);
  }
  return env;
}

e2e::RunResult Desktop::Msg(const std::vector<std::string>& args) const {
  std::vector<std::string> argv = {"swaymsg", "-s", swaySock_};
  argv.insert(argv.end(), args.begin(), args.end());
  return e2e::Run(argv, {PathEnv()}, e2e::Seconds(10));
}

std::vector<View> Desktop::Views() const {
  // Python's json reads the tree; one line a window.
  static const char* kScript =
      "import json, sys\n"
      "def walk(n):\n"
      "    if n.get('pid'):\n"
      "        r = n['rect']\n"
      "        print(n['pid'], r['x'], r['y'], r['width'], r['height'], n.get('fullscreen_mode', 0),\n"
      "              n.get('shell', '-'), json.dumps(n.get('name') or ''))\n"
      "    for c in n.get('nodes', []) + n.get('floating_nodes', []):\n"
      "        walk(c)\n"
      "walk(json.load(sys.stdin))\n";
  const e2e::RunResult tree = Msg({"-t", "get_tree"});
  const e2e::RunResult r = e2e::Run({"python3", "-c", kScript}, {PathEnv()}, e2e::Seconds(10), tree.out);
  std::vector<View> views;
  std::istringstream lines(r.out);
  for (std::string line; std::getline(lines, line);) {
    std::istringstream fields(line);
    View v;
    int fullscreen = 0;
    fields >> v.pid >> v.rect.x >> v.rect.y >> v.rect.w >> v.rect.h >> fullscreen >> v.shell;
    std::getline(fields >> std::ws, v.name);
    v.fullscreen = fullscreen != 0;
    views.push_back(v);
  }
  return views;
}

e2e::Screenshot Desktop::Shoot(const std::string& keepAs) const {
  if (dir_.empty()) return {};
  const std::string png = dir_ + "/shot.png";
  const e2e::RunResult grim = e2e::Run({"grim", png}, PortalEnv(), e2e::Seconds(15));
  if (grim.status != 0) return {};
  if (!keepAs.empty()) {
    std::error_code ignored;
    std::filesystem::copy_file(png, keepAs, std::filesystem::copy_options::overwrite_existing, ignored);
  }
  const e2e::RunResult size = e2e::Run({"identify", "-format", "%w %h", png}, {PathEnv()}, e2e::Seconds(15));
  int w = 0, h = 0;
  std::istringstream(size.out) >> w >> h;
  const e2e::RunResult rgb = e2e::Run({"convert", png, "-depth", "8", "rgb:-"}, {PathEnv()}, e2e::Seconds(15));
  std::remove(png.c_str());
  return e2e::Screenshot(w, h, rgb.out);
}

std::string Desktop::Logs() const {
  std::string all;
  for (const char* name : {"sway.log", "pointer.log", "pipewire.log", "portal-wlr.log", "portal-gtk.log", "portal.log"}) {
    const std::string text = e2e::ReadFile(dir_ + "/" + name);
    if (!text.empty()) all += std::string("--- ") + name + "\n" + text.substr(text.size() > 3000 ? text.size() - 3000 : 0);
  }
  return all;
}

}  // namespace sway
