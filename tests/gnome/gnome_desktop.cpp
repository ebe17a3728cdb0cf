/*
 * Runs a GNOME session without a screen for the tests: a headless gnome-shell on a private message
 * bus with the desktop portal beside it, its files in one temporary folder. Start checks the
 * tools, writes the settings, then brings up bus, Shell and portal in that order, since each needs
 * the ones before it. The Shell is driven by JavaScript passed through Eval, which works only once
 * the test extension has put it in unsafe mode. The session's programs take their environment from
 * SessionEnv, which grows as bus addresses and displays become known. The steps return an error
 * text, empty on success.
 */
#include "tests/gnome/gnome_desktop.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

namespace gnome {

namespace {

// The Shell wants an extension's folder name, the uuid in its metadata and its entry in
// enabled-extensions to agree, so all three are built from this constant.
constexpr const char* kExtension = "velorin-test@velorin.invalid";

std::string PathEnv() {
  const char* path = std::getenv("PATH");
  return "PATH=" + std::string(path ? path : "/usr/local/bin:/usr/bin:/bin");
}

bool WriteFile(const std::string& path, const std::string& text) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::ofstream f(path, std::ios::binary);
  f << text;
  return bool(f);
}

// A JavaScript string literal of `text` (paths here hold no quote).
std::string Quoted(const std::string& text) { return "'" + text + "'"; }

}  // namespace

Desktop::~Desktop() { Shutdown(); }

// Names the first requirement that is absent, or returns an empty string. The tools are looked up
// through PATH by the shell's own `command -v`; the portal programs live outside PATH and are
// tested by their full paths.
std::string Desktop::Missing() {
  for (const char* tool : {"gnome-shell", "gdbus", "dbus-daemon", "convert", "xclip"}) {
    if (e2e::Run({"sh", "-c", std::string("command -v ") + tool}, {PathEnv()}, e2e::Seconds(5)).status != 0)
      return std::string(tool) + " is not installed";
  }
  for (const char* exe : {"/usr/libexec/xdg-desktop-portal", "/usr/libexec/xdg-desktop-portal-gnome",
                          "/usr/libexec/xdg-permission-store"}) {
    if (access(exe, X_OK) != 0) return std::string(exe) + " is not installed";
  }
  return "";
}

// A failure on the way returns at once and leaves what was already started or written; Shutdown,
// which the destructor also calls, clears up from any of these points.
std::string Desktop::Start(int width, int height, bool allowScreenshots) {
  if (std::string missing = Missing(); !missing.empty()) return missing;
  char tmpl[] = "/tmp/velorin-gnome-XXXXXX";
  if (mkdtemp(tmpl) == nullptr) return "cannot create a temporary directory";
  dir_ = tmpl;
  home_ = dir_ + "/home";
  run_ = dir_ + "/run";
  width_ = width;
  height_ = height;
  // The process id keeps the Wayland socket names of test programs running side by side apart.
  waylandName_ = "velorin-gnome-" + std::to_string(getpid());
  // XDG_RUNTIME_DIR has to belong to the user alone, hence mode 0700.
  mkdir(run_.c_str(), 0700);
  mkdir(home_.c_str(), 0700);
  if (std::string failed = e2e::PaintPatternBackground(dir_ + "/background.png", 0, width, height); !failed.empty())
    return failed;
  if (std::string failed = WriteSettings(); !failed.empty()) return failed;
  bus_ = std::make_unique<portal::PrivateBus>();
  if (std::string failed = bus_->Start(); !failed.empty()) return failed;
  // Where systemd keeps seats the Shell asks logind on the system bus and
  // ends without one; a bus of its own answers that no one is there.
  if (std::filesystem::exists("/run/systemd/seats")) {
    systemBus_ = std::make_unique<portal::PrivateBus>();
    if (std::string failed = systemBus_->Start(); !failed.empty()) return failed;
  }
  if (std::string failed = StartShell(); !failed.empty()) return failed;
  return StartPortal(allowScreenshots);
}

