/*
 * Brings up a headless KWin with its own XWayland, two private buses, KDE's portal and a patterned
 * background, then drives and inspects that session for tests. Start runs the steps in an order
 * they depend on: buses, X sockets, KWin, the input client, the portal, and last the background,
 * whose arrival is checked with a portal screenshot. Pointer and key calls go as text lines
 * through one pipe pair to the input client, which answers line by line. Window lists come back
 * through KWin's log, printed by a script loaded over D-Bus. The steps share the temporary
 * directory, which holds home, runtime directory and logs, and Shutdown undoes them and deletes
 * it.
 */
#include "tests/kde/kde_desktop.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace kde {

namespace {

// KWin creates this socket inside the run's own XDG_RUNTIME_DIR, so the fixed name does not clash
// with another run. The same name goes to clients as WAYLAND_DISPLAY.
constexpr const char* kSocketName = "velorin-kde-180";
constexpr const char* kKWin = "/usr/bin/kwin_wayland";
constexpr const char* kKdePortal = "/usr/lib/x86_64-linux-gnu/libexec/xdg-desktop-portal-kde";
constexpr const char* kPortal = "/usr/libexec/xdg-desktop-portal";
constexpr const char* kQt5Qml = "/usr/lib/x86_64-linux-gnu/qt5/qml";
// The X displays this suite may take.
constexpr int kFirstX = 180, kLastX = 189;

// Falls back to the standard directories when the test itself runs without PATH.
std::string PathEnv() {
  const char* path = std::getenv("PATH");
  return "PATH=" + std::string(path ? path : "/usr/local/bin:/usr/bin:/bin");
}

// command -v is built into the shell, hence the sh. The name is pasted into the command line as it
// is, so pass plain tool names.
bool OnPath(const std::string& tool) {
  return e2e::Run({"sh", "-c", "command -v " + tool}, {PathEnv()}, e2e::Seconds(5)).status == 0;
}

bool WriteFile(const std::string& path, const std::string& text) {
  std::ofstream f(path, std::ios::binary);
  f << text;
  return bool(f);
}

// The error_code overload keeps a failed lookup from throwing; a path that cannot be examined
// counts as absent.
bool Exists(const std::string& path) {
  std::error_code ignored;
  return std::filesystem::exists(path, ignored);
}

// plasma-workspace's QML that the portal's dialogs import, unpacked from
// its package: installing it would pull a whole desktop.
std::string UnpackPlasmaQml() {
  // This directory outlives the run: once filled, later calls return at the check below without
  // downloading. StartPortal hands it to the portal as its QML import path.
  const std::string qml = KDE_QML_DIR;
  if (Exists(qml + "/org/kde/plasma/workspace/dialogs/qmldir") && Exists(qml + "/org/kde/plasma/lookandfeel/qmldir"))
    return "";
  // mkdtemp writes the final name over the X's, so this has to be a writable array and not a
  // string literal.
  char tmpl[] = "/tmp/velorin-plasma-XXXXXX";
  if (mkdtemp(tmpl) == nullptr) return "cannot create a temporary directory";
  const std::string tmp = tmpl;
  chmod(tmp.c_str(), 0755);  // apt's download user writes here
  const std::string from = tmp + "/x/usr/lib/x86_64-linux-gnu/qt5/qml/org/kde/plasma";
  // With set -e the first failing command ends the script with its status, so a failed download is
  // reported below instead of being followed by copies of nothing.
  const e2e::RunResult r = e2e::Run(
      {"sh", "-c",
       "set -e; cd " + tmp + "; apt-get download -q plasma-workspace; dpkg-deb -x plasma-workspace_*.deb x; mkdir -p " +
           qml + "/org/kde/plasma/workspace; cp -r " + from + "/workspace/dialogs " + qml +
           "/org/kde/plasma/workspace/; cp -r " + from + "/lookandfeel " + qml + "/org/kde/plasma/"},
      {PathEnv()}, e2e::Seconds(300));
  // Removed before the status is looked at, so the download goes away on failure as well.
  std::error_code ignored;
  std::filesystem::remove_all(tmp, ignored);
  if (r.status != 0) return "cannot unpack plasma-workspace's QML: " + r.err;
  return "";
}

// A listening Unix socket at `path`, abstract when it starts with '\0';
// inherited by the programs started after it.
int Listen(const std::string& path) {
  // No SOCK_CLOEXEC here: KWin gets these descriptors by number on its command line and must still
  // have them open after exec.
  const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
  if (fd < 0) return -1;
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  std::memcpy(addr.sun_path, path.data(), path.size());
  // The length counts exactly the bytes of the path. For an abstract name each byte belongs to the
  // name, trailing zeros too, so passing sizeof addr would bind a different name from the one X
  // clients connect to. For display 180 the abstract name is 1 + 19 = 20 bytes after the family
  // field.
  if (bind(fd, reinterpret_cast<sockaddr*>(&addr), socklen_t(offsetof(sockaddr_un, sun_path) + path.size())) != 0 ||
      listen(fd, 16) != 0) {
    close(fd);
    return -1;
  }
  return fd;
}

}  // namespace

