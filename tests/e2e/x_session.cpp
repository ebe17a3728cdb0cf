#include "tests/e2e/x_session.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

namespace e2e {

namespace {

std::vector<char*> CStrings(const std::vector<std::string>& v) {
  std::vector<char*> out;
  for (const std::string& s : v) out.push_back(const_cast<char*>(s.c_str()));
  out.push_back(nullptr);
  return out;
}

// fork + exec with the three standard descriptors given. With `readySignal`
// the child starts with SIGUSR1 ignored, which makes an X server signal its
// parent once it accepts connections.
pid_t ForkExec(const std::vector<std::string>& argv, const std::vector<std::string>& env, int in, int out, int err,
               bool readySignal = false) {
  std::vector<char*> args = CStrings(argv);
  std::vector<char*> envp = CStrings(env);
  const pid_t parent = getpid();
  const pid_t pid = fork();
  if (pid != 0) return pid;

  // Child: end with the test process, whatever kills it; SIGTERM lets the
  // X server remove its lock file and socket.
  prctl(PR_SET_PDEATHSIG, SIGTERM);
  if (getppid() != parent) _exit(127);
  signal(SIGUSR1, readySignal ? SIG_IGN : SIG_DFL);
  sigset_t none;
  sigemptyset(&none);
  sigprocmask(SIG_SETMASK, &none, nullptr);
  dup2(in, 0);
  dup2(out, 1);
  dup2(err, 2);
  execvpe(args[0], args.data(), envp.data());
  _exit(127);
}

int OpenNull() { return open("/dev/null", O_RDWR | O_CLOEXEC); }

// A display is taken while its lock file names a live process. The X server
// itself replaces a stale lock file and socket.
bool DisplayTaken(int n) {
  std::ifstream lock("/tmp/.X" + std::to_string(n) + "-lock");
  if (!lock) return false;
  long pid = 0;
  if (!(lock >> pid) || pid <= 0) return true;  // being written right now
  return kill(pid_t(pid), 0) == 0 || errno == EPERM;
}

double Remaining(Clock::time_point deadline) { return std::chrono::duration<double>(deadline - Clock::now()).count(); }

}  // namespace

pid_t Spawn(const std::vector<std::string>& argv, const std::vector<std::string>& env, const std::string& logPath) {
  const int null = OpenNull();
  int log = null;
  if (!logPath.empty()) log = open(logPath.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  if (log < 0) log = null;
  const pid_t pid = ForkExec(argv, env, null, log, log);
  if (log != null) close(log);
  close(null);
  return pid;
}

RunResult Run(const std::vector<std::string>& argv, const std::vector<std::string>& env, Seconds timeout,
              const std::string& input) {
  RunResult result;
  int in[2], out[2], err[2];
  if (pipe2(in, O_CLOEXEC) != 0) return result;
  if (pipe2(out, O_CLOEXEC) != 0) return result;
  if (pipe2(err, O_CLOEXEC) != 0) return result;
  const pid_t pid = ForkExec(argv, env, in[0], out[1], err[1]);
  close(in[0]);
  close(out[1]);
  close(err[1]);
  if (!input.empty() && write(in[1], input.data(), input.size()) < 0) {
    // The child did not read its input; its own status will tell.
  }
  close(in[1]);

  const auto deadline = Clock::now() + std::chrono::duration_cast<Clock::duration>(timeout);
  pollfd fds[2] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}};
  std::string* sinks[2] = {&result.out, &result.err};
  int open = 2;
  while (open > 0) {
    const double left = Remaining(deadline);
    if (left <= 0) break;
    const int n = poll(fds, 2, int(left * 1000) + 1);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) continue;
    for (int i = 0; i < 2; ++i) {
      if (fds[i].fd < 0 || fds[i].revents == 0) continue;
      char buf[65536];
      const ssize_t got = read(fds[i].fd, buf, sizeof buf);
      if (got > 0) {
        sinks[i]->append(buf, size_t(got));
      } else if (got == 0 || errno != EINTR) {
        close(fds[i].fd);
        fds[i].fd = -1;
        --open;
      }
    }
  }
  for (pollfd& f : fds)
    if (f.fd >= 0) close(f.fd);

  int status = 0;
  if (WaitExit(pid, Seconds(std::max(0.0, Remaining(deadline))), &status)) {
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  } else {
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
    result.timedOut = true;
  }
  return result;
}