// GSettings from a key file of the test's own: the extension enabled, no
// animations, no screen blanking, the background centred pixel for pixel.
std::string Desktop::WriteSettings() const {
  const std::string extensionDir = home_ + "/.local/share/gnome-shell/extensions/" + kExtension;
  // The Shell loads an extension only if its metadata lists the running version, so the major
  // number is taken from the program itself: "GNOME Shell 42.9" gives "42".
  const std::string version = e2e::Run({"gnome-shell", "--version"}, {PathEnv()}, e2e::Seconds(20)).out;
  std::smatch major;
  if (!std::regex_search(version, major, std::regex("([0-9]+)\\."))) return "no version from gnome-shell: " + version;
  // The chain stops at the first file that cannot be written. The extension's whole work is to
  // switch on unsafe mode, in which the Shell takes Eval and screenshot calls from any caller.
  // Both picture URIs name the same file, so the pattern shows under a light and a dark color
  // scheme alike.
  const bool written =
      WriteFile(extensionDir + "/metadata.json",
                "{\"uuid\": \"" + std::string(kExtension) + "\", \"name\": \"Velorin tests\", \"description\": "
                "\"Lets the tests drive the Shell\", \"shell-version\": [\"" + major[1].str() + "\"]}\n") &&
      WriteFile(extensionDir + "/extension.js",
                "function init() {\n"
                "  return {\n"
                "    enable() { global.context.unsafe_mode = true; },\n"
                "    disable() { global.context.unsafe_mode = false; },\n"
                "  };\n"
                "}\n") &&
      WriteFile(home_ + "/.config/glib-2.0/settings/keyfile",
                "[org/gnome/shell]\n"
                "enabled-extensions=['" + std::string(kExtension) + "']\n"
                "disable-user-extensions=false\n"
                "welcome-dialog-last-shown-version='999'\n"
                "[org/gnome/desktop/interface]\n"
                "enable-animations=false\n"
                "[org/gnome/desktop/session]\n"
                "idle-delay=uint32 0\n"
                "[org/gnome/desktop/notifications]\n"
                "show-banners=true\n"
                "[org/gnome/desktop/background]\n"
                "picture-uri='file://" + dir_ + "/background.png'\n"
                "picture-uri-dark='file://" + dir_ + "/background.png'\n"
                "picture-options='centered'\n"
                "primary-color='#000000'\n");
  return written ? "" : "cannot write the Shell's settings";
}

// The result depends on how far Start has come: DISPLAY and XAUTHORITY are added only after
// StartShell has found them. Call it afresh for each program instead of keeping an early copy. The
// keyfile backend is what makes GSettings read the file WriteSettings wrote under XDG_CONFIG_HOME.
std::vector<std::string> Desktop::SessionEnv() const {
  std::vector<std::string> env = {PathEnv(),
                                  "HOME=" + home_,
                                  "XDG_RUNTIME_DIR=" + run_,
                                  "XDG_CONFIG_HOME=" + home_ + "/.config",
                                  "XDG_DATA_HOME=" + home_ + "/.local/share",
                                  "XDG_CACHE_HOME=" + home_ + "/.cache",
                                  "GSETTINGS_BACKEND=keyfile",
                                  "XDG_CURRENT_DESKTOP=GNOME",
                                  "XDG_SESSION_TYPE=wayland",
                                  "GIO_USE_VFS=local",
                                  "LANG=C.UTF-8",
                                  "WAYLAND_DISPLAY=" + waylandName_};
  // Nothing of the machine's own buses, also before the session's is up.
  env.push_back("DBUS_SESSION_BUS_ADDRESS=" + (bus_ ? bus_->address() : std::string("unix:path=/nonexistent")));
  env.push_back("DBUS_SYSTEM_BUS_ADDRESS=" +
                (systemBus_ ? systemBus_->address() : std::string("unix:path=/nonexistent")));
  if (!xDisplay_.empty()) env.push_back("DISPLAY=" + xDisplay_);
  if (!xAuthority_.empty()) env.push_back("XAUTHORITY=" + xAuthority_);
  return env;
}

std::string Desktop::WaitName(const std::string& name, int seconds) const {
  // The process gets five seconds more than the wait it is asked for, 125 for a wait of 120, so
  // that the helper can give up by itself and its message reaches the error text.
  const e2e::RunResult r =
      e2e::Run({PORTAL_SCREENSHOT_EXE, "wait-name", name, std::to_string(seconds)}, SessionEnv(),
               e2e::Seconds(seconds + 5));
  return r.status == 0 ? "" : name + " did not appear on the bus: " + r.err + "\n" + Logs();
}