Desktop::~Desktop() { Shutdown(); }

// Returns the first thing that is lacking, or an empty string. The cheap checks come first,
// because the last step may download a package and take minutes. A call can therefore change the
// disk; Start calls this again, and by then the QML is normally in place.
std::string Desktop::Missing() {
  for (const char* tool : {"swaybg", "Xwayland", "dbus-daemon", "convert", "identify", "xclip", "wl-paste", "gdbus",
                           "apt-get", "dpkg-deb"}) {
    if (!OnPath(tool)) return std::string(tool) + " is not installed";
  }
  for (const char* exe : {kKWin, kKdePortal, kPortal}) {
    if (access(exe, X_OK) != 0) return std::string(exe) + " is not installed";
  }
  for (const std::string& module : {std::string(kQt5Qml) + "/org/kde/kirigami.2", std::string(kQt5Qml) + "/QtQuick/Controls.2",
                                    std::string("/usr/lib/x86_64-linux-gnu/qt5/plugins/platforms/libqwayland-generic.so")}) {
    if (!Exists(module)) return module + " is not installed";
  }
  if (getuid() != 0) return "the suite writes X sockets to /tmp/.X11-unix, which needs root";
  return UnpackPlasmaQml();
}

// Usable at any point of Start: before a bus exists its address points at a path that does not
// exist, so a program started early fails to connect instead of finding the machine's bus.
std::vector<std::string> Desktop::BaseEnv() const {
  std::vector<std::string> env = {PathEnv(),
          "HOME=" + dir_ + "/home",
          "XDG_RUNTIME_DIR=" + run_,
          "XDG_DATA_HOME=" + dir_ + "/home/.local/share",
          "XDG_CONFIG_HOME=" + dir_ + "/home/.config",
          "XDG_CACHE_HOME=" + dir_ + "/home/.cache",
          "XDG_CURRENT_DESKTOP=KDE",
          "XDG_SESSION_TYPE=wayland",
          "LANG=C.UTF-8"};
  // Nothing of the machine's own buses, also before the session's are up.
  env.push_back("DBUS_SESSION_BUS_ADDRESS=" + (bus_ ? bus_->address() : std::string("unix:path=/nonexistent")));
  env.push_back("DBUS_SYSTEM_BUS_ADDRESS=" +
                (systemBus_ ? systemBus_->address() : std::string("unix:path=/nonexistent")));
  return env;
}

// Adds the two displays, so the X number must have been taken by OpenXDisplay first. The sanitizer
// options are copied from the test's own environment because BaseEnv does not carry them.
std::vector<std::string> Desktop::ClientEnv() const {
  std::vector<std::string> env = BaseEnv();
  env.push_back("WAYLAND_DISPLAY=" + std::string(kSocketName));
  env.push_back("DISPLAY=:" + std::to_string(xNumber_));
  for (const char* name : {"ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS"}) {
    if (const char* value = std::getenv(name)) env.push_back(std::string(name) + "=" + value);
  }
  return env;
}