bool WaitExit(pid_t pid, Seconds timeout, int* waitStatus) {
  const auto deadline = Clock::now() + std::chrono::duration_cast<Clock::duration>(timeout);
  for (;;) {
    const pid_t r = waitpid(pid, waitStatus, WNOHANG);
    if (r == pid) return true;
    if (r < 0 && errno != EINTR) return false;
    if (Clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

bool Alive(pid_t& pid) {
  if (pid <= 0) return false;
  int status = 0;
  if (waitpid(pid, &status, WNOHANG) == 0) return true;
  pid = -1;
  return false;
}

std::string ReadFile(const std::string& path) {
  std::ifstream f(path);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

void Stop(pid_t pid) {
  if (pid <= 0) return;
  int status = 0;
  kill(pid, SIGTERM);
  if (!WaitExit(pid, Seconds(3), &status)) {
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
  }
}

bool WaitUntil(const std::function<bool()>& done, Seconds timeout) {
  const auto deadline = Clock::now() + std::chrono::duration_cast<Clock::duration>(timeout);
  for (;;) {
    if (done()) return true;
    if (Clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
}

void PrintTo(const Rgb& c, std::ostream* os) { *os << "(" << c.r << ", " << c.g << ", " << c.b << ")"; }

Rgb Screenshot::At(int x, int y) const {
  if (!valid() || x < 0 || y < 0 || x >= width_ || y >= height_) return {-1, -1, -1};
  const size_t i = (size_t(y) * size_t(width_) + size_t(x)) * 3;
  return {uint8_t(rgb_[i]), uint8_t(rgb_[i + 1]), uint8_t(rgb_[i + 2])};
}

std::vector<Rgb> Screenshot::Crop(const Rect& r) const {
  std::vector<Rgb> out;
  for (int y = r.y; y < r.y + r.h; ++y)
    for (int x = r.x; x < r.x + r.w; ++x) out.push_back(At(x, y));
  return out;
}

XSession::~XSession() { Shutdown(); }

std::string XSession::Start() {
  char tmpl[] = "/tmp/velorin-e2e-XXXXXX";
  if (mkdtemp(tmpl) == nullptr) return "cannot create a temporary directory";
  dir_ = tmpl;
  mkdir((dir_ + "/run").c_str(), 0700);
  mkdir((dir_ + "/config").c_str(), 0700);
  mkdir((dir_ + "/cache").c_str(), 0700);

  // A fresh environment, so that nothing of the caller's desktop leaks in.
  const char* path = std::getenv("PATH");
  env_ = {"PATH=" + std::string(path ? path : "/usr/local/bin:/usr/bin:/bin"),
          "HOME=" + dir_,
          "XDG_CONFIG_HOME=" + dir_ + "/config",
          "XDG_CACHE_HOME=" + dir_ + "/cache",
          "XDG_RUNTIME_DIR=" + dir_ + "/run",
          "LANG=C.UTF-8",
          "QT_QPA_PLATFORM=xcb"};
  // The sanitizer run's settings (suppressions, options) reach the program.
  for (const char* name : {"ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS"}) {
    if (const char* value = std::getenv(name)) env_.push_back(std::string(name) + "=" + value);
  }

  // The X server tells its parent it is ready with SIGUSR1; keep the signal
  // pending until we look for it, and ignore any later one.
  signal(SIGUSR1, SIG_IGN);
  sigset_t usr1, old;
  sigemptyset(&usr1);
  sigaddset(&usr1, SIGUSR1);
  sigprocmask(SIG_BLOCK, &usr1, &old);
  int display = -1;
  const int last = firstDisplay_ + 99;
  for (int n = firstDisplay_; n <= last && display < 0; ++n) {
    const std::string num = std::to_string(n);
    if (DisplayTaken(n)) continue;
    const int null = OpenNull();
    const int log = open((dir_ + "/xvfb.log").c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    const std::string screen = std::to_string(width_) + "x" + std::to_string(height_) + "x24";
    xvfb_ = ForkExec({"Xvfb", ":" + num, "-screen", "0", screen, "-dpi", "96", "-nolisten", "tcp", "-noreset"}, env_,
                     null, log, log, true);
    close(log);
    close(null);
    const auto deadline = Clock::now() + std::chrono::seconds(30);
    for (;;) {
      const timespec slice{0, 50'000'000};
      siginfo_t info;
      if (sigtimedwait(&usr1, &info, &slice) == SIGUSR1 && info.si_pid == xvfb_) {
        display = n;
        break;
      }
      int status = 0;
      if (waitpid(xvfb_, &status, WNOHANG) == xvfb_) {  // display taken meanwhile: try the next
        xvfb_ = -1;
        break;
      }
      if (Clock::now() >= deadline) {
        Stop(xvfb_);
        xvfb_ = -1;
        sigprocmask(SIG_SETMASK, &old, nullptr);
        return "Xvfb :" + num + " did not become ready";
      }
    }
  }
  sigprocmask(SIG_SETMASK, &old, nullptr);
  if (display < 0)
    return "no free X display between :" + std::to_string(firstDisplay_) + " and :" + std::to_string(last);
  env_.push_back("DISPLAY=:" + std::to_string(display));

  return StartWindowManager();
}

void XSession::StopWindowManager() {
  Stop(wm_);
  wm_ = -1;
  // Without a window manager the list it published stays behind.
  Tool({"xprop", "-root", "-remove", "_NET_CLIENT_LIST"});
  Tool({"xprop", "-root", "-remove", "_NET_SUPPORTING_WM_CHECK"});
}

std::string XSession::StartWindowManager(bool replace) {
  const std::string before = Tool({"xprop", "-root", "_NET_SUPPORTING_WM_CHECK"}).out;
  std::vector<std::string> argv = {wmName_};
  if (wmName_ == "openbox") argv.push_back("--sm-disable");
  if (replace) argv.push_back("--replace");
  if (replace) oldWm_ = wm_;
  if (wmName_ == "twm") {
    // Windows placed where they ask, not by hand; the server's own font,
    // since twm's default needs font packages a test machine may lack.
    std::ofstream rc(dir_ + "/.twmrc");
    rc << "UsePPosition \"on\"\nRandomPlacement\n";
    for (const char* font : {"TitleFont", "ResizeFont", "MenuFont", "IconFont", "IconManagerFont"})
      rc << font << " \"fixed\"\n";
  }
  wm_ = Spawn(argv, env_, dir_ + "/" + wmName_ + ".log");
  const bool wmReady = WaitUntil(
      [&] {
        // Any window manager redirects the root window's children.
        if (Tool({"xwininfo", "-root", "-events"}).out.find("SubstructureRedirect") == std::string::npos) return false;
        // twm knows none of the conventions, so there is nothing more to
        // wait for.
        if (wmName_ == "twm") return true;
        // openbox claims the screen early but publishes its client list
        // only at the end of its start-up; a window mapped before then may
        // stay unmanaged.
        return Tool({"xprop", "-root", "_NET_SUPPORTING_WM_CHECK"}).out != before &&
               Tool({"xprop", "-root", "_NET_CLIENT_LIST"}).out.find("window id") != std::string::npos;
      },
      Seconds(30));
  if (!wmReady) return wmName_ + " did not take over the display";
  return "";
}

void XSession::Shutdown() {
  Stop(wm_);
  wm_ = -1;
  Stop(oldWm_);
  oldWm_ = -1;
  Stop(xvfb_);
  xvfb_ = -1;
  if (!dir_.empty()) {
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
    dir_.clear();
  }
}

RunResult XSession::Tool(const std::vector<std::string>& argv, Seconds timeout) const {
  return Run(argv, env_, timeout);
}

Screenshot XSession::Shoot() const {
  RunResult r = Tool({"import", "-silent", "-window", "root", "-depth", "8", "rgb:-"});
  return Screenshot(width_, height_, std::move(r.out));
}

bool XSession::Geometry(const std::string& window, WindowGeometry* geometry) const {
  const RunResult r = Tool({"xwininfo", "-id", window});
  if (r.status != 0) return false;
  std::istringstream lines(r.out);
  std::string line;
  int found = 0;
  auto field = [&](const char* label, int* value) {
    const size_t at = line.find(label);
    if (at == std::string::npos) return;
    *value = std::atoi(line.c_str() + at + std::strlen(label));
    ++found;
  };
  *geometry = {};
  while (std::getline(lines, line)) {
    field("Absolute upper-left X:", &geometry->client.x);
    field("Absolute upper-left Y:", &geometry->client.y);
    field("Width:", &geometry->client.w);
    field("Height:", &geometry->client.h);
    if (line.find("Map State:") != std::string::npos) geometry->viewable = line.find("IsViewable") != std::string::npos;
  }
  return found == 4;
}

}  // namespace e2e