std::string Desktop::StartShell() {
  shell_ = e2e::Spawn({"gnome-shell", "--wayland", "--headless", "--wayland-display", waylandName_,
                       "--virtual-monitor", std::to_string(width_) + "x" + std::to_string(height_)},
                      SessionEnv(), dir_ + "/shell.log");
  // On two shared cores the Shell takes its time: its names on the bus say
  // when it is up.
  for (const char* name : {"org.gnome.Shell", "org.gnome.Shell.Screenshot"}) {
    if (std::string failed = WaitName(name, 120); !failed.empty()) return failed;
  }
  // Its XWayland takes the first free X display and says which.
  std::smatch display;
  const std::string log = e2e::ReadFile(dir_ + "/shell.log");
  // Only the display is captured, ":1" for instance. SessionEnv passes it on as DISPLAY, so X
  // programs started from here on reach this Shell's XWayland.
  if (!std::regex_search(log, display, std::regex("Using public X11 display (:[0-9]+)")))
    return "the Shell named no X display: " + Logs();
  xDisplay_ = display[1].str();
  // The authority file's name ends in a part that differs from run to run, so it is found by its
  // prefix in the runtime folder. If there is none, XAUTHORITY stays out of the environment.
  for (const auto& entry : std::filesystem::directory_iterator(run_)) {
    if (entry.path().filename().string().rfind(".mutter-Xwaylandauth", 0) == 0) xAuthority_ = entry.path().string();
  }
  // The extension is enabled once the Shell has started.
  if (!e2e::WaitUntil([&] { return Eval("global.context.unsafe_mode").out == "true"; }, e2e::Seconds(60)))
    return "the Shell did not enter unsafe mode: " + Logs();
  // The notice of unsafe mode goes.
  const e2e::RunResult ready = Eval(
      "(() => {\n"
      "  const Clutter = imports.gi.Clutter;\n"
      "  Main.messageTray.getSources().forEach(s => s.destroy());\n"
      "  const seat = Clutter.get_default_backend().get_default_seat();\n"
      "  global.velorinPointer = seat.create_virtual_device(Clutter.InputDeviceType.POINTER_DEVICE);\n"
      "  global.velorinKeyboard = seat.create_virtual_device(Clutter.InputDeviceType.KEYBOARD_DEVICE);\n"
      "  return true;\n"
      "})()");
  if (ready.status != 0) return "the Shell could not be readied: " + ready.err;
  // The background is drawn when a screenshot shows the pattern at the
  // bottom corners (the top bar covers the top). The Shell opens its
  // overview once it has started, which may be after the extension came.
  std::string seen;
  // Each try hides the overview again and then asks whether it is still visible, because it may
  // open after an earlier try. Both bottom corners have to match the pattern, which also shows
  // that the picture spans the full width. `seen` keeps the last try's state for the error text.
  const bool painted = e2e::WaitUntil(
      [&] {
        const e2e::Screenshot s = Shoot();
        const e2e::RunResult overview = Eval("Main.overview.hide(), Main.overview.visible");
        std::ostringstream what;
        what << "screenshot " << (s.valid() ? "taken" : "missing") << ", overview shown: " << overview.out
             << overview.err;
        seen = what.str();
        return s.valid() && s.At(0, height_ - 1) == Pattern(0, height_ - 1) &&
               s.At(width_ - 1, height_ - 1) == Pattern(width_ - 1, height_ - 1) && overview.out == "false";
      },
      e2e::Seconds(60));
  return painted ? "" : "the background did not appear (" + seen + "): " + Logs();
}

// Expects the Shell to be up, since the environment taken here must already hold its display.
// Without `allowScreenshots` no permission is stored.
std::string Desktop::StartPortal(bool allowScreenshots) {
  const std::vector<std::string> env = SessionEnv();
  // Nothing is started on demand on this bus: the portal must meet the
  // permission store and the backend there when it starts.
  permissionStore_ = e2e::Spawn({"/usr/libexec/xdg-permission-store", "--replace"}, env, dir_ + "/permission-store.log");
  if (std::string failed = WaitName("org.freedesktop.impl.portal.PermissionStore", 30); !failed.empty()) return failed;
  if (allowScreenshots) {
    // What the Shell's question stores when the user allows.
    const e2e::RunResult set = e2e::Run(
        {"gdbus", "call", "--session", "--dest", "org.freedesktop.impl.portal.PermissionStore", "--object-path",
         "/org/freedesktop/impl/portal/PermissionStore", "--method",
         "org.freedesktop.impl.portal.PermissionStore.SetPermission", "screenshot", "true", "screenshot", "", "['yes']"},
        env, e2e::Seconds(20));
    if (set.status != 0) return "cannot store the screenshot permission: " + set.err;
  }
  backend_ = e2e::Spawn({"/usr/libexec/xdg-desktop-portal-gnome"}, env, dir_ + "/portal-gnome.log");
  if (std::string failed = WaitName("org.freedesktop.impl.portal.desktop.gnome", 60); !failed.empty()) return failed;
  portal_ = e2e::Spawn({"/usr/libexec/xdg-desktop-portal", "--verbose"}, env, dir_ + "/portal.log");
  return WaitName("org.freedesktop.portal.Desktop", 60);
}