// Returns at the first step that fails and leaves what was started as it is, logs included, so
// that the caller can still read them. Shutdown, also run by the destructor, clears up a
// half-started session.
std::string Desktop::Start(const Layout& layout) {
  if (std::string missing = Missing(); !missing.empty()) return missing;
  layout_ = layout;
  char tmpl[] = "/tmp/velorin-kde-XXXXXX";
  if (mkdtemp(tmpl) == nullptr) return "cannot create a temporary directory";
  dir_ = tmpl;
  run_ = dir_ + "/run";
  // mkdir makes one level at a time, so parents stand before their children in this list. Mode
  // 0700 suits the runtime directory, which must belong to its user alone.
  for (const std::string& d : {run_, dir_ + "/home", dir_ + "/home/.config", dir_ + "/home/.cache",
                               dir_ + "/home/.local", dir_ + "/home/.local/share",
                               dir_ + "/home/.local/share/applications", PicturesDir()}) {
    mkdir(d.c_str(), 0700);
  }
  bus_ = std::make_unique<portal::PrivateBus>();
  systemBus_ = std::make_unique<portal::PrivateBus>();
  if (std::string failed = bus_->Start(); !failed.empty()) return failed;
  if (std::string failed = systemBus_->Start(); !failed.empty()) return failed;
  if (std::string failed = OpenXDisplay(); !failed.empty()) return failed;
  if (std::string failed = StartKWin(); !failed.empty()) return failed;
  if (std::string failed = StartInput(); !failed.empty()) return failed;
  if (std::string failed = StartPortal(); !failed.empty()) return failed;
  return StartBackground();
}

// KWin would take the lowest free X display; it is given one of the
// suite's own, listening as X servers do (a named and an abstract socket).
std::string Desktop::OpenXDisplay() {
  mkdir("/tmp/.X11-unix", 01777);
  for (int n = kFirstX; n <= kLastX; ++n) {
    const std::string lock = "/tmp/.X" + std::to_string(n) + "-lock";
    // O_EXCL makes the test and the claim one step: of two processes trying the same number, one
    // creates the file and the other moves on to the next number.
    const int fd = open(lock.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0444);
    if (fd < 0) continue;
    const std::string pid = std::to_string(getpid()) + "\n";
    // A failed write is let pass, as the claim rests on the file's existence. The empty if merely
    // uses the result.
    if (write(fd, pid.data(), pid.size()) < 0) {}
    close(fd);
    const std::string path = "/tmp/.X11-unix/X" + std::to_string(n);
    std::remove(path.c_str());  // a socket left by a crashed run under our lock
    const int named = Listen(path);
    const int abstract = Listen(std::string(1, '\0') + path);
    // Both sockets or neither: a number with one of them unavailable is given back, lock file
    // included, before the next is tried.
    if (named < 0 || abstract < 0) {
      if (named >= 0) close(named);
      if (abstract >= 0) close(abstract);
      std::remove(path.c_str());
      std::remove(lock.c_str());
      continue;
    }
    // Set once the lock is held. Shutdown deletes the lock and socket of this number, so it must
    // never name a display that another process owns.
    xNumber_ = n;
    xSockets_ = {named, abstract};
    return "";
  }
  return "no free X display from :" + std::to_string(kFirstX) + " to :" + std::to_string(kLastX);
}