// Stops the programs in the reverse of their starting order, before the buses they talk on and the
// folder they log to go away. It may run twice, as when a test calls it before the destructor
// does: pids are set to -1 and `dir_` is emptied, so the second run finds nothing to do.
void Desktop::Shutdown() {
  for (pid_t* p : {&portal_, &backend_, &permissionStore_, &shell_}) {
    if (*p > 0) e2e::Stop(*p);
    *p = -1;
  }
  // The Shell's XWayland ends with the Shell.
  bus_.reset();
  systemBus_.reset();
  if (!dir_.empty()) {
    // With an error code remove_all reports a failure instead of throwing, which matters because
    // the destructor comes through here.
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
  }
  dir_.clear();
  xDisplay_.clear();
  xAuthority_.clear();
}

// The session's environment plus whichever sanitizer options are set for the test itself, so that
// a program built with sanitizers runs under the same options.
std::vector<std::string> Desktop::ClientEnv() const {
  std::vector<std::string> env = SessionEnv();
  for (const char* name : {"ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS"}) {
    if (const char* value = std::getenv(name)) env.push_back(std::string(name) + "=" + value);
  }
  return env;
}

// `code` has to be one expression whose value is the answer; longer scripts are therefore wrapped
// in a function that is called on the spot.
e2e::RunResult Desktop::Eval(const std::string& code) const {
  return e2e::Run({SHELL_EVAL_EXE, code}, SessionEnv(), e2e::Seconds(20));
}

std::vector<Window> Desktop::Windows() const {
  // One line a window, its title last.
  const e2e::RunResult r = Eval(
      "global.get_window_actors().map(a => {\n"
      "  const w = a.meta_window;\n"
      "  const f = w.get_frame_rect(), c = w.frame_rect_to_client_rect(f);\n"
      "  return [w.get_pid(), w.get_client_type() === imports.gi.Meta.WindowClientType.X11 ? 1 : 0,\n"
      "          w.is_override_redirect() ? 1 : 0, w.is_fullscreen() ? 1 : 0, w.has_focus() ? 1 : 0,\n"
      "          c.x, c.y, c.width, c.height, f.x, f.y, f.width, f.height, w.get_title() || ''].join(' ');\n"
      "}).join('\\n')");
  std::vector<Window> windows;
  std::istringstream lines(r.out);
  for (std::string line; std::getline(lines, line);) {
    std::istringstream fields(line);
    Window w;
    int x11 = 0, overrideRedirect = 0, fullscreen = 0, focused = 0;
    fields >> w.pid >> x11 >> overrideRedirect >> fullscreen >> focused >> w.client.x >> w.client.y >> w.client.w >>
        w.client.h >> w.frame.x >> w.frame.y >> w.frame.w >> w.frame.h;
    // Takes the rest of the line, so a title keeps its spaces; a window without one ends up with
    // an empty title.
    std::getline(fields >> std::ws, w.title);
    w.x11 = x11 != 0;
    w.overrideRedirect = overrideRedirect != 0;
    w.fullscreen = fullscreen != 0;
    w.focused = focused != 0;
    windows.push_back(w);
  }
  return windows;
}

// Lists the titles of the message tray's sources, not the texts of their notifications. The
// sources present when StartShell readied the Shell were destroyed there and do not show up.
std::vector<std::string> Desktop::NotificationSources() const {
  const e2e::RunResult r = Eval("Main.messageTray.getSources().map(s => s.title).join('\\n')");
  std::vector<std::string> titles;
  std::istringstream lines(r.out);
  for (std::string line; std::getline(lines, line);) titles.push_back(line);
  return titles;
}