std::string Desktop::StartKWin() {
  // KWin gives fake input only to the program a .desktop file names.
  const std::string desktopFile = dir_ + "/home/.local/share/applications/velorin-fake-input.desktop";
  // Exec has to be the very path that StartInput executes, since KWin compares the connecting
  // program with it before offering the interface.
  if (!WriteFile(desktopFile, std::string("[Desktop Entry]\nType=Application\nName=velorin fake input\nExec=") +
                                  FAKE_INPUT_EXE + "\nNoDisplay=true\nX-KDE-Wayland-Interfaces=org_kde_kwin_fake_input\n")) {
    return "cannot write " + desktopFile;
  }
  // The main dialog at the top left, away from the picks.
  if (!WriteFile(dir_ + "/home/.config/kwinrulesrc",
                 "[General]\ncount=1\nrules=1\n\n[1]\nDescription=main dialog\nposition=0,0\npositionrule=2\n"
                 "title=Velorin\ntitlematch=1\nwmclassmatch=0\n")) {
    return "cannot write the window rules";
  }
  // The binary carries a file capability that a container may refuse at
  // exec; a copy has none and needs none.
  const std::string kwin = dir_ + "/kwin_wayland";
  std::error_code copyError;
  std::filesystem::copy_file(kKWin, kwin, copyError);
  if (copyError) return "cannot copy " + std::string(kKWin) + ": " + copyError.message();
  chmod(kwin.c_str(), 0755);
  std::vector<std::string> argv = {kwin, "--virtual", "--width", std::to_string(layout_.width), "--height",
                                   std::to_string(layout_.height), "--scale", std::to_string(layout_.scale),
                                   "--output-count", std::to_string(layout_.outputs), "--socket", kSocketName,
                                   "--xwayland", "--no-lockscreen", "--xwayland-display", ":" + std::to_string(xNumber_)};
  // One option for each socket, named then abstract, with the descriptor's number as it stands in
  // this process; the child inherits it under the same number.
  for (int fd : xSockets_) argv.insert(argv.end(), {"--xwayland-fd", std::to_string(fd)});
  std::vector<std::string> env = BaseEnv();
  // Lines a KWin script prints.
  env.push_back("QT_LOGGING_RULES=kwin_scripting.debug=true");
  kwin_ = e2e::Spawn(argv, env, dir_ + "/kwin.log");
  // KWin has its own copies now. Clearing the list matters as well: Shutdown closes what is in it,
  // and by then these numbers may belong to other files.
  for (int fd : xSockets_) close(fd);
  xSockets_.clear();
  const std::string socket = run_ + "/" + kSocketName;
  // Also stops waiting when KWin dies, so a crash is reported at once and not after 30 seconds.
  // The second Alive check catches a KWin that made its socket and then exited.
  if (!e2e::WaitUntil([&] { return Exists(socket) || !e2e::Alive(kwin_); }, e2e::Seconds(30)) || !e2e::Alive(kwin_)) {
    return "kwin_wayland did not start: " + e2e::ReadFile(dir_ + "/kwin.log");
  }
  // XWayland starts on the first X connection; wait until it answers.
  std::vector<std::string> xenv = ClientEnv();
  if (!e2e::WaitUntil([&] { return e2e::Run({"xdpyinfo"}, xenv, e2e::Seconds(10)).status == 0; }, e2e::Seconds(30))) {
    return "KWin's XWayland does not answer on :" + std::to_string(xNumber_) + "\n" + e2e::ReadFile(dir_ + "/kwin.log");
  }
  return "";
}