// Gives an empty Screenshot when there is no session or the Shell refuses the call. The two
// "false" arguments leave out the pointer and the flash. A copy to `keepAs` that fails is ignored,
// and the picture is still returned.
e2e::Screenshot Desktop::Shoot(const std::string& keepAs) const {
  if (dir_.empty()) return {};
  const std::string png = dir_ + "/shot.png";
  const e2e::RunResult shot =
      e2e::Run({"gdbus", "call", "--session", "--dest", "org.gnome.Shell.Screenshot", "--object-path",
                "/org/gnome/Shell/Screenshot", "--method", "org.gnome.Shell.Screenshot.Screenshot", "false", "false", png},
               SessionEnv(), e2e::Seconds(20));
  if (shot.status != 0) return {};
  if (!keepAs.empty()) {
    std::error_code ignored;
    std::filesystem::copy_file(png, keepAs, std::filesystem::copy_options::overwrite_existing, ignored);
  }
  // Turns the PNG into bare 8-bit RGB, three bytes a pixel without a header, so an 800 by 600
  // desktop gives 1,440,000 bytes. The size has to come from `width_` and `height_`, as the data
  // does not tell it.
  const e2e::RunResult rgb = e2e::Run({"convert", png, "-depth", "8", "rgb:-"}, {PathEnv()}, e2e::Seconds(15));
  // Removed once read, so that a later call cannot decode this picture in place of its own.
  std::remove(png.c_str());
  return e2e::Screenshot(width_, height_, rgb.out);
}

std::string Desktop::MovePointer(int x, int y) const {
  std::ostringstream code;
  // A quarter of a pixel is added so the position falls inside the pixel whether it is cut or
  // rounded: 100 becomes 100.25, which gives 100 both ways. The trailing "true" gives the
  // expression a value.
  code << "global.velorinPointer.notify_absolute_motion(imports.gi.GLib.get_monotonic_time(), " << x + 0.25 << ", "
       << y + 0.25 << "), true";
  const e2e::RunResult r = Eval(code.str());
  return r.status == 0 ? "" : "the pointer did not move: " + r.err;
}

// Clicks wherever the pointer stands, so MovePointer comes first. The release is stamped 1000
// microseconds after the press, which keeps the two events in order.
std::string Desktop::Click(int button) const {
  const std::string b = std::to_string(button);
  const e2e::RunResult r = Eval(
      "(() => {\n"
      "  const S = imports.gi.Clutter.ButtonState, t = imports.gi.GLib.get_monotonic_time();\n"
      "  global.velorinPointer.notify_button(t, " + b + ", S.PRESSED);\n"
      "  global.velorinPointer.notify_button(t + 1000, " + b + ", S.RELEASED);\n"
      "  return true;\n"
      "})()");
  return r.status == 0 ? "" : "no click: " + r.err;
}

// `keysym` is the part of a Clutter key name after "KEY_", such as "Return". An unknown name
// throws in the Shell and so comes back as an error instead of a key press that never happens.
// Shift goes down before the key and up after it, with rising time stamps.
std::string Desktop::Key(const std::string& keysym, bool shift) const {
  const e2e::RunResult r = Eval(
      "(() => {\n"
      "  const C = imports.gi.Clutter, k = global.velorinKeyboard, t = imports.gi.GLib.get_monotonic_time();\n"
      "  const shift = " + std::string(shift ? "true" : "false") + ", key = C[" + Quoted("KEY_" + keysym) + "];\n"
      "  if (key === undefined) throw new Error('no key " + keysym + "');\n"
      "  if (shift) k.notify_keyval(t, C.KEY_Shift_L, C.KeyState.PRESSED);\n"
      "  k.notify_keyval(t + 1, key, C.KeyState.PRESSED);\n"
      "  k.notify_keyval(t + 2, key, C.KeyState.RELEASED);\n"
      "  if (shift) k.notify_keyval(t + 3, C.KEY_Shift_L, C.KeyState.RELEASED);\n"
      "  return true;\n"
      "})()");
  return r.status == 0 ? "" : "no key " + keysym + ": " + r.err;
}

// Looks only at the top level of the session's home, for names beginning with "Screenshot". A home
// that does not exist, as after Shutdown, gives an empty list.
std::vector<std::string> Desktop::PortalFiles() const {
  std::vector<std::string> files;
  std::error_code ignored;
  for (const auto& entry : std::filesystem::directory_iterator(home_, ignored)) {
    const std::string name = entry.path().filename().string();
    if (name.rfind("Screenshot", 0) == 0) files.push_back(entry.path().string());
  }
  return files;
}

// Joins the last 3000 bytes of each log that has text, so a log of 5000 bytes is quoted from byte
// 2000 on. Call it before Shutdown, which deletes the logs with the folder.
std::string Desktop::Logs() const {
  std::string all;
  for (const char* name : {"shell.log", "permission-store.log", "portal-gnome.log", "portal.log"}) {
    const std::string text = e2e::ReadFile(dir_ + "/" + name);
    if (!text.empty()) all += std::string("--- ") + name + "\n" + text.substr(text.size() > 3000 ? text.size() - 3000 : 0);
  }
  return all;
}

}  // namespace gnome