std::string Desktop::StartInput() {
  int in[2], out[2];
  // Close-on-exec keeps the pipe ends out of the programs started here. If the client itself kept
  // the writing end of its own stdin, closing ours in Shutdown would give it no end of file and
  // its read loop would not finish.
  if (pipe2(in, O_CLOEXEC) != 0 || pipe2(out, O_CLOEXEC) != 0) return "no pipes";
  // envp points into these strings, so env must not be changed or go away before the exec.
  std::vector<std::string> env = {PathEnv(), "XDG_RUNTIME_DIR=" + run_, "WAYLAND_DISPLAY=" + std::string(kSocketName)};
  std::vector<char*> envp;
  for (std::string& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  const pid_t parent = getpid();
  input_ = fork();
  if (input_ == 0) {
    // The client is to die with the test. The signal is armed only from this call on, so the
    // parent check below covers a parent that ended between fork and prctl.
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    if (getppid() != parent) _exit(127);
    // The copies made by dup2 do not carry close-on-exec, so stdin and stdout stay open across the
    // exec while the original pipe ends close.
    dup2(in[0], 0);
    dup2(out[1], 1);
    const int log = open((dir_ + "/input.log").c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    if (log >= 0) dup2(log, 2);
    char* argv[] = {const_cast<char*>(FAKE_INPUT_EXE), nullptr};
    execve(argv[0], argv, envp.data());
    _exit(127);
  }
  // The child's ends must be closed here: while this process held the writing end of the answers,
  // a read would not report end of file when the client exits.
  close(in[0]);
  close(out[1]);
  inputIn_ = in[1];
  inputOut_ = out[0];
  // The empty command sends nothing and just reads the client's greeting, printed after it has
  // bound the fake-input interface. Reading it here also keeps later answers in step with their
  // commands.
  if (InputCommand("") != "ready") return "the fake input did not come: " + e2e::ReadFile(dir_ + "/input.log");
  return "";
}

// Sends a line (none when empty) and reads the client's one-line answer.
std::string Desktop::InputCommand(const std::string& line) {
  if (inputIn_ < 0) return "no fake input";
  if (!line.empty()) {
    const std::string text = line + "\n";
    if (write(inputIn_, text.data(), text.size()) != ssize_t(text.size())) return "the fake input client is gone";
  }
  std::string answer;
  // Ten seconds for the whole answer. Poll waits 100 ms at a time so that the deadline is looked
  // at even when nothing arrives; a timeout or an interrupted poll simply goes round again.
  const auto deadline = e2e::Clock::now() + std::chrono::seconds(10);
  while (e2e::Clock::now() < deadline) {
    pollfd p{inputOut_, POLLIN, 0};
    if (poll(&p, 1, 100) <= 0) continue;
    char c;
    // One byte at a time, so nothing past the newline is taken from the pipe. A result other than
    // 1 means end of file or an error.
    if (read(inputOut_, &c, 1) != 1) return "the fake input client is gone";
    if (c == '\n') return answer;
    answer += c;
  }
  return "no answer from the fake input client";
}

std::string Desktop::StartPortal() {
  std::vector<std::string> env = ClientEnv();
  env.push_back("QT_QPA_PLATFORM=wayland");
  env.push_back("QML2_IMPORT_PATH=" + std::string(KDE_QML_DIR));
  // KDE's half is started first and waited for by its bus name, then the front end that looks for
  // it. Both waits give the tool 5 seconds more than the figure passed to it, so that it can end
  // by itself and leave its message in r.err.
  kdePortal_ = e2e::Spawn({kKdePortal}, env, dir_ + "/portal-kde.log");
  // Nothing is started on demand on this bus: the portal must meet its
  // backend there when it starts.
  e2e::RunResult r = e2e::Run({PORTAL_SCREENSHOT_EXE, "wait-name", "org.freedesktop.impl.portal.desktop.kde", "20"},
                              env, e2e::Seconds(25));
  if (r.status != 0) return "xdg-desktop-portal-kde did not appear on the bus: " + r.err + "\n" + Logs();
  portal_ = e2e::Spawn({kPortal, "--verbose"}, env, dir_ + "/portal.log");
  r = e2e::Run({PORTAL_SCREENSHOT_EXE, "wait-name", "org.freedesktop.portal.Desktop", "15"}, env, e2e::Seconds(20));
  if (r.status != 0) return "xdg-desktop-portal did not start: " + r.err + "\n" + Logs();
  return "";
}

// Paints one image for each output, shifted so that the pattern runs on across them. With a width
// of 800 and scale 2 an output is 1600 pixels wide: the first image starts at pattern column 0,
// the second at 1600. This must come after StartPortal, because the check at the end takes a
// screenshot through the portal.
std::string Desktop::StartBackground() {
  std::vector<std::string> argv = {"swaybg"};
  for (int i = 0; i < layout_.outputs; ++i) {
    const std::string bg = dir_ + "/background-" + std::to_string(i) + ".png";
    const int w = layout_.width * layout_.scale;
    if (std::string failed = e2e::PaintPatternBackground(bg, i * w, w, height()); !failed.empty()) return failed;
    argv.insert(argv.end(), {"-o", "Virtual-" + std::to_string(i), "-i", bg, "-m", "center"});
  }
  background_ = e2e::Spawn(argv, ClientEnv(), dir_ + "/swaybg.log");
  // Drawn when the screenshot shows the pattern at the far corners of the
  // first and the last output.
  const int firstX = layout_.width * layout_.scale - 1, lastX = width() - 1, lastY = height() - 1;
  const bool painted = e2e::WaitUntil(
      [&] {
        const e2e::Screenshot s = Shoot();
        return s.At(lastX, lastY) == e2e::Pattern(lastX, lastY) && s.At(firstX, 0) == e2e::Pattern(firstX, 0);
      },
      e2e::Seconds(30));
  if (!painted) return "the backgrounds did not appear\n" + Logs();
  return "";
}

// Takes screen pixels and sends logical ones. The quarter keeps the point inside the pixel after
// the division: x = 1599 at scale 2 gives 799.625, which is 1599.25 in pixels and so still column
// 1599.
std::string Desktop::MovePointer(int x, int y) {
  std::ostringstream line;
  // The default of six significant digits would shorten a value such as 1200.125.
  line.precision(10);
  line << "move " << (x + 0.25) / layout_.scale << " " << (y + 0.25) / layout_.scale;
  const std::string answer = InputCommand(line.str());
  return answer == "ok" ? "" : answer;
}

// The client takes any name other than right as the left button, so a misspelt name is not
// reported.
std::string Desktop::Button(const std::string& button, bool press) {
  const std::string answer = InputCommand((press ? "press " : "release ") + button);
  return answer == "ok" ? "" : answer;
}

std::string Desktop::Click(const std::string& button) {
  if (std::string failed = Button(button, true); !failed.empty()) return failed;
  return Button(button, false);
}

// Shift is held from where it stands in the list until the end, the other keys are tapped. Shift
// followed by one key sends down, key, up. The list stops at the first failure.
std::string Desktop::Keys(const std::vector<Key>& keys) {
  bool shift = false;
  std::string failed;
  for (Key k : keys) {
    const std::string answer = InputCommand(k == kShift ? "down " + std::to_string(k) : "key " + std::to_string(k));
    if (answer != "ok") failed = answer;
    shift = shift || k == kShift;
    if (!failed.empty()) break;
  }
  // Sent after a failure too, or Shift would stay down for later input. Its answer is dropped so
  // that the first failure is what the caller gets.
  if (shift) InputCommand("up " + std::to_string(kShift));
  return failed;
}

std::vector<View> Desktop::Views() {
  // A script KWin runs once: a line a window, after a marker of its own.
  const std::string marker = "velorin-views-" + std::to_string(++scripts_);
  const std::string script = dir_ + "/" + marker + ".js";
  WriteFile(script, "var lines = ['" + marker + "'];\n"
                    "workspace.clientList().forEach(function (c) {\n"
                    "  lines.push(['view', c.pid, c.x, c.y, c.width, c.height, c.fullScreen ? 1 : 0,\n"
                    "              c === workspace.activeClient ? 1 : 0, c.caption].join(' '));\n"
                    "});\n"
                    "lines.push('" + marker + "-end');\n"
                    "print(lines.join('\\n'));\n");
  const std::vector<std::string> env = BaseEnv();
  const e2e::RunResult load = e2e::Run({"gdbus", "call", "--session", "-d", "org.kde.KWin", "-o", "/Scripting", "-m",
                                        "org.kde.kwin.Scripting.loadScript", script, marker},
                                       env, e2e::Seconds(10));
  int id = -1;
  // gdbus prints the reply as a tuple, for example (3,). A failed call or a negative id yields an
  // empty list, which a caller cannot tell from a session without windows.
  if (std::sscanf(load.out.c_str(), "(%d,)", &id) != 1 || id < 0) return {};
  // Runs the scripts loaded and not yet running.
  e2e::Run({"gdbus", "call", "--session", "-d", "org.kde.KWin", "-o", "/Scripting", "-m", "org.kde.kwin.Scripting.start"},
           env, e2e::Seconds(10));
  std::string text;
  // The script's output reaches us through KWin's log, which the logging rule set in StartKWin
  // makes it write. Waiting for the end marker makes sure the list is complete before it is cut
  // out.
  e2e::WaitUntil(
      [&] {
        text = e2e::ReadFile(dir_ + "/kwin.log");
        return text.find(marker + "-end") != std::string::npos;
      },
      e2e::Seconds(10));
  e2e::Run({"gdbus", "call", "--session", "-d", "org.kde.KWin", "-o", "/Scripting", "-m",
            "org.kde.kwin.Scripting.unloadScript", marker},
           env, e2e::Seconds(10));
  std::remove(script.c_str());
  std::vector<View> views;
  const size_t from = text.find(marker + "\n");  // after KWin's "js: "
  const size_t to = text.find(marker + "-end");
  if (from == std::string::npos || to == std::string::npos) return views;
  std::istringstream lines(text.substr(from, to - from));
  for (std::string line; std::getline(lines, line);) {
    std::istringstream fields(line);
    std::string word;
    fields >> word;
    if (word != "view") continue;
    View v;
    double x, y, w, h;
    int fullscreen = 0, active = 0;
    // The line "view 4242 0 0 640 480 0 1 Velorin" gives pid 4242, a 640 x 480 rectangle at the
    // origin, not fullscreen, active. Positions are read as doubles because the script may print
    // fractions, which the casts drop. They stay in KWin's units; no scale is applied.
    fields >> v.pid >> x >> y >> w >> h >> fullscreen >> active;
    v.rect = {int(x), int(y), int(w), int(h)};
    // The caption is printed last because it may contain spaces: the rest of the line is taken
    // whole.
    std::getline(fields >> std::ws, v.caption);
    v.fullscreen = fullscreen != 0;
    v.active = active != 0;
    views.push_back(v);
  }
  return views;
}

// Yields an empty Screenshot when there is no session, the request fails or is refused, or the
// address is not a file, so callers have to check what they get.
e2e::Screenshot Desktop::Shoot(const std::string& keepAs) const {
  if (dir_.empty()) return {};
  const e2e::RunResult r = e2e::Run({PORTAL_SCREENSHOT_EXE, "screenshot"}, ClientEnv(), e2e::Seconds(30));
  unsigned response = 99;
  char uri[1024] = "";
  // The field width leaves room for the terminating zero in uri. A response other than 0 means the
  // portal did not grant the request.
  if (r.status != 0 || std::sscanf(r.out.c_str(), "%u %1023s", &response, uri) != 2 || response != 0) return {};
  const std::string prefix = "file://";
  std::string png = uri;
  if (png.rfind(prefix, 0) != 0) return {};
  png = png.substr(prefix.size());
  if (!keepAs.empty()) {
    std::error_code ignored;
    std::filesystem::copy_file(png, keepAs, std::filesystem::copy_options::overwrite_existing, ignored);
  }
  // The raw RGB from convert carries no header, so the dimensions have to be asked for separately.
  // They remain 0 if identify fails.
  const e2e::RunResult size = e2e::Run({"identify", "-format", "%w %h", png}, {PathEnv()}, e2e::Seconds(15));
  int w = 0, h = 0;
  std::istringstream(size.out) >> w >> h;
  const e2e::RunResult rgb = e2e::Run({"convert", png, "-depth", "8", "rgb:-"}, {PathEnv()}, e2e::Seconds(15));
  // Removed once both tools have read it and any copy was made, so repeated shots, as in
  // StartBackground's wait, do not pile up.
  std::remove(png.c_str());
  return e2e::Screenshot(w, h, rgb.out);
}

// Keeps the last 3000 bytes of each log: one of 5000 bytes is shown from offset 2000. Call it
// before Shutdown, which deletes the logs.
std::string Desktop::Logs() const {
  std::string all;
  for (const char* name : {"kwin.log", "input.log", "swaybg.log", "portal-kde.log", "portal.log"}) {
    const std::string text = e2e::ReadFile(dir_ + "/" + name);
    if (!text.empty()) all += std::string("--- ") + name + "\n" + text.substr(text.size() > 3000 ? text.size() - 3000 : 0);
  }
  return all;
}

// Can be called repeatedly and after a partial Start, as each member is reset once it is dealt
// with. Closing the client's stdin ends its read loop and lets it leave by itself; it is stopped
// if that takes over 2 seconds.
void Desktop::Shutdown() {
  if (inputIn_ >= 0) close(inputIn_);
  inputIn_ = -1;
  if (input_ > 0) {
    int status = 0;
    if (!e2e::WaitExit(input_, e2e::Seconds(2), &status)) e2e::Stop(input_);
  }
  input_ = -1;
  if (inputOut_ >= 0) close(inputOut_);
  inputOut_ = -1;
  // KWin's clients go before KWin, and the front portal before its backend. The buses follow
  // further down, when the programs using them have been stopped.
  for (pid_t* p : {&background_, &portal_, &kdePortal_, &kwin_}) {
    if (*p > 0) e2e::Stop(*p);
    *p = -1;
  }
  for (int fd : xSockets_) close(fd);
  xSockets_.clear();
  bus_.reset();
  systemBus_.reset();
  if (xNumber_ >= 0) {
    std::remove(("/tmp/.X11-unix/X" + std::to_string(xNumber_)).c_str());
    std::remove(("/tmp/.X" + std::to_string(xNumber_) + "-lock").c_str());
  }
  xNumber_ = -1;
  if (!dir_.empty()) {
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
  }
  // An empty dir_ marks that there is no session: Shoot returns at once, and a second Shutdown
  // deletes nothing.
  dir_.clear();
}

}  // namespace kde
